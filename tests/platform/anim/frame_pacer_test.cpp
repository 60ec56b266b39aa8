#include "platform/anim/frame_pacer.h"

#include <gtest/gtest.h>

#include "platform/anim/clock.h"

namespace platform {
namespace {

constexpr double kFrame = Clock::kFrameMs;

TEST(FramePacer, ShowsTheStageAtOnceThenOnlyNewFramesOrLostPixels) {
    FramePacer pacer(kFrame, 1000);
    // The first frame is due at once, and the first pass presents even if it ran none.
    EXPECT_EQ(pacer.framesDue(1000), 1);
    EXPECT_TRUE(pacer.shouldPresent(0, false));
    // Nothing new: the window keeps what it shows.
    EXPECT_EQ(pacer.framesDue(1010), 0);
    EXPECT_FALSE(pacer.shouldPresent(0, false));
    // An expose or a resize draws again without a frame.
    EXPECT_EQ(pacer.framesDue(1020), 0);
    EXPECT_TRUE(pacer.shouldPresent(0, true));
    // A new frame draws.
    EXPECT_EQ(pacer.framesDue(1000 + kFrame), 1);
    EXPECT_TRUE(pacer.shouldPresent(1, false));
    EXPECT_EQ(pacer.framesDue(1000 + kFrame + 5), 0);
    EXPECT_FALSE(pacer.shouldPresent(0, false));
}

// A loop woken by a 60 Hz display (or by input) presents once per game frame, never more.
TEST(FramePacer, ADisplayFasterThanTheGamePresentsOncePerFrame) {
    struct Case {
        const char* name;
        double passMs;  // time between loop passes
    };
    const Case cases[] = {{"60 Hz", 1000.0 / 60}, {"144 Hz", 1000.0 / 144}, {"input every 3 ms", 3}, {"30 Hz", kFrame}};
    for (const Case& c : cases) {
        FramePacer pacer(kFrame, 0);
        int frames = 0, presents = 0;
        for (double t = 0; t < 10000; t += c.passMs) {
            const int due = pacer.framesDue(t);
            frames += due;
            presents += pacer.shouldPresent(due, false) ? 1 : 0;
        }
        EXPECT_NEAR(frames, 300, 1) << c.name;      // 10 s of game at 30 frames per second
        EXPECT_LE(presents, frames + 1) << c.name;  // the one extra is the very first pass
        EXPECT_GE(presents, frames - 2) << c.name;  // a late pass may step two frames at once
    }
}

TEST(FramePacer, AStallRunsAtMostFourFramesAndDropsTheRest) {
    FramePacer pacer(kFrame, 0);
    EXPECT_EQ(pacer.framesDue(0), 1);
    EXPECT_EQ(pacer.framesDue(2000), FramePacer::kMaxFramesPerPass);
    // The second of backlog is gone: the next frame is a whole frame away.
    EXPECT_EQ(pacer.framesDue(2010), 0);
    EXPECT_NEAR(pacer.msUntilNextFrame(2010), kFrame - 10, 1e-9);
    EXPECT_EQ(pacer.framesDue(2000 + kFrame), 1);
}

TEST(FramePacer, SleepsOnlyUntilTheNextFrameIsDue) {
    FramePacer pacer(kFrame, 0);
    EXPECT_EQ(pacer.framesDue(40), 2);  // frames at 0 and 33.3; 6.67 ms into the third
    EXPECT_NEAR(pacer.msUntilNextFrame(40), 2 * kFrame - 40, 1e-9);
    // Time spent drawing since counts against the sleep; a late loop does not sleep at all.
    EXPECT_NEAR(pacer.msUntilNextFrame(50), 2 * kFrame - 50, 1e-9);
    EXPECT_EQ(pacer.msUntilNextFrame(90), 0.0);
    // A clock read that goes back (it never should) owes nothing and breaks nothing.
    EXPECT_EQ(pacer.framesDue(30), 0);
    EXPECT_EQ(pacer.framesDue(2 * kFrame), 1);
}

}  // namespace
}  // namespace platform
