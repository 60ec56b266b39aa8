#include <gtest/gtest.h>

#include "platform/render/stage_view.h"

using namespace platform;

TEST(StageView, WindowPointsMapToStagePointsThroughTheStretch) {
    const Rect whole{0, 0, 640, 480};
    const Rect part{100, 50, 320, 240};
    const struct {
        const char* what;
        double outW, outH;
        Rect shown;
        Point output, stage;
    } cases[] = {
        {"960x720 centre", 960, 720, whole, {480, 360}, {320, 240}},
        {"960x720 origin", 960, 720, whole, {0, 0}, {0, 0}},
        {"960x720 far corner", 960, 720, whole, {960, 720}, {640, 480}},
        {"960x720 off centre", 960, 720, whole, {150, 600}, {100, 400}},
        {"wide window stretches x only", 1280, 480, whole, {640, 240}, {320, 240}},
        {"full screen source rect origin", 1920, 1080, part, {0, 0}, {100, 50}},
        {"full screen source rect corner", 1920, 1080, part, {1920, 1080}, {420, 290}},
        {"full screen source rect middle", 1920, 1080, part, {960, 540}, {260, 170}},
        {"empty source rect is the whole stage", 960, 720, Rect{}, {480, 360}, {320, 240}},
        {"zero-size output does not divide by zero", 0, 0, part, {10, 10}, {100, 50}},
    };
    for (const auto& c : cases) {
        const Point p = outputToStage(c.output, c.outW, c.outH, c.shown);
        EXPECT_NEAR(p.x, c.stage.x, 1e-9) << c.what;
        EXPECT_NEAR(p.y, c.stage.y, 1e-9) << c.what;
        if (c.outW > 0) {
            // Drawing goes the other way: the stage point lands back on the output point.
            const Point back = stageToOutput(c.outW, c.outH, c.shown).apply(p);
            EXPECT_NEAR(back.x, c.output.x, 1e-9) << c.what;
            EXPECT_NEAR(back.y, c.output.y, 1e-9) << c.what;
        }
    }
}

TEST(StageView, OnlyFullScreenShowsTheSourceRect) {
    const Rect part{100, 50, 320, 240};
    const Rect normal = shownStageRect(DisplayState::Normal, part);
    EXPECT_EQ(normal.width, 640);
    EXPECT_EQ(normal.height, 480);
    const Rect full = shownStageRect(DisplayState::FullScreen, part);
    EXPECT_EQ(full.x, 100);
    EXPECT_EQ(full.width, 320);
    EXPECT_EQ(shownStageRect(DisplayState::FullScreen, Rect{}).width, 640);
}
