/*
 * Samples keyed values, colours and alphas at a given time. Constructors sort the keys once, and a
 * curve then derives its tangents from the sorted order; evaluation relies on that order for its
 * binary search and changes nothing. Linear curves and gradients share one blending helper, while
 * smooth curves find their segment the same way but apply a cubic.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <glm/common.hpp>
#include <utility>

namespace eng {

namespace {

template <class Key> void SortByTime(std::vector<Key>& keys) {
    // The sort must be stable: keys with equal times form a step, and swapping them would reverse
    // it.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index i of the segment [keys[i], keys[i + 1]] holding `time`, or -1 / size-1 for a time
// before the first / at or after the last key (a NaN counts as before).
template <class Key> std::ptrdiff_t Segment(const std::vector<Key>& keys, float time) {
    // Written as a negation so that a NaN, which fails every comparison, leaves here. The keys
    // must not be empty, so callers check first.
    if (!(time > keys.front().time)) {
        return -1;
    }
    if (time >= keys.back().time) {
        return static_cast<std::ptrdiff_t>(keys.size()) - 1;
    }
    // Finds the first key later than the time, so a step yields its last key: with keys at 0, 1,
    // 1, 2 and time 1, the result is segment 2.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    return (after - keys.begin()) - 1;
}

// Linear blend of a key member over the keys, holding the end values outside them.
template <class Key, class Get> auto Blend(const std::vector<Key>& keys, float time, Get get) {
    const std::ptrdiff_t i = Segment(keys, time);
    if (i < 0) {
        return get(keys.front());
    }
    if (i + 1 >= static_cast<std::ptrdiff_t>(keys.size())) {
        return get(keys.back());
    }
    const Key& a = keys[static_cast<std::size_t>(i)];
    const Key& b = keys[static_cast<std::size_t>(i) + 1];
    // The divisor is above zero, since Segment picks a.time <= time < b.time. Keys at 1 and 3 with
    // time 1.5 give s = 0.25.
    const float s = (time - a.time) / (b.time - a.time);
    return glm::mix(get(a), get(b), s);
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation)
    : _keys(std::move(keys)), _interpolation(interpolation) {
    SortByTime(_keys);
    ComputeTangents();
}

void AnimationCurve::ComputeTangents() {
    _tangents.assign(_keys.size(), 0.0f);
    // Comparing i + 1 with the size avoids subtracting from an unsigned zero when there are no
    // keys. End tangents stay 0.
    for (std::size_t i = 1; i + 1 < _keys.size(); ++i) {
        const Keyframe& previous = _keys[i - 1];
        const Keyframe& key = _keys[i];
        const Keyframe& next = _keys[i + 1];
        // A zero product means a level neighbour, which also gets a flat tangent. Values 0, 1, 3
        // at times 0, 1, 2 give 1 * 2 > 0 and a slope of 1.5.
        const bool peakOrDip = (key.value - previous.value) * (next.value - key.value) <= 0.0f;
        const float span = next.time - previous.time;
        if (!peakOrDip && span > 0.0f) {
            _tangents[i] = (next.value - previous.value) / span;
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (_interpolation == Interpolation::Linear) {
        return Blend(_keys, time, [](const Keyframe& key) { return key.value; });
    }
    const std::ptrdiff_t i = Segment(_keys, time);
    if (i < 0) {
        return _keys.front().value;
    }
    const auto index = static_cast<std::size_t>(i);
    if (index + 1 >= _keys.size()) {
        return _keys.back().value;
    }
    const Keyframe& a = _keys[index];
    const Keyframe& b = _keys[index + 1];
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. With
    // the keys (0, 0), (1, 1), (2, 3), time 0.5 gives 0.5 * 1 - 0.125 * 1.5 = 0.3125.
    return h00 * a.value + h10 * span * _tangents[index] + h01 * b.value + h11 * span * _tangents[index + 1];
}

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys)
    : _colorKeys(std::move(colorKeys)), _alphaKeys(std::move(alphaKeys)) {
    SortByTime(_colorKeys);
    SortByTime(_alphaKeys);
}

glm::vec4 Gradient::Evaluate(float time) const {
    // Colour and alpha are sampled separately, so their keys need not match in number or time.
    const glm::vec3 color = _colorKeys.empty()
                                ? glm::vec3(1.0f)
                                : Blend(_colorKeys, time, [](const ColorKey& key) { return key.color; });
    const float alpha =
        _alphaKeys.empty() ? 1.0f : Blend(_alphaKeys, time, [](const AlphaKey& key) { return key.alpha; });
    return {color, alpha};
}

} // namespace eng
