// Art pages come and go with what is drawn: loaded ahead on request, within a time budget, and
// released once nothing has been drawn from them for a while (the art of a finished race).

#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/test_art.h"

using namespace platform;
using namespace backend_test;

namespace {

class PageLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        target_ = OffscreenTarget::create(PageArt::fromAtlas(writeTestAtlas()), error);
        ASSERT_TRUE(target_) << error;
        DrawItem image;
        image.kind = DrawItem::Kind::Image;
        image.imageId = kSolidImage;
        image.rect = {0, 0, 8, 8};
        withImage_.items.push_back(image);
    }
    Renderer& renderer() { return target_->renderer(); }

    std::unique_ptr<OffscreenTarget> target_;
    DrawList withImage_, empty_;
};

TEST_F(PageLifetime, PagesAskedForAheadLoadBeforeTheirFirstDraw) {
    renderer().queuePages({kSolidImage, kQuadrantImage, -5, 999});  // two images of one page, two bad ids
    EXPECT_EQ(renderer().loadedPages(), 0u);
    EXPECT_EQ(renderer().loadQueued(0), 0u);  // a zero budget still loads one page
    EXPECT_EQ(renderer().loadedPages(), 1u);
    renderer().queuePages({kSolidImage});  // already loaded: nothing to do
    EXPECT_EQ(renderer().loadQueued(0), 0u);
    target_->render(withImage_, RenderQuality::High);
    EXPECT_TRUE(near(target_->pixel(4, 4), kSolidColour));
}

TEST_F(PageLifetime, APageNotDrawnForAWhileIsReleasedAndComesBackWhenDrawn) {
    target_->render(withImage_, RenderQuality::High);
    ASSERT_EQ(renderer().loadedPages(), 1u);
    for (std::uint64_t i = 1; i < PageResidency::kReleaseAfterDraws; ++i) target_->render(empty_, RenderQuality::High);
    EXPECT_EQ(renderer().loadedPages(), 1u) << "released too early";
    target_->render(empty_, RenderQuality::High);
    EXPECT_EQ(renderer().loadedPages(), 0u);
    target_->render(withImage_, RenderQuality::High);
    EXPECT_EQ(renderer().loadedPages(), 1u);
    EXPECT_TRUE(near(target_->pixel(4, 4), kSolidColour));
}

// A swap of screens releases what the next frame does not draw, unless it was asked for ahead:
// the menus' pages go when a race starts, the race's when it ends.
TEST_F(PageLifetime, AfterASwapTheNextDrawReleasesThePagesItDoesNotRead) {
    struct Case {
        const char* what;
        bool drawnAfterSwap;
        bool askedAhead;
        std::size_t loadedAfter;
    };
    const Case cases[] = {
        {"drawn by the new screen", true, false, 1},
        {"gone with the old screen", false, false, 0},
        {"asked for ahead by the new screen", false, true, 1},
        {"drawn and asked for", true, true, 1},
    };
    for (const Case& c : cases) {
        withImage_ = {};
        SetUp();  // a fresh renderer for each case
        target_->render(withImage_, RenderQuality::High);
        ASSERT_EQ(renderer().loadedPages(), 1u);
        if (c.askedAhead) renderer().queuePages({kSolidImage});
        renderer().releaseUndrawnAfterNextDraw();
        target_->render(c.drawnAfterSwap ? withImage_ : empty_, RenderQuality::High);
        EXPECT_EQ(renderer().loadedPages(), c.loadedAfter) << c.what;
        // The release is once per swap: a page drawn again stays through later frames without it.
        target_->render(withImage_, RenderQuality::High);
        EXPECT_TRUE(near(target_->pixel(4, 4), kSolidColour)) << c.what;
        target_->render(empty_, RenderQuality::High);
        EXPECT_EQ(renderer().loadedPages(), 1u) << c.what;
    }
}

}  // namespace
