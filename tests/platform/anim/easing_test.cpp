#include "platform/anim/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace platform {
namespace {

// The textbook curves written on normalised time u = t / d in [0, 1], independently of the
// implementation's in-place arithmetic: value = b + c * f(u), with Penner's default elastic
// period 0.3 (0.45 for in-out) of the duration and phase shift of a quarter period.
double reference(Ease e, double u, double b, double c) {
    const double twoPi = 2 * std::numbers::pi;
    switch (e) {
        case Ease::Linear: return b + c * u;
        case Ease::QuadOut: return b + c * (1 - (1 - u) * (1 - u));
        case Ease::ExpoIn: return u == 0 ? b : b + c * std::exp2(10 * u - 10);
        case Ease::ExpoOut: return u == 1 ? b + c : b + c * (1 - std::exp2(-10 * u));
        case Ease::ExpoInOut:
            if (u == 0) return b;
            if (u == 1) return b + c;
            return u < 0.5 ? b + c / 2 * std::exp2(20 * u - 10) : b + c / 2 * (2 - std::exp2(10 - 20 * u));
        case Ease::ElasticIn: {
            const double period = 0.3, shift = period / 4;
            return b - c * std::exp2(10 * (u - 1)) * std::sin(twoPi * (u - 1 - shift) / period);
        }
        case Ease::ElasticOut: {
            const double period = 0.3, shift = period / 4;
            return b + c + c * std::exp2(-10 * u) * std::sin(twoPi * (u - shift) / period);
        }
        case Ease::ElasticInOut: {
            // Penner's in-out runs each half on v = 2u - 1 in [-1, 1] with period 0.45 of d.
            const double period = 0.45, shift = period / 4, v = 2 * u - 1;
            const double wave = std::sin(twoPi * (v - shift) / period);
            return v < 0 ? b - c / 2 * std::exp2(10 * v) * wave : b + c + c / 2 * std::exp2(-10 * v) * wave;
        }
    }
    return NAN;
}

struct Range {
    double b, c, d;
};

class EasingCurve : public ::testing::TestWithParam<Ease> {};

TEST_P(EasingCurve, FollowsPennersFormulaInsideTheDuration) {
    const Ease e = GetParam();
    const Range ranges[] = {{0, 1, 1}, {3, -2, 1000}, {-18, 658, 0.5}, {255, -255, 33.333}};
    for (const Range& r : ranges) {
        for (double u : {0.01, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 0.99}) {
            const double expected = reference(e, u, r.b, r.c);
            EXPECT_NEAR(ease(e, u * r.d, r.b, r.c, r.d), expected, 1e-9 * std::max(1.0, std::abs(r.c)))
                << easeName(e) << " b=" << r.b << " c=" << r.c << " d=" << r.d << " u=" << u;
        }
    }
}

TEST_P(EasingCurve, StartsAndEndsExactlyOnTheEndPoints) {
    const Ease e = GetParam();
    const Range ranges[] = {{0, 1, 1}, {0.3, -0.7, 0.3}, {700, -445, 1000}, {-528, 584, 1.0 / 3}};
    for (const Range& r : ranges) {
        EXPECT_EQ(ease(e, 0, r.b, r.c, r.d), r.b) << easeName(e) << " at t=0, d=" << r.d;
        EXPECT_EQ(ease(e, r.d, r.b, r.c, r.d), r.b + r.c) << easeName(e) << " at t=d, d=" << r.d;
    }
}

TEST_P(EasingCurve, ZeroDurationIsAlreadyFinished) {
    EXPECT_EQ(ease(GetParam(), 0, 2, 5, 0), 7);
    EXPECT_EQ(ease(GetParam(), 1, 2, 5, -1), 7);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EasingCurve, ::testing::ValuesIn(kAllEases),
                         [](const auto& info) { return std::string(easeName(info.param)); });

// Values worked out by hand from the formulas, on b = 0, c = 1, d = 1.
TEST(Easing, HandComputedValues) {
    struct Case {
        Ease e;
        double t, expected;
    };
    const Case cases[] = {
        {Ease::QuadOut, 0.5, 0.75},
        {Ease::QuadOut, 0.25, 0.4375},
        {Ease::ExpoIn, 0.5, 1.0 / 32},
        {Ease::ExpoOut, 0.5, 1 - 1.0 / 32},
        {Ease::ExpoInOut, 0.25, 1.0 / 64},
        {Ease::ExpoInOut, 0.75, 1 - 1.0 / 64},
        {Ease::ExpoInOut, 0.5, 0.5},
        // At t = s = 0.075 the sine is 0; a quarter period later it is 1 (overshoot 2^-1.5).
        {Ease::ElasticOut, 0.075, 1},
        {Ease::ElasticOut, 0.15, 1 + 0.35355339059327373},
        {Ease::ElasticIn, 0.85, -0.35355339059327373},
        {Ease::ElasticIn, 0.925, 0},
        // Midpoint of the in-out: v = 0, the sine is -1, so 1 + 0.5 * -1.
        {Ease::ElasticInOut, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ease(c.e, c.t, 0, 1, 1), c.expected, 1e-12) << easeName(c.e) << " t=" << c.t;
    }
}

TEST(Easing, ExponentialGuardsCoverTheJumpAtTheEnds) {
    // Just inside the ends the curves stand 2^-10 of the change away from the end points; only
    // the guards at t == 0 and t == d make the ends exact.
    EXPECT_NEAR(ease(Ease::ExpoIn, 1e-9, 0, 1, 1), std::exp2(-10), 1e-9);
    EXPECT_NEAR(ease(Ease::ExpoOut, 1 - 1e-9, 0, 1, 1), 1 - std::exp2(-10), 1e-9);
}

TEST(Easing, ElasticOutOfTheCountdownScaleOvershootsBelowTheTarget) {
    // Scale 3 back to 1 over 1000 ms: a quarter period after the shift it dips below 1.
    EXPECT_NEAR(ease(Ease::ElasticOut, 150, 3, -2, 1000), 1 - 2 * 0.35355339059327373, 1e-12);
}

}  // namespace
}  // namespace platform
