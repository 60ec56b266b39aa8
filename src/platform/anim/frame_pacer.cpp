#include "platform/anim/frame_pacer.h"

#include <algorithm>

namespace platform {

namespace {

// Clock readings and sums of frame lengths carry rounding; a frame this close to due is due.
constexpr double kToleranceMs = 1e-6;

}  // namespace

int FramePacer::framesDue(double nowMs) {
    nowMs_ = std::max(nowMs_, nowMs);
    int due = 0;
    while (nowMs_ + kToleranceMs >= nextDueMs_ && due < kMaxFramesPerPass) {
        nextDueMs_ += frameMs_;
        ++due;
    }
    if (due == kMaxFramesPerPass) nextDueMs_ = nowMs_ + frameMs_;  // the backlog beyond the cap is dropped
    return due;
}

bool FramePacer::shouldPresent(int stepped, bool damaged) {
    const bool present = stepped > 0 || damaged || !presentedOnce_;
    presentedOnce_ = presentedOnce_ || present;
    return present;
}

double FramePacer::msUntilNextFrame(double nowMs) const { return std::max(0.0, nextDueMs_ - std::max(nowMs_, nowMs)); }

double FramePacer::fractionOfFrame(double nowMs) const {
    const double sinceDue = std::max(nowMs_, nowMs) - (nextDueMs_ - frameMs_);
    return std::clamp(sinceDue / frameMs_, 0.0, 1.0);
}

}  // namespace platform
