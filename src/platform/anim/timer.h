#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "platform/anim/clock.h"

namespace platform {

using TimerHandlerId = std::uint64_t;
using TickHandler = std::function<void()>;

// A repeating millisecond timer in the manner of an authored-clip runtime's Timer.
//
// A started timer ticks every `delay()` ms, counted from the clock time of its start; each tick
// adds one to `currentCount()` and then runs the tick handlers in the order they were added. With
// a repeat count above 0 the timer stops by itself after the tick that brings the count to it;
// 0 repeats forever. `stop()` keeps the count, `reset()` stops and zeroes it. A start always
// begins a full period: the part of a period that ran before a stop is lost. Starting a timer
// that is already running changes nothing.
//
// Timers are made by a TimerScheduler, which owns them and fires their ticks; they live as long
// as it does. Handlers may add or remove handlers, and start, stop or reset any timer, while a
// tick is being handled: a handler removed during a tick does not run afterwards, one added
// during a tick runs from the next tick on.
class Timer {
public:
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // The shortest accepted delay, so that a timer always lies a measurable time ahead.
    static constexpr double kMinDelayMs = 1.0;

    void start();
    void stop();
    void reset();

    bool running() const { return running_; }
    int currentCount() const { return currentCount_; }
    int repeatCount() const { return repeatCount_; }
    double delay() const { return delayMs_; }
    // Changing the delay of a running timer begins a new full period of the new length now.
    // Throws std::invalid_argument for a delay below kMinDelayMs or not finite.
    void setDelay(double delayMs);

    // Throws std::invalid_argument for an empty function.
    TimerHandlerId addTickHandler(TickHandler handler);
    // Returns false when no handler has that id (already removed, or never added here).
    bool removeTickHandler(TimerHandlerId id);
    void removeAllTickHandlers();
    bool hasTickHandlers() const;

private:
    friend class TimerScheduler;

    Timer(const Clock& clock, double delayMs, int repeatCount);

    // Clock time of the next tick; meaningful only while running.
    double nextDueMs() const { return periodStartMs_ + static_cast<double>(ticksThisPeriod_ + 1) * delayMs_; }
    void beginPeriod();
    void fireTick();
    void compactHandlers();

    struct Handler {
        TimerHandlerId id;
        TickHandler fn;
        bool removed = false;
    };

    const Clock& clock_;
    double delayMs_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    double periodStartMs_ = 0;   // clock time of the last start (or delay change)
    long ticksThisPeriod_ = 0;   // ticks since periodStartMs_; due times are computed, not summed
    // std::list: a running handler is never moved when another one is added.
    std::list<Handler> handlers_;
    TimerHandlerId nextHandlerId_ = 1;
    int dispatchDepth_ = 0;
    bool needsCompaction_ = false;
};

// Owns the game's timers and fires their ticks. The main loop calls `update` once per frame with
// the clock's time; every tick due by then fires, in the order of the times they were due (a
// timer due several times fires several times), so a handler that stops another timer prevents
// that timer's pending ticks. Ties go to the timer made first.
class TimerScheduler {
public:
    // Tolerance of the due test, so that rounding in ms arithmetic never moves a tick by a frame.
    static constexpr double kDueEpsilonMs = 1e-6;

    // The clock must outlive the scheduler; starts and delay changes read it.
    explicit TimerScheduler(const Clock& clock) : clock_(clock) {}
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    // A new stopped timer, owned here; the reference stays valid as long as the scheduler.
    // repeatCount 0 repeats forever. Throws std::invalid_argument for a delay below
    // Timer::kMinDelayMs or not finite, or a negative repeat count.
    Timer& createTimer(double delayMs, int repeatCount = 0);

    // Fires every tick due at or before nowMs. A call made from inside a tick handler does nothing.
    void update(double nowMs);

    const Clock& clock() const { return clock_; }
    std::size_t timerCount() const { return timers_.size(); }

private:
    Timer* nextDue(double nowMs) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<Timer>> timers_;
    bool updating_ = false;
};

}  // namespace platform
