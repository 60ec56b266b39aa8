#include "platform/anim/motion_pacer.h"

#include <algorithm>

namespace platform {

namespace {

// A present this close to due is due: the display's own wait (vsync) absorbs the rest.
constexpr double kEarlyMs = 1.5;

}  // namespace

void MotionPacer::setRefreshMs(double refreshMs) {
    if (refreshMs > 0) refreshMs_ = refreshMs;
}

void MotionPacer::presented(double startMs, double costMs) {
    // Presents keep to a grid one refresh apart; one more than a refresh late starts it afresh.
    nextPresentMs_ = nextPresentMs_ + refreshMs_ < startMs ? startMs + refreshMs_ : nextPresentMs_ + refreshMs_;
    recent_.push_back({startMs, std::max(0.0, costMs)});
    while (!recent_.empty() && recent_.front().startMs < startMs - kWindowMs) recent_.pop_front();
    if (windowStartMs_ < 0) windowStartMs_ = startMs;
    if (startMs - windowStartMs_ < kWindowMs) return;
    // A second has passed: decide from the presents in it.
    windowStartMs_ = startMs;
    double total = 0;
    for (const Present& p : recent_) total += p.costMs;
    const double share = total / static_cast<double>(recent_.size()) / refreshMs_;
    if (keepsUp_ && share > kTooSlowShare) keepsUp_ = false;
    else if (!keepsUp_ && share <= kFastEnoughShare) keepsUp_ = true;
}

double MotionPacer::msUntilNextPresent(double nowMs) const {
    return std::max(0.0, nextPresentMs_ - kEarlyMs - nowMs);
}

PresentChoice choosePresent(FramePacer& frames, const MotionPacer& motion, double nowMs, int stepped, bool damaged,
                            bool drawBetweenSteps) {
    const bool onceAStep = frames.shouldPresent(stepped, damaged);
    if (!drawBetweenSteps) return {onceAStep, false, 1};
    return {damaged || motion.presentDue(nowMs), true, frames.fractionOfFrame(nowMs)};
}

double msUntilNextPass(const FramePacer& frames, const MotionPacer& motion, double nowMs, bool drawBetweenSteps) {
    const double untilFrame = frames.msUntilNextFrame(nowMs);
    return drawBetweenSteps ? std::min(untilFrame, motion.msUntilNextPresent(nowMs)) : untilFrame;
}

}  // namespace platform
