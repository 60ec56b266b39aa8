#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/render/backend.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "platform/sdl/test_art.h"

using namespace platform;
using namespace backend_test;

namespace {

// Draws a stage through the headless backend into a PNG and reads it back, as a run with
// --screenshot does.
class HeadlessRender : public ::testing::Test {
protected:
    void SetUp() override {
        atlas_ = writeTestAtlas();
        backend_ = createHeadlessBackend(atlas_);
        stage_ = std::make_shared<Stage>();
    }

    std::shared_ptr<ArtImage> addImage(int id, double x, double y, double size) {
        auto image = std::make_shared<ArtImage>(id, Rect{0, 0, size, size});
        image->setPosition(x, y);
        stage_->addChild(image);
        return image;
    }

    Screenshot shoot() {
        builder_.build(*stage_, list_);
        const std::string path = (tempDir() / "shot.png").string();
        std::string error;
        EXPECT_TRUE(backend_->writeScreenshot(list_, *stage_, path, error)) << error;
        Screenshot shot(path);
        EXPECT_TRUE(shot.loaded());
        EXPECT_EQ(shot.width(), 640);
        EXPECT_EQ(shot.height(), 480);
        return shot;
    }

    Atlas atlas_;
    std::unique_ptr<Backend> backend_;
    std::shared_ptr<Stage> stage_;
    DrawListBuilder builder_;
    DrawList list_;
};

TEST_F(HeadlessRender, RectFillsExactlyItsPixels) {
    auto shape = std::make_shared<Shape>();
    shape->fillRect({10, 20, 50, 30}, {200, 30, 60});
    stage_->addChild(shape);
    const Screenshot shot = shoot();
    EXPECT_TRUE(near(shot.at(10, 20), {200, 30, 60}, 0));
    EXPECT_TRUE(near(shot.at(59, 49), {200, 30, 60}, 0));
    EXPECT_TRUE(near(shot.at(35, 35), {200, 30, 60}, 0));
    EXPECT_TRUE(near(shot.at(9, 35), {0, 0, 0}, 0));
    EXPECT_TRUE(near(shot.at(61, 35), {0, 0, 0}, 0));
    EXPECT_TRUE(near(shot.at(35, 51), {0, 0, 0}, 0));
}

TEST_F(HeadlessRender, ColourEffectsOnImagesMatchTheColourFormula) {
    // Own colour (40, 80, 120); each case: the effect and the colour expected at the centre.
    const struct {
        const char* what;
        ColorEffect effect;
        Rgb expected;
    } cases[] = {
        {"none", {}, kSolidColour},
        {"tint 0.4 of (255, 200, 0)", {{255, 200, 0}, 0.4, 1}, {126, 128, 72}},
        {"full tint", {{10, 250, 90}, 1.0, 1}, {10, 250, 90}},
        {"brightness 3 adds 200, clamped", {{}, 0, 3}, {240, 255, 255}},
        {"brightness 2 adds 100", {{}, 0, 2}, {140, 180, 220}},
        {"tint and brightness", {{0, 0, 0}, 0.5, 1.5}, {70, 90, 110}},
    };
    for (const auto& c : cases) {
        stage_->removeAllChildren();
        addImage(kSolidImage, 100, 100, 100)->setColorEffect(c.effect);
        const Screenshot shot = shoot();
        EXPECT_TRUE(near(shot.at(150, 150), c.expected)) << c.what;
        EXPECT_TRUE(near(shot.at(95, 150), {0, 0, 0}, 0)) << c.what << ": outside the image stays black";
    }
}

TEST_F(HeadlessRender, DarkeningIsExactForFullAndEmptyChannels) {
    // A negative brightness offset cannot be added; it darkens the vertex colour instead, which
    // is exact where a channel is 255 or 0.
    addImage(kQuadrantImage, 100, 100, 100)->setBrightness(0.5);  // -50
    const Screenshot shot = shoot();
    EXPECT_TRUE(near(shot.at(125, 125), {205, 0, 0})) << "red quadrant";
    EXPECT_TRUE(near(shot.at(175, 175), {205, 205, 205})) << "white quadrant";
}

TEST_F(HeadlessRender, AlphaBlendsOverWhatIsBelow) {
    auto below = std::make_shared<Shape>();
    below->fillRect({0, 0, 640, 480}, {0, 0, 200});
    stage_->addChild(below);
    auto over = std::make_shared<Shape>();
    over->fillRect({100, 100, 100, 100}, {200, 0, 0});
    over->setAlpha(0.5);
    stage_->addChild(over);
    auto image = addImage(kSolidImage, 300, 100, 100);
    image->setAlpha(0.5);
    // An image's own alpha (128) and its object's alpha multiply.
    addImage(kHalfAlphaImage, 450, 100, 100)->setAlpha(0.5);

    const Screenshot shot = shoot();
    EXPECT_TRUE(near(shot.at(150, 150), {100, 0, 100}));
    EXPECT_TRUE(near(shot.at(350, 150), {20, 40, 160}));
    EXPECT_TRUE(near(shot.at(500, 150), {64, 64, 214}, 3));
}

TEST_F(HeadlessRender, TintedImageKeepsItsAlpha) {
    auto below = std::make_shared<Shape>();
    below->fillRect({0, 0, 640, 480}, {0, 0, 200});
    stage_->addChild(below);
    // White at alpha 128 tinted fully red: half red over blue, not an opaque block.
    addImage(kHalfAlphaImage, 100, 100, 100)->setTint({255, 0, 0}, 1.0);
    const Screenshot shot = shoot();
    EXPECT_TRUE(near(shot.at(150, 150), {128, 0, 100}, 3));
}

TEST_F(HeadlessRender, RotationTurnsTheImageClockwiseAboutItsOrigin) {
    auto image = addImage(kQuadrantImage, 300, 200, 100);
    image->setRotation(90);
    // Clockwise by 90 degrees about (300, 200): local (x, y) lands on (300 - y, 200 + x).
    const Screenshot shot = shoot();
    EXPECT_TRUE(near(shot.at(275, 225), {255, 0, 0})) << "top left (red) is now top right";
    EXPECT_TRUE(near(shot.at(275, 275), {0, 255, 0})) << "top right (green) is now bottom right";
    EXPECT_TRUE(near(shot.at(225, 225), {0, 0, 255})) << "bottom left (blue) is now top left";
    EXPECT_TRUE(near(shot.at(225, 275), {255, 255, 255})) << "bottom right (white) is now bottom left";
    EXPECT_TRUE(near(shot.at(325, 250), {0, 0, 0}, 0)) << "nothing is left where it was unrotated";
}

TEST_F(HeadlessRender, EveryAngleKeepsEachQuadrantInItsPlace) {
    // Turns that leave the quad axis-aligned take other paths in the software renderer than
    // general angles; each must put every quadrant where the transform says.
    const struct {
        Point local;
        Rgb colour;
    } quadrants[] = {{{25, 25}, {255, 0, 0}}, {{75, 25}, {0, 255, 0}}, {{25, 75}, {0, 0, 255}}, {{75, 75}, {255, 255, 255}}};
    for (const double degrees : {0.0, 30.0, 90.0, 180.0, -90.0, -135.0}) {
        stage_->removeAllChildren();
        auto image = addImage(kQuadrantImage, 320, 240, 100);
        image->setRotation(degrees);
        const Screenshot shot = shoot();
        for (const auto& q : quadrants) {
            const Point at = image->localToGlobal(q.local);
            EXPECT_TRUE(near(shot.at(static_cast<int>(at.x), static_cast<int>(at.y)), q.colour))
                << degrees << " degrees, local (" << q.local.x << ", " << q.local.y << ")";
        }
    }
}

TEST_F(HeadlessRender, ScaleAndNestingComposeTheirTransforms) {
    auto parent = std::make_shared<DisplayObject>();
    parent->setPosition(100, 50);
    parent->setScale(2);
    stage_->addChild(parent);
    auto image = std::make_shared<ArtImage>(kQuadrantImage, Rect{0, 0, 100, 100});
    image->setPosition(110, 10);
    image->setScaleX(-1);  // mirrored: it extends to the left of its origin
    parent->addChild(image);
    // Stage x = 100 + 2 * (110 - lx), y = 50 + 2 * (10 + ly).
    const Screenshot shot = shoot();
    EXPECT_TRUE(near(shot.at(100 + 2 * (110 - 25), 50 + 2 * 35), {255, 0, 0}));
    EXPECT_TRUE(near(shot.at(100 + 2 * (110 - 75), 50 + 2 * 35), {0, 255, 0}));
    EXPECT_TRUE(near(shot.at(100 + 2 * (110 - 25), 50 + 2 * 85), {0, 0, 255}));
    EXPECT_TRUE(near(shot.at(100 + 2 * (110 - 75), 50 + 2 * 85), {255, 255, 255}));
}

TEST_F(HeadlessRender, HugeRotatedQuadsDrawWholeWithoutGaps) {
    // Far larger than the stage, rotated: the software renderer must tile it.
    auto image = addImage(kSolidImage, 320, -3000, 6000);
    image->setRotation(45);
    auto rect = std::make_shared<Shape>();
    rect->fillRect({-4000, -4000, 8000, 8000}, {0, 90, 0});
    rect->setPosition(320, 240);
    rect->setRotation(-30);
    rect->setScaleY(0.01);  // a thin, long band through the middle
    stage_->addChild(rect);

    const Screenshot shot = shoot();
    // The rotated image covers the whole stage; the band is a strip 80 units wide along the line
    // through the centre at -30 degrees.
    int wrong = 0;
    for (int y = 5; y < 480; y += 37)
        for (int x = 3; x < 640; x += 41) {
            const double bandOffset = std::abs((y - 240) * std::cos(M_PI / 6) + (x - 320) * std::sin(M_PI / 6));
            if (bandOffset < 50) continue;  // inside or near the band
            if (!near(shot.at(x, y), kSolidColour)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(near(shot.at(320, 240), {0, 90, 0}));
}

TEST_F(HeadlessRender, ImagesMissingFromTheAtlasAreSkipped) {
    addImage(42, 0, 0, 100);
    addImage(-1, 0, 0, 100);
    addImage(kSolidImage, 200, 200, 50);
    const Screenshot shot = shoot();
    EXPECT_TRUE(near(shot.at(50, 50), {0, 0, 0}, 0));
    EXPECT_TRUE(near(shot.at(225, 225), kSolidColour));
}

TEST(HeadlessBackend, NeedsNoArtUntilAScreenshotAndThenNamesTheMissingPage) {
    Atlas atlas;
    atlas.pages = {{(tempDir() / "no_such_folder" / "page0.png").string(), 64, 16}};
    auto backend = createHeadlessBackend(atlas);
    ASSERT_TRUE(backend);
    EXPECT_TRUE(backend->headless());
    std::vector<InputEvent> input;
    backend->pollInput(input);
    EXPECT_TRUE(input.empty());
    Stage stage;
    DrawList list;
    backend->present(list, stage);  // nothing to show and nothing loaded
    EXPECT_EQ(backend->applyDisplayState(DisplayState::FullScreen), DisplayState::FullScreen);

    std::string error;
    EXPECT_FALSE(backend->writeScreenshot(list, stage, (tempDir() / "never.png").string(), error));
    EXPECT_NE(error.find("no_such_folder"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(backend->writeScreenshot(list, stage, (tempDir() / "never.png").string(), error));
    EXPECT_FALSE(error.empty()) << "the failure is reported again, not hidden";
}

TEST(HeadlessBackend, ScreenshotToAnUnwritablePathFailsWithAMessage) {
    Atlas atlas = writeTestAtlas();
    auto backend = createHeadlessBackend(atlas);
    Stage stage;
    DrawList list;
    std::string error;
    EXPECT_FALSE(backend->writeScreenshot(list, stage, (tempDir() / "missing_dir" / "x.png").string(), error));
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

}  // namespace
