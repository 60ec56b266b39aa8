#pragma once

#include <array>
#include <string_view>

namespace platform {

// Robert Penner's easing equations. Every one is called as ease(e, t, b, c, d): t the time since
// the start, d the duration (same unit as t), b the start value and c the change (end - start).
// At t == 0 the result is b and at t == d it is b + c; the exponential and elastic equations reach
// those values through Penner's own guards, since their curves only approach them.
enum class Ease {
    Linear,
    QuadOut,  // the tweener's default
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    ElasticIn,     // Penner's defaults: period d * 0.3, amplitude c
    ElasticOut,    // period d * 0.3, amplitude c
    ElasticInOut,  // period d * 0.45, amplitude c
};

inline constexpr std::array kAllEases{Ease::Linear,    Ease::QuadOut,   Ease::ExpoIn,     Ease::ExpoOut,
                                      Ease::ExpoInOut, Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut};

// The value of the easing at time t. A duration of 0 or less counts as already finished (b + c).
// t outside [0, d] is not clamped: the formulas are evaluated as they stand.
double ease(Ease e, double t, double b, double c, double d);

// A short name for logs and test output ("quadOut", "elasticInOut", ...).
std::string_view easeName(Ease e);

}  // namespace platform
