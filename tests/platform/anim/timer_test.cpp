/*
 * Drives a TimerScheduler from a virtual clock and checks on which frame, how often and in which
 * order its timers tick. The tests start timers, move time with runFrames or jumpFrames, and
 * compare the frame numbers or labels that the handlers recorded. A tick falls in the first update
 * at or after its due time, so at 30 frames per second 300 ms means 9 frames and 1000 ms means 30.
 * Later tests change timers and handlers from inside a tick, where the scheduler is still in the
 * middle of its update.
 */
#include "platform/anim/timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

// A scheduler on the virtual clock, stepped like the main loop: advance a frame, then update.
class TimerOnFrames : public ::testing::Test {
protected:
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advanceFrame();
            scheduler.update(clock.nowMs());
        }
    }
    // Moves the clock on by n frames and updates once, as after a stall.
    void jumpFrames(int n) {
        // The scheduler sees only the final time, so several periods can fall due within the
        // single update.
        for (int i = 0; i < n; ++i) clock.advanceFrame();
        scheduler.update(clock.nowMs());
    }
    // A timer whose ticks are recorded as the frame they fell in.
    Timer& recordedTimer(double delayMs, std::vector<long>& frames, int repeatCount = 0) {
        Timer& t = scheduler.createTimer(delayMs, repeatCount);
        // The handler keeps a reference to the caller's vector, which must therefore outlive every
        // tick of the timer.
        t.addTickHandler([this, &frames] { frames.push_back(static_cast<long>(clock.frames())); });
        return t;
    }

    // Declared before the scheduler because members are initialised in this order and the
    // scheduler is built from the clock.
    Clock clock = Clock::makeVirtual();
    TimerScheduler scheduler{clock};
};

// The timer starts after startFrame frames, but the expected frames count from the clock's zero:
// 1000 ms started at frame 7 first ticks at 7 + 30 = 37.
struct TickCase {
    double delayMs;
    int startFrame;
    std::vector<long> expectedFrames;  // within the first 100 frames
};

class TimerTickFrames : public TimerOnFrames, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TimerTickFrames, TicksOnTheExactFrames) {
    const TickCase& c = GetParam();
    std::vector<long> frames;
    Timer& timer = recordedTimer(c.delayMs, frames);
    runFrames(c.startFrame);
    timer.start();
    runFrames(100 - c.startFrame);
    EXPECT_EQ(frames, c.expectedFrames);
    EXPECT_EQ(timer.currentCount(), static_cast<int>(c.expectedFrames.size()));
}

INSTANTIATE_TEST_SUITE_P(
    RaceTimers, TimerTickFrames,
    ::testing::Values(TickCase{1000, 0, {30, 60, 90}},
                      TickCase{300, 0, {9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 99}},
                      TickCase{200, 0, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 84, 90, 96}},
                      TickCase{3000, 0, {90}},
                      TickCase{1000, 7, {37, 67, 97}},
                      // Periods that are not whole ms still land on their frames: 10 frames each.
                      TickCase{1000.0 / 3, 1, {11, 21, 31, 41, 51, 61, 71, 81, 91}},
                      // Half a frame rounds up to the next frame.
                      TickCase{50, 0, {2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 23, 24, 26, 27, 29, 30, 32,
                                       33, 35, 36, 38, 39, 41, 42, 44, 45, 47, 48, 50, 51, 53, 54, 56, 57, 59, 60, 62,
                                       63, 65, 66, 68, 69, 71, 72, 74, 75, 77, 78, 80, 81, 83, 84, 86, 87, 89, 90, 92,
                                       93, 95, 96, 98, 99}}),
    [](const auto& info) {
        // Test names must be unique and free of dots, so the delay is cut to whole ms: 1000.0 / 3
        // becomes delay333_from1. Two cases that share whole ms and start frame would clash.
        return "delay" + std::to_string(static_cast<int>(info.param.delayMs)) + "_from" +
               std::to_string(info.param.startFrame);
    });

TEST_F(TimerOnFrames, OneFramePeriodTicksEveryFrameWithoutDrift) {
    std::vector<long> frames;
    recordedTimer(Clock::kFrameMs, frames).start();
    runFrames(9600);  // a whole 320 s race
    ASSERT_EQ(frames.size(), 9600u);
    // One tick that came a frame late through rounding would shift or merge entries, so each index
    // is checked; ASSERT stops at the first mismatch instead of reporting thousands.
    for (std::size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i], static_cast<long>(i + 1));
}

TEST_F(TimerOnFrames, EveryStartBeginsAFullPeriod) {
    std::vector<long> frames;
    Timer& timer = recordedTimer(1000, frames);
    timer.start();
    runFrames(20);
    timer.stop();
    EXPECT_FALSE(timer.running());
    runFrames(5);
    timer.start();  // frame 25: the 20 frames that ran before the stop do not count
    EXPECT_TRUE(timer.running());
    runFrames(35);
    // Frame 55 is 25 + 30. Had the stopped timer resumed its old period, the tick would have come
    // at frame 35.
    EXPECT_EQ(frames, (std::vector<long>{55}));
}

TEST_F(TimerOnFrames, StartingARunningTimerKeepsItsPeriod) {
    std::vector<long> frames;
    Timer& timer = recordedTimer(1000, frames);
    timer.start();
    runFrames(20);
    // A second start is ignored while the timer runs; restarting here would move the tick from
    // frame 30 to frame 50.
    timer.start();
    runFrames(10);
    EXPECT_EQ(frames, (std::vector<long>{30}));
}

TEST_F(TimerOnFrames, StopKeepsTheCountAndResetZeroesIt) {
    std::vector<long> frames;
    Timer& timer = recordedTimer(200, frames);
    timer.start();
    runFrames(13);
    EXPECT_EQ(timer.currentCount(), 2);
    timer.stop();
    EXPECT_EQ(timer.currentCount(), 2);
    // Only the count carries over the stop. The period starts afresh at frame 13, so the third
    // tick comes at 13 + 6 = 19.
    timer.start();
    runFrames(6);
    EXPECT_EQ(timer.currentCount(), 3);
    timer.reset();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 0);
    runFrames(30);
    EXPECT_EQ(frames, (std::vector<long>{6, 12, 19}));
}

TEST_F(TimerOnFrames, RepeatCountStopsTheTimerAfterItsLastTick) {
    std::vector<long> frames;
    Timer& timer = recordedTimer(300, frames, 2);
    bool runningDuringLastTick = false;
    timer.addTickHandler([&] {
        // The count is raised before the handlers run, while the timer stops only after them, so
        // the last tick sees count 2 and still running.
        if (timer.currentCount() == 2) runningDuringLastTick = timer.running();
    });
    timer.start();
    runFrames(60);
    EXPECT_EQ(frames, (std::vector<long>{9, 18}));
    EXPECT_TRUE(runningDuringLastTick);
    EXPECT_FALSE(timer.running());
    timer.reset();
    timer.start();
    runFrames(30);
    // The reset gives the timer its two ticks again; started at frame 60, it makes them at 60 + 9
    // and 60 + 18.
    EXPECT_EQ(frames, (std::vector<long>{9, 18, 69, 78}));
}

TEST_F(TimerOnFrames, AStallFiresEveryDueTickInTimeOrder) {
    std::vector<std::string> order;
    Timer& a = scheduler.createTimer(300);
    Timer& b = scheduler.createTimer(500);
    a.addTickHandler([&] { order.push_back("a" + std::to_string(a.currentCount())); });
    b.addTickHandler([&] { order.push_back("b" + std::to_string(b.currentCount())); });
    a.start();
    b.start();
    jumpFrames(30);  // 1000 ms in one update
    // Due times are 300, 600 and 900 ms for a, and 500 and 1000 ms for b. Merging them by time
    // gives this order; running each timer to its end in turn would give a1 a2 a3 b1 b2.
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "a2", "a3", "b2"}));
}

TEST_F(TimerOnFrames, AHandlerThatStopsAnotherTimerCancelsItsPendingTicks) {
    Timer& a = scheduler.createTimer(300);
    Timer& b = scheduler.createTimer(500);
    int bTicks = 0;
    // Runs at a's due time of 300 ms, before b's first at 500 ms, so both ticks b had due in this
    // update are dropped.
    a.addTickHandler([&] { b.stop(); });
    b.addTickHandler([&] { ++bTicks; });
    a.start();
    b.start();
    jumpFrames(30);
    EXPECT_EQ(bTicks, 0);
    EXPECT_EQ(a.currentCount(), 3);
}

TEST_F(TimerOnFrames, OneShotCooldownFiresOnceEvenAfterAStall) {
    // The crash cooldown: its own tick stops and resets it.
    Timer& cooldown = scheduler.createTimer(200);
    int ticks = 0;
    cooldown.addTickHandler([&] {
        ++ticks;
        cooldown.stop();
        cooldown.reset();
    });
    cooldown.start();
    // 60 frames are 2000 ms, or ten periods of 200 ms. The first tick stops the timer, and the
    // other nine must not follow.
    jumpFrames(60);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(cooldown.running());
    EXPECT_EQ(cooldown.currentCount(), 0);
}

TEST_F(TimerOnFrames, AHandlerRestartingATimerGivesItAFullPeriodFromNow) {
    Timer& a = scheduler.createTimer(300);
    std::vector<long> bFrames;
    Timer& b = recordedTimer(1000, bFrames);
    a.addTickHandler([&] {
        b.stop();
        b.start();
    });
    a.start();
    b.start();
    runFrames(9);  // a ticks at frame 9 and restarts b there
    // Without this stop, a would tick again at frame 18 and push b's period back once more.
    a.stop();
    runFrames(60);
    // Counted from the restart at frame 9: 9 + 30 = 39, then 69. The original start at frame 0
    // would have given 30 and 60.
    EXPECT_EQ(bFrames, (std::vector<long>{39, 69}));
}

TEST_F(TimerOnFrames, HandlersMayBeRemovedAndAddedDuringATick) {
    Timer& timer = scheduler.createTimer(200);
    std::vector<std::string> calls;
    // Both ids are captured by reference and read only when the tick runs, by which time both have
    // been assigned.
    TimerHandlerId second = 0;
    TimerHandlerId first = timer.addTickHandler([&] {
        calls.push_back("first");
        timer.removeTickHandler(first);   // itself
        timer.removeTickHandler(second);  // a later one, which must not run in this tick
        timer.addTickHandler([&] { calls.push_back("added"); });
    });
    second = timer.addTickHandler([&] { calls.push_back("second"); });
    timer.start();
    runFrames(6);
    // A handler added during a tick waits for the next one, so "added" is absent here and appears
    // at frame 12.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    runFrames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    EXPECT_FALSE(timer.removeTickHandler(first));
    timer.removeAllTickHandlers();
    EXPECT_FALSE(timer.hasTickHandlers());
    runFrames(6);
    // The third tick has no handlers left to call but still counts.
    EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(TimerOnFrames, ChangingTheDelayOfARunningTimerBeginsANewPeriod) {
    std::vector<long> frames;
    Timer& timer = recordedTimer(1000, frames);
    timer.start();
    runFrames(20);
    timer.setDelay(300);
    EXPECT_EQ(timer.delay(), 300);
    runFrames(20);
    // The new period runs from the change at frame 20, giving 29 and 38; the old one would have
    // ended at frame 30.
    EXPECT_EQ(frames, (std::vector<long>{29, 38}));
}

TEST_F(TimerOnFrames, AnUpdateFromInsideATickDoesNothing) {
    Timer& timer = scheduler.createTimer(300);
    // If the nested update took effect, the extra 10000 ms would bring 33 more ticks and re-enter
    // this handler.
    timer.addTickHandler([&] { scheduler.update(clock.nowMs() + 10000); });
    timer.start();
    runFrames(9);
    EXPECT_EQ(timer.currentCount(), 1);
}

TEST_F(TimerOnFrames, RejectsDelaysAndRepeatCountsThatCannotWork) {
    EXPECT_THROW(scheduler.createTimer(0), std::invalid_argument);
    EXPECT_THROW(scheduler.createTimer(-100), std::invalid_argument);
    EXPECT_THROW(scheduler.createTimer(NAN), std::invalid_argument);
    EXPECT_THROW(scheduler.createTimer(INFINITY), std::invalid_argument);
    EXPECT_THROW(scheduler.createTimer(100, -1), std::invalid_argument);
    // A rejected timer must not stay behind in the scheduler.
    EXPECT_EQ(scheduler.timerCount(), 0u);
    Timer& timer = scheduler.createTimer(100);
    EXPECT_THROW(timer.setDelay(0.5), std::invalid_argument);
    // A failed setDelay leaves the old delay in force.
    EXPECT_EQ(timer.delay(), 100);
    EXPECT_THROW(timer.addTickHandler(TickHandler{}), std::invalid_argument);
    EXPECT_FALSE(timer.hasTickHandlers());
}

}  // namespace
}  // namespace platform
