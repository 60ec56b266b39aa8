#pragma once

#include <array>
#include <cstddef>

namespace platform {

// The display's refresh interval where only the times of its callbacks are known (a browser
// calls the page once per refresh, now and then a refresh late): the lower quartile of the last
// kSamples intervals between passes, leaving out gaps longer than kLongestMs (a hidden page, a
// stall), so that a pass a little early after a late one still finds a present due. Until
// kLeastSamples intervals are known, 60 Hz.
class RefreshEstimate {
public:
    static constexpr std::size_t kSamples = 31;
    static constexpr std::size_t kLeastSamples = 8;
    static constexpr double kLongestMs = 100;
    static constexpr double kDefaultMs = 1000.0 / 60;

    // A pass began at `nowMs` (never decreasing).
    void passStarted(double nowMs);
    double intervalMs() const;

private:
    std::array<double, kSamples> intervals_{};
    std::size_t count_ = 0;  // intervals kept, up to kSamples
    std::size_t next_ = 0;   // where the next one goes
    double lastMs_ = -1;
};

}  // namespace platform
