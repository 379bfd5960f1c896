/*
 * Turns a tween's linear progress into eased progress and converts between curves and their names.
 * Evaluate settles everything at or beyond the end points itself and hands only the open range
 * between them to Interior, which picks one formula per curve and uses small helpers where a
 * family shares a shape. The name functions read one table whose positions are the enum's values,
 * so the enum and the table have to change together. No state is kept between calls.
 */
#include "engine/Ease.h"

#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the Back curves (about 10 %), and its stronger twin for InOutBack.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Elastic: a period of 0.3 of the tween (0.45 for InOut), written as angular steps.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Repeated multiplication keeps the sign of a negative base: Pow(-0.5, 3) is -0.125, which OutBack
// needs because its t - 1 is below 0. An exponent of 0 gives 1.
float Pow(float base, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// Polynomial curves of the given degree: quad 2, cubic 3, quart 4, quint 5.
float InPoly(float t, int degree) {
    return Pow(t, degree);
}
// The In curve with time reversed and the result taken from 1. For degree 2, t = 0.25 gives 1 -
// 0.75 * 0.75 = 0.4375, against 0.0625 from InPoly.
float OutPoly(float t, int degree) {
    return 1.0f - Pow(1.0f - t, degree);
}
// The factor 2^(degree - 1) makes the first half end at 0.5, where the second begins: for degree
// 3, 4 * 0.125 = 0.5 and 1 - 1 / 2 = 0.5. Changing one half alone makes the curve jump.
float InOutPoly(float t, int degree) {
    return t < 0.5f ? Pow(2.0f, degree - 1) * Pow(t, degree) : 1.0f - Pow(-2.0f * t + 2.0f, degree) / 2.0f;
}

// Four parabolas that meet at 1. Because n equals d * d, the first reaches 1 at t = 1 / d; each
// later one is centred on its own low point (0.75, 0.9375, 0.984375) and is back at 1 at its
// edges, as in 0.25 + 0.75 at t = 2 / d. The constants depend on each other and can't be tuned
// singly.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Called with 0 < t < 1 only; the end points are pinned by Evaluate.
float Interior(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return InPoly(t, 2);
    case Ease::OutQuad:
        return OutPoly(t, 2);
    case Ease::InOutQuad:
        return InOutPoly(t, 2);
    case Ease::InCubic:
        return InPoly(t, 3);
    case Ease::OutCubic:
        return OutPoly(t, 3);
    case Ease::InOutCubic:
        return InOutPoly(t, 3);
    case Ease::InQuart:
        return InPoly(t, 4);
    case Ease::OutQuart:
        return OutPoly(t, 4);
    case Ease::InOutQuart:
        return InOutPoly(t, 4);
    case Ease::InQuint:
        return InPoly(t, 5);
    case Ease::OutQuint:
        return OutPoly(t, 5);
    case Ease::InOutQuint:
        return InOutPoly(t, 5);
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    case Ease::InElastic:
        // The power of two is the growing swing and the sine the oscillation. The offset 10.75
        // puts the sine at -1 when t = 1, so the curve arrives at 1.
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f
                   ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f
                   : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f +
                         1.0f;
    case Ease::InBack:
        // Below 0 until t = kBack / (kBack + 1), about 0.63: the value first backs away from its
        // start.
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
        return 1.0f + (kBack + 1.0f) * Pow(t - 1.0f, 3) + kBack * Pow(t - 1.0f, 2);
    case Ease::InOutBack:
        return t < 0.5f ? Pow(2.0f * t, 2) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut) / 2.0f
                        : (Pow(2.0f * t - 2.0f, 2) * ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) +
                           2.0f) /
                              2.0f;
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    assert(false && "unknown Ease");
    return t;
}

// Indexed by the enumerator's value. Two swapped entries still compile but give wrong names in
// both directions.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};

} // namespace

float Evaluate(Ease ease, float t) {
    // Pinning the end points keeps a finished tween exactly on its end value even where the
    // closed form misses by a rounding step (the exponential curves never quite reach 1).
    if (!(t > 0.0f)) {
        // The negated comparison is also true for NaN, which therefore gives 0.
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Interior(ease, t);
}

std::string_view EaseName(Ease ease) {
    // A negative value becomes a huge unsigned index, so the one upper bound check covers both
    // sides.
    const auto index = static_cast<std::size_t>(ease);
    assert(index < kNames.size() && "unknown Ease");
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

} // namespace eng
