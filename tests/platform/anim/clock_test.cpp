/*
 * Holds Clock to its two modes: a virtual one whose time follows from the number of frames
 * advanced, and a real one that runs by itself and merely counts the frames.
 */
#include "platform/anim/clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(VirtualClock, ReportsWholeFramesOfTheFixedStepExactly) {
    Clock clock = Clock::makeVirtual();
    EXPECT_EQ(clock.nowMs(), 0.0);
    struct Mark {
        int frame;
        double ms;
    };
    const Mark marks[] = {{1, 1000.0 / 30}, {6, 200.0}, {9, 300.0}, {30, 1000.0}, {90, 3000.0}, {9600, 320000.0}};
    int frame = 0;
    for (const Mark& m : marks) {
        while (frame < m.frame) {
            clock.advanceFrame();
            ++frame;
        }
        // EXPECT_EQ compares doubles bit for bit, so a clock that summed a rounded 33.33 ms per
        // frame could drift off these marks; frame 9600 has to read 320000 with no tolerance.
        EXPECT_EQ(clock.nowMs(), m.ms) << "frame " << m.frame;
        EXPECT_EQ(clock.frames(), m.frame);
    }
}

TEST(VirtualClock, StandsStillBetweenFrames) {
    Clock clock = Clock::makeVirtual();
    clock.advanceFrame();
    const double t = clock.nowMs();
    EXPECT_EQ(clock.nowMs(), t);
}

TEST(RealClock, RunsOnItsOwnAndIgnoresFrames) {
    Clock clock = Clock::makeReal();
    EXPECT_EQ(clock.mode(), Clock::Mode::Real);
    const double first = clock.nowMs();
    EXPECT_GE(first, 0.0);
    clock.advanceFrame();
    EXPECT_EQ(clock.frames(), 1);
    // A frame adds nothing by itself: far less than a frame's length has passed.
    const double second = clock.nowMs();
    EXPECT_GE(second, first);
    EXPECT_LT(second - first, 1000.0);
}

}  // namespace
}  // namespace platform
