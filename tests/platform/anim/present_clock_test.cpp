// The clock a present's cost is read from counts the work done between two readings.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/present_clock.h"

TEST(PresentClock, CountsWorkDoneBetweenReadings) {
    const double start = platform::presentClockMs();
    volatile double sink = 0;
    double spent = 0;
    // Work until the clock has moved (it may tick coarsely), for at most a few seconds.
    for (long i = 0; (spent = platform::presentClockMs() - start) < 5 && i < 2'000'000'000L; ++i) sink = sink + std::sqrt(static_cast<double>(i));
    EXPECT_GE(spent, 5);
    EXPECT_LT(spent, 5000);
}
