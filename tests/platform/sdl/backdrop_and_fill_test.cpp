#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/backend.h"
#include "platform/render/fill_coverage.h"
#include "platform/render/target_cover.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/test_art.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"

using namespace platform;
using namespace backend_test;

namespace {

DrawList listOf(const DisplayObject& root) {
    DrawListBuilder builder;
    DrawList list;
    builder.build(root, list);
    return list;
}

std::shared_ptr<Shape> shapeWith(const Rect& rect, Rgb colour) {
    auto shape = std::make_shared<Shape>();
    shape->fillRect(rect, colour);
    return shape;
}

}  // namespace

// Which opening rects stand for the clear: only an opaque, uncut one that covers every corner of
// the target.
TEST(Backdrop, OnlyAnOpaqueUncutRectOverTheWholeTargetCounts) {
    constexpr Rgb kColour{10, 120, 30};
    struct Case {
        const char* what;
        Rect rect;
        double alpha;
        double rotation;
        bool clipped;
        bool backdrop;
    };
    const Case cases[] = {
        {"exactly the stage", {0, 0, 640, 480}, 1, 0, false, true},
        {"larger than the stage", {-100, -100, 900, 700}, 1, 0, false, true},
        {"a pixel short on the right", {0, 0, 639, 480}, 1, 0, false, false},
        {"half transparent", {0, 0, 640, 480}, 0.5, 0, false, false},
        {"turned, corners outside", {-600, -600, 1840, 1680}, 1, 30, false, true},
        {"turned, corners uncovered", {0, 0, 640, 480}, 1, 10, false, false},
        {"cut by a band", {0, 0, 640, 480}, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        auto root = std::make_shared<DisplayObject>();
        auto holder = std::make_shared<DisplayObject>();
        holder->setPosition(320, 240);
        holder->setRotation(c.rotation);
        auto shape = shapeWith({c.rect.x - 320, c.rect.y - 240, c.rect.width, c.rect.height}, kColour);
        shape->setAlpha(c.alpha);
        if (c.clipped) shape->setClipBand({-ClipBand::kOpen, 100});
        holder->addChild(shape);
        root->addChild(holder);
        const auto backdrop = backdropOf(listOf(*root), Affine{}, 640, 480);
        EXPECT_EQ(backdrop.has_value(), c.backdrop) << c.what;
        if (backdrop) {
            EXPECT_EQ(*backdrop, kColour) << c.what;
        }
    }
    // Only the opening item: a full rect drawn over an image is no backdrop.
    auto root = std::make_shared<DisplayObject>();
    root->addChild(std::make_shared<ArtImage>(kSolidImage, Rect{0, 0, 8, 8}));
    root->addChild(shapeWith({0, 0, 640, 480}, kColour));
    EXPECT_FALSE(backdropOf(listOf(*root), Affine{}, 640, 480).has_value());
    EXPECT_FALSE(backdropOf(DrawList{}, Affine{}, 640, 480).has_value());
}

// The picture is the same whether the backdrop is filled or becomes the clear: the screenshot
// shows its colour everywhere nothing else is drawn, and what is drawn over it.
TEST(Backdrop, ClearTakesTheBackdropColourAndTheRestDrawsOverIt) {
    const Atlas atlas = writeTestAtlas();
    auto backend = createHeadlessBackend(atlas);
    Stage stage;
    stage.addChild(shapeWith({-10, -10, 700, 500}, {200, 100, 50}));
    stage.addChild(shapeWith({100, 100, 20, 20}, {0, 0, 255}));
    DrawListBuilder builder;
    DrawList list;
    builder.build(stage, list);
    const std::string path = (tempDir() / "backdrop.png").string();
    std::string error;
    ASSERT_TRUE(backend->writeScreenshot(list, stage, path, error)) << error;
    const Screenshot shot(path);
    ASSERT_TRUE(shot.loaded());
    EXPECT_TRUE(near(shot.at(0, 0), {200, 100, 50}, 0));
    EXPECT_TRUE(near(shot.at(639, 479), {200, 100, 50}, 0));
    EXPECT_TRUE(near(shot.at(110, 110), {0, 0, 255}, 0));
}

// The fill measure counts what is inside the target and inside the clip planes, leaves the
// backdrop to the clear, and reads texels at the density the image is drawn at.
TEST(FillCoverage, CountsVisiblePixelsAndTexels) {
    const Atlas atlas = writeTestAtlas();
    const PageArt art = PageArt::fromAtlas(atlas);
    auto root = std::make_shared<DisplayObject>();
    root->addChild(shapeWith({0, 0, 640, 480}, {1, 2, 3}));  // the backdrop: not counted
    root->addChild(shapeWith({600, 0, 100, 10}, {9, 9, 9}));  // 40 of its 100 columns inside
    auto cut = shapeWith({0, 100, 10, 100}, {9, 9, 9});
    cut->setClipBand({150, ClipBand::kOpen});  // the lower half kept
    root->addChild(cut);
    auto image = std::make_shared<ArtImage>(kSolidImage, Rect{0, 0, 8, 8});
    image->setPosition(300, 300);
    image->setScale(2);  // 16x16 pixels from 16x16 page pixels: one texel per pixel
    root->addChild(image);
    std::vector<double> perItem;
    const FillCoverage fill = measureFill(listOf(*root), art, Affine{}, 640, 480, &perItem);
    EXPECT_NEAR(fill.rectPixels, 40 * 10 + 10 * 50, 1e-6);
    EXPECT_NEAR(fill.imagePixels, 256, 1e-6);
    EXPECT_NEAR(fill.texelsPerPixel(), 1, 1e-6);
    ASSERT_EQ(perItem.size(), 4u);
    EXPECT_EQ(perItem[0], 0);
    EXPECT_NEAR(perItem[3], 256, 1e-6);
}
