// When a list's opaque parts paint every pixel of the target, so the renderer leaves the clear
// out: rects and the solid parts of images, alone or side by side, turned, cut or translucent.

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/offscreen_target.h"
#include "platform/render/target_cover.h"
#include "platform/sdl/test_art.h"

using namespace platform;
using namespace backend_test;

namespace {

constexpr int kW = 640, kH = 480;

DrawItem rectItem(const Rect& rect, double degrees = 0, double alpha = 1) {
    DrawItem item;
    item.kind = DrawItem::Kind::Rect;
    item.rect = rect;
    item.fill = {20, 40, 60};
    item.alpha = alpha;
    // Turned about the target's centre.
    item.transform = Affine::fromParts(kW / 2.0, kH / 2.0, 1, 1, degrees) * Affine::fromParts(-kW / 2.0, -kH / 2.0, 1, 1, 0);
    return item;
}

DrawItem imageItem(int imageId, const Rect& rect) {
    DrawItem item;
    item.kind = DrawItem::Kind::Image;
    item.imageId = imageId;
    item.rect = rect;
    return item;
}

// Image 0: solid throughout its rect; image 1: solid in its left half; image 2: no solid part.
// Each is 1400 x 1000 page pixels (700 x 500 units of art at 2x), with no reduced copies.
std::vector<PageArt::Image> images() {
    const Rect source{0, 0, 1400, 1000};
    return {{0, source, {}, {}, {0, 0, 1, 1}}, {0, source, {}, {}, {0, 0, 0.5, 1}}, {0, source, {}, {}, {}}};
}

bool covers(const std::vector<DrawItem>& items, const Affine& view = {}, int w = kW, int h = kH) {
    DrawList list;
    list.items = items;
    const auto art = images();
    return coversTarget(list, art, 2, view, w, h);
}

}  // namespace

TEST(TargetCover, RectsCoverWhenTheyLeaveNoPixelCentreOut) {
    struct Case {
        const char* what;
        std::vector<DrawItem> items;
        bool covered;
    };
    DrawItem cut = rectItem({-10, -10, 660, 500});
    cut.clipCount = 1;  // a clip band: not counted, though it may cut nothing
    const std::vector<Case> cases = {
        {"one rect over the whole target", {rectItem({0, 0, 640, 480})}, true},
        {"one column short", {rectItem({0, 0, 639, 480})}, false},
        {"two halves meeting on a pixel edge", {rectItem({0, 0, 320, 480}), rectItem({320, 0, 320, 480})}, true},
        {"two halves meeting on pixel centres", {rectItem({0, 0, 320.5, 480}), rectItem({320.5, 0, 319.5, 480})}, false},
        {"two halves overlapping", {rectItem({0, 0, 330, 480}), rectItem({310, 0, 330, 480})}, true},
        {"a gap of a pixel between them", {rectItem({0, 0, 320, 480}), rectItem({321, 0, 319, 480})}, false},
        {"nearly opaque", {rectItem({0, 0, 640, 480}, 0, 0.99)}, false},
        {"cut by a clip band", {cut}, false},
        {"turned, large enough", {rectItem({-400, -400, 1440, 1280}, 30)}, true},
        {"turned, corners left out", {rectItem({0, 0, 640, 480}, 10)}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(covers(c.items), c.covered) << c.what;
}

TEST(TargetCover, ImagesCoverWithTheirSolidPartTakenInByATexelAndAHalf) {
    struct Case {
        const char* what;
        std::vector<DrawItem> items;
        bool covered;
    };
    // Drawn over about 640 units, a page pixel of them is about half a unit, so their solid part
    // is taken in by about 0.7 units each side.
    const std::vector<Case> cases = {
        {"solid, drawn exactly over the target", {imageItem(0, {0, 0, 640, 480})}, false},  // edges taken in
        {"solid, reaching a unit past every edge", {imageItem(0, {-1, -1, 642, 482})}, true},
        {"solid in its left half only", {imageItem(1, {-1, -1, 1282, 482})}, false},
        {"solid in its left half, twice as wide", {imageItem(1, {-2, -2, 1300, 484})}, true},
        {"no solid part", {imageItem(2, {-10, -10, 660, 500})}, false},
        {"an image id the art lacks", {imageItem(7, {-10, -10, 660, 500})}, false},
        {"an image beside a rect", {imageItem(0, {-2, -2, 324, 484}), rectItem({318, 0, 322, 480})}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(covers(c.items), c.covered) << c.what;
}

TEST(TargetCover, FollowsTheViewOntoALargerTarget) {
    const Affine twice = Affine::fromParts(0, 0, 2, 2, 0);
    EXPECT_TRUE(covers({rectItem({0, 0, 640, 480})}, twice, 1280, 960));
    EXPECT_FALSE(covers({rectItem({0, 0, 640, 479})}, twice, 1280, 960));
    EXPECT_FALSE(covers({rectItem({0, 0, 640, 480})}, {}, 0, 0));
}

// The renderer leaves the clear out exactly when the list covers the target: what was drawn
// before then stays only under a list that does not.
TEST(TargetCover, TheRendererClearsOnlyWhatIsNotCovered) {
    std::string error;
    auto target = OffscreenTarget::create(PageArt::fromAtlas(writeTestAtlas()), error);
    ASSERT_TRUE(target) << error;
    DrawList before;
    before.items = {rectItem({0, 0, 640, 480})};
    before.items[0].fill = {200, 0, 0};
    DrawList halves;
    halves.items = {rectItem({0, 0, 330, 480}), rectItem({310, 0, 330, 480})};
    target->render(before, RenderQuality::Low);
    target->render(halves, RenderQuality::Low);
    EXPECT_FALSE(target->renderer().lastDrawCleared());
    EXPECT_EQ(target->pixel(320, 240), (Rgb{20, 40, 60}));

    DrawList short_ = halves;
    short_.items[1].rect.width = 320;  // the last column is left out
    target->render(before, RenderQuality::Low);
    target->render(short_, RenderQuality::Low);
    EXPECT_TRUE(target->renderer().lastDrawCleared());
    EXPECT_EQ(target->pixel(639, 240), (Rgb{0, 0, 0}));
}

// How both backends start a frame: a backdrop becomes the clear and is not drawn again, a covered
// target gets no clear, anything else a black one under every item.
TEST(TargetCover, TheFrameClearIsTheBackdropNoneUnderACoverOrBlack) {
    struct Case {
        const char* what;
        std::vector<DrawItem> items;
        FrameClear expected;
    };
    DrawItem backdrop = rectItem({-10, -10, 660, 500});
    backdrop.fill = {200, 100, 50};
    DrawItem tinted = backdrop;
    tinted.color.mul[0] = 0.5;
    const std::vector<Case> cases = {
        {"a backdrop under an image", {backdrop, imageItem(2, {0, 0, 100, 100})}, {true, {200, 100, 50}, 1}},
        {"a backdrop in its colour transform", {tinted}, {true, {100, 100, 50}, 1}},
        {"a solid image over the target", {imageItem(2, {0, 0, 100, 100}), imageItem(0, {-1, -1, 642, 482})}, {false, {0, 0, 0}, 0}},
        {"a translucent backdrop", {rectItem({0, 0, 640, 480}, 0, 0.5)}, {true, {0, 0, 0}, 0}},
        {"nothing", {}, {true, {0, 0, 0}, 0}},
    };
    const auto art = images();
    for (const Case& c : cases) {
        DrawList list;
        list.items = c.items;
        const FrameClear got = frameClearOf(list, art, 2, {}, kW, kH);
        EXPECT_EQ(got.clear, c.expected.clear) << c.what;
        EXPECT_EQ(got.colour, c.expected.colour) << c.what;
        EXPECT_EQ(got.firstItem, c.expected.firstItem) << c.what;
    }
}
