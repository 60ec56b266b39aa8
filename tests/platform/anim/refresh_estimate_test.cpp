// The display's refresh interval from the times of the browser's callbacks: their lower quartile,
// gaps left out, 60 Hz until enough are known.

#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/refresh_estimate.h"

using platform::RefreshEstimate;

TEST(RefreshEstimate, IsTheLowerQuartileOfRecentIntervals) {
    struct Case {
        const char* what;
        std::vector<double> intervals;
        double expected;
    };
    const std::vector<double> hz144(40, 1000.0 / 144);
    std::vector<double> jittered;
    for (int i = 0; i < 40; ++i) jittered.push_back(i % 2 ? 16.0 : 17.4);
    jittered.push_back(33.4);  // a refresh missed
    std::vector<double> withGaps(20, 8.33);
    withGaps.insert(withGaps.begin() + 10, {500.0, 2000.0, 0.0});  // a hidden page, a stall, two in one moment
    std::vector<double> slowed(31, 16.7);
    slowed.insert(slowed.end(), 31, 25.0);  // the last kSamples passes came slower: they count
    const std::vector<Case> cases = {
        {"none yet", {}, RefreshEstimate::kDefaultMs},
        {"too few", {8.33, 8.33, 8.33}, RefreshEstimate::kDefaultMs},
        {"144 Hz", hz144, 1000.0 / 144},
        {"60 Hz with jitter", jittered, 16.0},
        {"120 Hz with gaps left out", withGaps, 8.33},
        {"a display that slowed", slowed, 25.0},
    };
    for (const Case& c : cases) {
        RefreshEstimate estimate;
        double now = 1000;
        estimate.passStarted(now);
        for (const double interval : c.intervals) estimate.passStarted(now += interval);
        EXPECT_NEAR(estimate.intervalMs(), c.expected, 1e-9) << c.what;
    }
}
