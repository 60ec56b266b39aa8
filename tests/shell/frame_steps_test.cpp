#include <gtest/gtest.h>

#include "shell/frame_steps.h"

using game::FrameSteps;

// A step switched on runs from the next frame on, as a listener added during a dispatch waited for
// the next one; a step switched off stops at once.
TEST(FrameSteps, AStepSwitchedOnWaitsForTheNextFrameAndOneSwitchedOffStopsAtOnce) {
    FrameSteps steps;
    FrameSteps frameStart = steps;
    steps.on(FrameSteps::Race);
    EXPECT_TRUE(steps.isOn(FrameSteps::Race));
    EXPECT_FALSE(steps.due(FrameSteps::Race, frameStart));  // switched on during this frame
    frameStart = steps;                                    // the next frame
    EXPECT_TRUE(steps.due(FrameSteps::Race, frameStart));
    EXPECT_FALSE(steps.due(FrameSteps::ScreenChange, frameStart));

    steps.off(FrameSteps::Race);  // by an earlier step of the same frame
    EXPECT_FALSE(steps.due(FrameSteps::Race, frameStart));

    // Off and on again within one frame: still waits, like a listener removed and added again.
    frameStart = steps;
    steps.on(FrameSteps::Race);
    frameStart = steps;
    steps.off(FrameSteps::Race);
    steps.on(FrameSteps::Race);
    EXPECT_FALSE(steps.due(FrameSteps::Race, frameStart));
    frameStart = steps;
    EXPECT_TRUE(steps.due(FrameSteps::Race, frameStart));
}
