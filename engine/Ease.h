#pragma once
// Easing curves map a tween's linear progress (0 at its start, 1 at its end) to the fraction of
// the way its value has travelled. These are the standard Penner curves: In* start slowly, Out*
// end slowly, InOut* do both; Back and Elastic overshoot, Bounce rebounds off the end value.
// A tween that names no ease uses kDefaultEase. Where a designer draws the curve instead
// (an animation curve in the settings), a tween takes an EaseFunction.
#include <functional>
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The tween library's default: quick start, gentle arrival, no overshoot.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// A designer-drawn progress curve; it gets the linear progress in [0, 1] and its result is
// used as is, also at the end (a curve that returns to 0 ends where the tween began).
using EaseFunction = std::function<float(float)>;

// t is clamped to [0, 1]; every curve gives exactly 0 at t = 0 and exactly 1 at t = 1.
[[nodiscard]] float Evaluate(Ease ease, float t);

// The enumerator's own spelling, e.g. "OutElastic".
[[nodiscard]] std::string_view EaseName(Ease ease);
// Exact, case-sensitive match of an enumerator's name; nullopt for anything else.
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);

} // namespace eng
