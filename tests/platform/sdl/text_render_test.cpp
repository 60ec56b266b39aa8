#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/test_art.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"

using namespace platform;
using namespace backend_test;

namespace {

// The box of every pixel brighter than a threshold, in a rendered 640x480 target.
struct Ink {
    int left = 640, top = 480, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};

class TextRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        target_ = OffscreenTarget::create(PageArt::fromAtlas(writeTestAtlas()), error);
        ASSERT_TRUE(target_) << error;
        stage_ = std::make_shared<Stage>();
    }

    std::shared_ptr<TextField> addText(const std::string& text, TextAlign align, double size = 40) {
        TextField::Style style;
        style.font = "League Spartan";
        style.size = size;
        style.align = align;
        style.colour = {255, 255, 255};
        auto field = std::make_shared<TextField>(style, text);
        field->setPosition(320, 240);
        stage_->addChild(field);
        return field;
    }

    void render() {
        builder_.build(*stage_, list_);
        target_->render(list_, RenderQuality::High);
    }

    // Ink of the last render: pixels with any channel above 100. Reads the whole target once
    // through a PNG, which is the path screenshots take.
    Ink ink() {
        const std::string path = (tempDir() / "text.png").string();
        std::string error;
        EXPECT_TRUE(target_->savePng(path, error)) << error;
        const Screenshot shot(path);
        Ink box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const Rgb c = shot.at(x, y);
                if (std::max({c.r, c.g, c.b}) <= 100) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        return box;
    }

    std::unique_ptr<OffscreenTarget> target_;
    std::shared_ptr<Stage> stage_;
    DrawListBuilder builder_;
    DrawList list_;
};

TEST_F(TextRender, AnchorsOnTheBaselineAsTheAlignmentSays) {
    // "HH" has no descender: its ink ends on the baseline (y 240). Side bearings are a few pixels.
    const struct {
        TextAlign align;
        const char* what;
        double expectedX, tolerance;
    } cases[] = {{TextAlign::Left, "left end", 322, 4}, {TextAlign::Center, "middle", 320, 2},
                 {TextAlign::Right, "right end", 318, 4}};
    for (const auto& c : cases) {
        stage_->removeAllChildren();
        addText("HH", c.align);
        render();
        const Ink box = ink();
        ASSERT_TRUE(box.any()) << c.what;
        EXPECT_NEAR(box.bottom, 239, 2) << c.what;
        EXPECT_GT(box.right - box.left, 30) << c.what;
        const double measured = c.align == TextAlign::Left     ? box.left
                                : c.align == TextAlign::Center ? (box.left + box.right) / 2.0
                                                               : box.right;
        EXPECT_NEAR(measured, c.expectedX, c.tolerance) << c.what;
    }
}

TEST_F(TextRender, LinesStackByTheLineHeight) {
    addText("HH\nHH", TextAlign::Center);
    render();
    const Ink box = ink();
    // Second baseline 40 * 1.15 = 46 below the first.
    EXPECT_NEAR(box.bottom, 239 + 46, 2);
    EXPECT_NEAR(box.top, 240 - 28, 4);  // cap height of the first line, about 0.7 of the size
}

TEST_F(TextRender, ScaledTextIsRenderedAtItsDrawnSize) {
    auto field = addText("HH", TextAlign::Center, 20);
    render();
    const Ink small = ink();
    field->setScale(3);
    render();
    const Ink big = ink();
    const int smallHeight = small.bottom - small.top + 1, bigHeight = big.bottom - big.top + 1;
    EXPECT_NEAR(bigHeight, 3 * smallHeight, 3);
    EXPECT_NEAR(big.bottom, 239, 2);
    // Sharp, not a blown-up small texture: the inside of a stem is fully lit.
    const Rgb stem = target_->pixel(big.left + 4, (big.top + big.bottom) / 2);
    EXPECT_TRUE(near(stem, {255, 255, 255}, 8));
}

TEST_F(TextRender, ColourEffectsChangeTheTextColour) {
    auto field = addText("HH", TextAlign::Center, 60);
    field->setTint({0, 255, 0}, 1.0);
    render();
    const Ink box = ink();
    ASSERT_TRUE(box.any());
    const Rgb stem = target_->pixel(box.left + 5, (box.top + box.bottom) / 2);
    EXPECT_TRUE(near(stem, {0, 255, 0}, 8));
}

TEST_F(TextRender, UnknownFamilyFallsBackAndStillDraws) {
    auto field = addText("Fallback", TextAlign::Left);
    TextField::Style style = field->style();
    style.font = "No Such Family";
    field->setStyle(style);
    render();
    EXPECT_TRUE(ink().any());
}

TEST_F(TextRender, ChangingTextsDoNotPileUpInTheCache) {
    auto field = addText("0", TextAlign::Left);
    for (int frame = 0; frame < 400; ++frame) {
        field->setText("time " + std::to_string(frame));
        render();
    }
    EXPECT_LE(target_->renderer().cachedTextLines(), TextCache::kKeepFrames + 20);
    EXPECT_GE(target_->renderer().cachedTextLines(), 1u);

    // A text that stays the same is one entry however often it is drawn.
    field->setText("steady");
    for (int frame = 0; frame < 300; ++frame) render();
    EXPECT_EQ(target_->renderer().cachedTextLines(), 1u);
}

TEST_F(TextRender, EmptyAndInvisibleTextDrawNothing) {
    addText("", TextAlign::Left);
    addText("HH", TextAlign::Left)->setScale(0.001);  // below a pixel
    render();
    EXPECT_FALSE(ink().any());
}

}  // namespace
