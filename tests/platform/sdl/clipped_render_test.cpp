// Clip bands as drawn: the headless renderer cuts the pieces' geometry on the CPU, keeping each
// texel where it was.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/backend.h"
#include "platform/sdl/test_art.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"

using namespace platform;
using namespace backend_test;

namespace {

struct ClippedScene {
    Atlas atlas = writeTestAtlas();
    std::unique_ptr<Backend> backend = createHeadlessBackend(atlas);
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<DisplayObject> world = std::make_shared<DisplayObject>();
    DrawListBuilder builder;
    DrawList list;

    ClippedScene() { stage->addChild(world); }

    Screenshot shoot() {
        builder.build(*stage, list);
        const std::string path = (tempDir() / "clipped.png").string();
        std::string error;
        EXPECT_TRUE(backend->writeScreenshot(list, *stage, path, error)) << error;
        return Screenshot(path);
    }
    // The stage pixel under a point of the world layer.
    static std::pair<int, int> pixel(const DisplayObject& frame, Point p) {
        const Point s = frame.localToGlobal(p);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
};

}  // namespace

TEST(ClippedRender, PiecesAreCutAlongTheirParentsLinesAtEveryBank) {
    // A world turned about the stage's bottom centre, as the camera bank turns the race; a solid
    // piece 300 units across clipped to the band y -300..-150 of the world. The big piece is
    // drawn in tiles by the software renderer: the cut must hold for every tile.
    for (const double bank : {0.0, 90.0, 30.0, -45.0}) {
        for (const double size : {300.0, 700.0}) {
            ClippedScene scene;
            scene.world->setPosition(320, 480);
            scene.world->setRotation(bank);
            auto piece = std::make_shared<ArtImage>(kSolidImage, Rect{-size / 2, -size / 2, size, size});
            piece->setPosition(0, -220);
            piece->setClipBand({-300, -150});
            scene.world->addChild(piece);
            const Screenshot shot = scene.shoot();
            for (const Point inWorld : {Point{0, -220}, Point{-40, -160}, Point{40, -290}}) {
                const auto [x, y] = ClippedScene::pixel(*scene.world, inWorld);
                if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
                EXPECT_TRUE(near(shot.at(x, y), kSolidColour)) << bank << " " << size << " inside at " << inWorld.x << "," << inWorld.y;
            }
            for (const Point inWorld : {Point{0, -140}, Point{-40, -100}, Point{20, -310}}) {
                const auto [x, y] = ClippedScene::pixel(*scene.world, inWorld);
                if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
                EXPECT_TRUE(near(shot.at(x, y), {0, 0, 0}, 0)) << bank << " " << size << " cut away at " << inWorld.x << "," << inWorld.y;
            }
        }
    }
}

TEST(ClippedRender, TheKeptPartShowsTheSameTexelsAsUncut) {
    // The quadrant image cut a quarter of the way down: the top stays red and green where they
    // were (the texture is cut with the geometry, not squeezed into the smaller piece).
    ClippedScene scene;
    auto piece = std::make_shared<ArtImage>(kQuadrantImage, Rect{0, 0, 200, 200});
    piece->setPosition(100, 100);
    piece->setClipBand({-ClipBand::kOpen, 150});
    scene.world->addChild(piece);
    const Screenshot shot = scene.shoot();
    EXPECT_TRUE(near(shot.at(150, 110), {255, 0, 0}));
    EXPECT_TRUE(near(shot.at(250, 145), {0, 255, 0}));
    EXPECT_TRUE(near(shot.at(150, 155), {0, 0, 0}, 0));
    EXPECT_TRUE(near(shot.at(250, 260), {0, 0, 0}, 0));
}

TEST(ClippedRender, ShapesAndColourEffectsAreCutToo) {
    ClippedScene scene;
    auto shape = std::make_shared<Shape>();
    shape->fillRect({0, 0, 100, 100}, {200, 30, 60});
    shape->setPosition(50, 50);
    shape->setClipBand({80, 120});
    scene.world->addChild(shape);
    auto bright = std::make_shared<ArtImage>(kSolidImage, Rect{0, 0, 100, 100});
    bright->setPosition(300, 50);
    bright->setBrightness(2);  // drawn a second time, additively: cut the same way
    bright->setClipBand({80, 120});
    scene.world->addChild(bright);
    const Screenshot shot = scene.shoot();
    EXPECT_TRUE(near(shot.at(100, 100), {200, 30, 60}, 0));
    EXPECT_TRUE(near(shot.at(100, 70), {0, 0, 0}, 0));
    EXPECT_TRUE(near(shot.at(100, 130), {0, 0, 0}, 0));
    EXPECT_TRUE(near(shot.at(350, 100), {140, 180, 220}));
    EXPECT_TRUE(near(shot.at(350, 70), {0, 0, 0}, 0));
    EXPECT_TRUE(near(shot.at(350, 130), {0, 0, 0}, 0));
}
