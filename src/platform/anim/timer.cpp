#include "platform/anim/timer.h"

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

void checkDelay(double delayMs) {
    if (!std::isfinite(delayMs) || delayMs < Timer::kMinDelayMs) {
        throw std::invalid_argument("timer delay must be a finite number of at least " +
                                    std::to_string(Timer::kMinDelayMs) + " ms, got " + std::to_string(delayMs));
    }
}

}  // namespace

// --- Timer ------------------------------------------------------------------------------------

Timer::Timer(const Clock& clock, double delayMs, int repeatCount)
    : clock_(clock), delayMs_(delayMs), repeatCount_(repeatCount) {}

void Timer::beginPeriod() {
    periodStartMs_ = clock_.nowMs();
    ticksThisPeriod_ = 0;
}

void Timer::start() {
    if (running_) return;
    running_ = true;
    beginPeriod();
}

void Timer::stop() { running_ = false; }

void Timer::reset() {
    running_ = false;
    currentCount_ = 0;
}

void Timer::setDelay(double delayMs) {
    checkDelay(delayMs);
    delayMs_ = delayMs;
    if (running_) beginPeriod();
}

TimerHandlerId Timer::addTickHandler(TickHandler handler) {
    if (!handler) throw std::invalid_argument("timer tick handler must be callable, got an empty function");
    const TimerHandlerId id = nextHandlerId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

bool Timer::removeTickHandler(TimerHandlerId id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->id != id || it->removed) continue;
        if (dispatchDepth_ > 0) {
            it->removed = true;
            needsCompaction_ = true;
        } else {
            handlers_.erase(it);
        }
        return true;
    }
    return false;
}

void Timer::removeAllTickHandlers() {
    if (dispatchDepth_ > 0) {
        for (Handler& h : handlers_) h.removed = true;
        needsCompaction_ = true;
    } else {
        handlers_.clear();
    }
}

bool Timer::hasTickHandlers() const {
    for (const Handler& h : handlers_)
        if (!h.removed) return true;
    return false;
}

void Timer::fireTick() {
    ++ticksThisPeriod_;
    ++currentCount_;
    if (!handlers_.empty()) {
        // The depth drops again even when a handler throws, so later removals are not deferred.
        struct Dispatch {
            Timer& timer;
            explicit Dispatch(Timer& t) : timer(t) { ++timer.dispatchDepth_; }
            ~Dispatch() {
                if (--timer.dispatchDepth_ == 0 && timer.needsCompaction_) timer.compactHandlers();
            }
        } dispatch{*this};
        // Handlers added by a handler land after `last` and wait for the next tick.
        const auto last = std::prev(handlers_.end());
        for (auto it = handlers_.begin();; ++it) {
            if (!it->removed) it->fn();
            if (it == last) break;
        }
    }
    // Checked after the handlers, like the runtime: during the last tick the timer still runs.
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_) running_ = false;
}

void Timer::compactHandlers() {
    handlers_.remove_if([](const Handler& h) { return h.removed; });
    needsCompaction_ = false;
}

// --- TimerScheduler ---------------------------------------------------------------------------

Timer& TimerScheduler::createTimer(double delayMs, int repeatCount) {
    checkDelay(delayMs);
    if (repeatCount < 0) {
        throw std::invalid_argument("timer repeat count must be 0 (forever) or more, got " +
                                    std::to_string(repeatCount));
    }
    // The constructor is private to the scheduler, so make_unique cannot reach it.
    timers_.push_back(std::unique_ptr<Timer>(new Timer(clock_, delayMs, repeatCount)));
    return *timers_.back();
}

Timer* TimerScheduler::nextDue(double nowMs) const {
    Timer* best = nullptr;
    for (const auto& timer : timers_) {
        if (!timer->running_) continue;
        const double due = timer->nextDueMs();
        if (due > nowMs + kDueEpsilonMs) continue;
        if (!best || due < best->nextDueMs()) best = timer.get();
    }
    return best;
}

void TimerScheduler::update(double nowMs) {
    if (updating_) return;
    updating_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};
    // One tick at a time, earliest first, looking again after each: handlers may stop, start or
    // reset any timer, and only what is due after that fires.
    while (Timer* timer = nextDue(nowMs)) timer->fireTick();
}

}  // namespace platform
