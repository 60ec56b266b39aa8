/*
 * Evaluates the tween curves as pure functions of time, keeping no state between calls. `ease`
 * settles a duration that is not positive first, then passes its arguments unchanged to the
 * function for the chosen curve, so those functions divide by d without testing it.
 */
#include "platform/anim/easing.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double linear(double t, double b, double c, double d) { return c * (t / d) + b; }

double quadOut(double t, double b, double c, double d) {
    t /= d;
    // Halfway, t = 0.5 gives -c * 0.5 * -1.5, so 0.75 c is already covered.
    return -c * t * (t - 2) + b;
}

double expoIn(double t, double b, double c, double d) {
    // Without the guard the curve would start at b + c / 1024, since 2^-10 is not 0.
    return t == 0 ? b : c * std::pow(2.0, 10 * (t / d - 1)) + b;
}

double expoOut(double t, double b, double c, double d) {
    return t == d ? b + c : c * (-std::pow(2.0, -10 * t / d) + 1) + b;
}

double expoInOut(double t, double b, double c, double d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    // t now runs 0..2; both halves give b + c / 2 at t = 1, so they join without a jump.
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2.0, 10 * (t - 1)) + b;
    t -= 1;
    return c / 2 * (-std::pow(2.0, -10 * t) + 2) + b;
}

// The elastic equations with Penner's default amplitude: a = c, so the phase shift s is p / 4.
double elasticIn(double t, double b, double c, double d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const double p = d * 0.3;
    const double a = c;
    // A quarter period makes the sine -1 at the end, which lands the curve on b + c.
    const double s = p / 4;
    t -= 1;
    return -(a * std::pow(2.0, 10 * t) * std::sin((t * d - s) * kTwoPi / p)) + b;
}

double elasticOut(double t, double b, double c, double d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const double p = d * 0.3;
    const double a = c;
    const double s = p / 4;
    // The sine is first 0 at 0.075 d, where the value meets b + c before overshooting it.
    return a * std::pow(2.0, -10 * t) * std::sin((t * d - s) * kTwoPi / p) + c + b;
}

double elasticInOut(double t, double b, double c, double d) {
    if (t == 0) return b;
    t /= d / 2;
    if (t == 2) return b + c;
    const double p = d * (0.3 * 1.5);
    const double a = c;
    const double s = p / 4;
    // Now -1..1: the negative half swings around b, the other around b + c.
    t -= 1;
    if (t < 0) return -0.5 * (a * std::pow(2.0, 10 * t) * std::sin((t * d - s) * kTwoPi / p)) + b;
    return a * std::pow(2.0, -10 * t) * std::sin((t * d - s) * kTwoPi / p) * 0.5 + c + b;
}

}  // namespace

double ease(Ease e, double t, double b, double c, double d) {
    // Written as a negation so that a NaN duration also ends here.
    if (!(d > 0)) return b + c;
    switch (e) {
        case Ease::Linear: return linear(t, b, c, d);
        case Ease::QuadOut: return quadOut(t, b, c, d);
        case Ease::ExpoIn: return expoIn(t, b, c, d);
        case Ease::ExpoOut: return expoOut(t, b, c, d);
        case Ease::ExpoInOut: return expoInOut(t, b, c, d);
        case Ease::ElasticIn: return elasticIn(t, b, c, d);
        case Ease::ElasticOut: return elasticOut(t, b, c, d);
        case Ease::ElasticInOut: return elasticInOut(t, b, c, d);
    }
    // Reached only when e holds no listed enumerator.
    return b + c;
}

std::string_view easeName(Ease e) {
    switch (e) {
        case Ease::Linear: return "linear";
        case Ease::QuadOut: return "quadOut";
        case Ease::ExpoIn: return "expoIn";
        case Ease::ExpoOut: return "expoOut";
        case Ease::ExpoInOut: return "expoInOut";
        case Ease::ElasticIn: return "elasticIn";
        case Ease::ElasticOut: return "elasticOut";
        case Ease::ElasticInOut: return "elasticInOut";
    }
    return "unknown";
}

}  // namespace platform
