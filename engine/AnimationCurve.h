#pragma once
// Designer-drawn shapes: a value over time (easing of a pulse, a trail's width along its length)
// and a colour over time (a trail's tint). Both are sampled by the game many times per frame, so
// evaluation is a binary search and a few multiplications, with no allocation.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

class AnimationCurve {
public:
    struct Keyframe {
        float time = 0.0f;
        float value = 0.0f;
    };

    enum class Interpolation {
        Linear, // straight lines between keys
        Smooth, // cubic Hermite through the keys with automatic tangents (see Evaluate)
    };

    AnimationCurve() = default;
    // Keys may come in any order; they are kept sorted by time (equal times keep their order,
    // which makes a step).
    explicit AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation = Interpolation::Smooth);

    // The curve's value at `time`. Before the first key and after the last the end values hold;
    // an empty curve is 0 everywhere. Smooth curves take flat tangents at the end keys and at
    // every key that is a local peak or dip (so they never overshoot there), and elsewhere the
    // slope between the two neighbouring keys.
    [[nodiscard]] float Evaluate(float time) const;

    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }
    [[nodiscard]] Interpolation Mode() const { return _interpolation; }

private:
    void ComputeTangents();

    std::vector<Keyframe> _keys;
    std::vector<float> _tangents; // one slope per key, for Smooth
    Interpolation _interpolation = Interpolation::Smooth;
};

class Gradient {
public:
    struct ColorKey {
        float time = 0.0f;
        glm::vec3 color{1.0f};
    };
    struct AlphaKey {
        float time = 0.0f;
        float alpha = 1.0f;
    };

    Gradient() = default; // white, opaque
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

    // Colour and alpha are blended linearly between their own keys and hold their end values
    // outside them. Without colour keys the colour is white; without alpha keys alpha is 1.
    [[nodiscard]] glm::vec4 Evaluate(float time) const;

    [[nodiscard]] const std::vector<ColorKey>& ColorKeys() const { return _colorKeys; }
    [[nodiscard]] const std::vector<AlphaKey>& AlphaKeys() const { return _alphaKeys; }

private:
    std::vector<ColorKey> _colorKeys;
    std::vector<AlphaKey> _alphaKeys;
};

} // namespace eng
