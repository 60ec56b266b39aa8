/*
 * Keeps recent pass intervals in a ring and picks a low-ranked one as the estimate.
 */
#include "platform/anim/refresh_estimate.h"

#include <algorithm>

namespace platform {

void RefreshEstimate::passStarted(double nowMs) {
    const double interval = nowMs - lastMs_;
    const bool first = lastMs_ < 0;
    // Stored before the return below, so a rejected gap does not lengthen the next interval.
    lastMs_ = nowMs;
    if (first || interval <= 0 || interval > kLongestMs) return;
    intervals_[next_] = interval;
    next_ = (next_ + 1) % kSamples;
    count_ = std::min(count_ + 1, kSamples);
}

double RefreshEstimate::intervalMs() const {
    if (count_ < kLeastSamples) return kDefaultMs;
    // nth_element reorders its input; the ring must keep its order for overwriting the oldest.
    std::array<double, kSamples> sorted = intervals_;
    const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(count_);
    // 8 samples give index 2, the third smallest.
    const auto quartile = sorted.begin() + static_cast<std::ptrdiff_t>(count_ / 4);
    std::nth_element(sorted.begin(), quartile, end);
    return *quartile;
}

}  // namespace platform
