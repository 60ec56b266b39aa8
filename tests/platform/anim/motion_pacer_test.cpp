#include "platform/anim/motion_pacer.h"

#include <gtest/gtest.h>

#include "platform/anim/clock.h"
#include "platform/anim/frame_pacer.h"

namespace platform {
namespace {

constexpr double kFrame = Clock::kFrameMs;

// A loop that wakes when the next pass is due, on displays of several rates, stepping the game at
// 30 frames per second: between steps it presents at the display's rate (at most once a refresh,
// at least once a frame), and each present lies where real time stands between the two latest
// frames, rising from one frame to the next and never going back within one.
TEST(MotionPacer, BetweenStepsPresentsAtTheDisplaysRateAtTheTimesShare) {
    for (const double hz : {60.0, 120.0, 144.0, 30.0}) {
        FramePacer frames(kFrame, 0);
        MotionPacer motion(1000 / hz);
        int stepped = 0, presents = 0;
        double lastFraction = -1;
        for (double now = 0; now < 10000;) {
            const int due = frames.framesDue(now);
            stepped += due;
            if (due > 0) lastFraction = -1;
            const PresentChoice choice = choosePresent(frames, motion, now, due, false, true);
            EXPECT_TRUE(choice.betweenSteps);
            if (choice.present) {
                ++presents;
                motion.presented(now, 1);
                EXPECT_GE(choice.fraction, lastFraction) << hz << " Hz at " << now;
                EXPECT_GE(choice.fraction, 0);
                EXPECT_LE(choice.fraction, 1);
                lastFraction = choice.fraction;
            }
            now += std::max(0.01, msUntilNextPass(frames, motion, now, true));
        }
        EXPECT_NEAR(stepped, 300, 1) << hz << " Hz";
        EXPECT_NEAR(presents, hz * 10, 2) << hz << " Hz";
    }
}

TEST(MotionPacer, OnceAStepWithoutDrawingBetweenSteps) {
    FramePacer frames(kFrame, 0);
    MotionPacer motion(1000.0 / 60);
    int presents = 0;
    for (double now = 0; now < 10000; now += 1000.0 / 60) {
        const int due = frames.framesDue(now);
        const PresentChoice choice = choosePresent(frames, motion, now, due, false, false);
        EXPECT_FALSE(choice.betweenSteps);
        if (choice.present) ++presents;
    }
    EXPECT_NEAR(presents, 300, 2);
}

// The last second's presents decide: more than 60 % of the refresh interval is too slow, and
// smooth comes back only once a second of them costs 40 % or less.
TEST(MotionPacer, KeepsUpUntilPresentsCostMoreThanSixtyPercentOfTheRefresh) {
    struct Phase {
        double costMs;
        bool keepsUpAfter;
    };
    const double refresh = 1000.0 / 60;
    const Phase phases[] = {
        {0.5 * refresh, true},    // under the line
        {0.65 * refresh, false},  // over it: classic
        {0.5 * refresh, false},   // between the two lines: stays classic
        {0.35 * refresh, true},   // well under: smooth again
        {0.59 * refresh, true},   // just under the line: stays smooth
    };
    MotionPacer motion(refresh);
    EXPECT_TRUE(motion.keepsUp());
    double now = 0;
    for (const Phase& phase : phases) {
        for (int i = 0; i < 61; ++i, now += refresh) motion.presented(now, phase.costMs);
        EXPECT_EQ(motion.keepsUp(), phase.keepsUpAfter) << phase.costMs << " ms a present";
    }
    // One slow present in a second of quick ones does not tip it.
    for (int i = 0; i < 122; ++i, now += refresh) motion.presented(now, i == 70 ? 100 : 1);
    EXPECT_TRUE(motion.keepsUp());
}

TEST(FramePacer, FractionOfFrameRunsFromTheLatestFrameToTheNext) {
    FramePacer frames(kFrame, 1000);
    EXPECT_EQ(frames.framesDue(1000), 1);
    EXPECT_NEAR(frames.fractionOfFrame(1000), 0, 1e-9);
    EXPECT_NEAR(frames.fractionOfFrame(1000 + kFrame / 2), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(frames.fractionOfFrame(1000 + 2 * kFrame), 1);  // overdue: the latest frame is all there is
    EXPECT_EQ(frames.framesDue(1000 + kFrame + 4), 1);
    EXPECT_NEAR(frames.fractionOfFrame(1000 + kFrame + 4), 4 / kFrame, 1e-9);
}

}  // namespace
}  // namespace platform
