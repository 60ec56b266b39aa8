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

// The shape kept on outputs of every common shape: the scale is the same across and down (a wheel
// stays round), the 640x480 stage sits centred at that scale, and a press on the output lands on
// the stage point drawn under it.
TEST(StageView, KeptShapeScalesUniformlyAndMapsPressesBack) {
    const struct {
        const char* what;
        double outW, outH;
        Rect visible;  // the part of the stage shown
    } cases[] = {
        {"4:3", 960, 720, {0, 0, 640, 480}},
        {"16:9", 1920, 1080, {-106.666666666667, 0, 853.333333333333, 480}},
        {"21:9", 2520, 1080, {-240, 0, 1120, 480}},
        {"9:16", 1080, 1920, {0, -328.888888888889, 640, 1137.777777777778}},
    };
    Stage stage;
    ASSERT_EQ(stage.fit(), StageFit::KeepShape);  // the default
    for (const auto& c : cases) {
        const Rect shown = shownStageRect(stage, c.outW, c.outH);
        EXPECT_NEAR(shown.x, c.visible.x, 1e-6) << c.what;
        EXPECT_NEAR(shown.y, c.visible.y, 1e-6) << c.what;
        EXPECT_NEAR(shown.width, c.visible.width, 1e-6) << c.what;
        EXPECT_NEAR(shown.height, c.visible.height, 1e-6) << c.what;
        const Affine view = stageToOutput(c.outW, c.outH, shown);
        EXPECT_NEAR(view.a, view.d, 1e-9) << c.what << ": one scale across and down";
        // The stage's centre is the output's centre; its corners are inside the output.
        const Point centre = view.apply({320, 240});
        EXPECT_NEAR(centre.x, c.outW / 2, 1e-6) << c.what;
        EXPECT_NEAR(centre.y, c.outH / 2, 1e-6) << c.what;
        for (const Point corner : {Point{0, 0}, Point{640, 480}}) {
            const Point out = view.apply(corner);
            EXPECT_GE(out.x, -1e-6) << c.what;
            EXPECT_LE(out.x, c.outW + 1e-6) << c.what;
            EXPECT_GE(out.y, -1e-6) << c.what;
            EXPECT_LE(out.y, c.outH + 1e-6) << c.what;
        }
        // A press where a button at stage (404, 164) is drawn reaches that button.
        const Point drawnAt = view.apply({404, 164});
        const Point pressed = outputToStage(drawnAt, c.outW, c.outH, shown);
        EXPECT_NEAR(pressed.x, 404, 1e-6) << c.what;
        EXPECT_NEAR(pressed.y, 164, 1e-6) << c.what;
    }
}

TEST(StageView, StretchFillsTheOutputAsBefore) {
    Stage stage;
    stage.setFit(StageFit::Stretch);
    const Rect shown = shownStageRect(stage, 1920, 1080);
    EXPECT_EQ(shown, (Rect{0, 0, 640, 480}));
    const Affine view = stageToOutput(1920, 1080, shown);
    EXPECT_DOUBLE_EQ(view.a, 3);
    EXPECT_DOUBLE_EQ(view.d, 2.25);
}

TEST(StageView, KeptShapeGrowsTheFullScreenSourceRect) {
    Stage stage;
    stage.setFullScreenSourceRect({100, 50, 320, 240});
    stage.displayStateChanged(DisplayState::FullScreen);
    const Rect shown = shownStageRect(stage, 1920, 1080);
    EXPECT_NEAR(shown.width, 426.666666666667, 1e-6);
    EXPECT_NEAR(shown.x + shown.width / 2, 260, 1e-9);  // about the source rect's centre
    EXPECT_EQ(shown.y, 50);
    // An output of no size keeps the source rect rather than dividing by zero.
    EXPECT_EQ(shownStageRect(stage, 0, 0), (Rect{100, 50, 320, 240}));
}
