/*
 * Pins how curves and gradients are sampled: between keys, on them, outside their range and with
 * no keys at all. Linear and smooth curves take the same keys and differ only in how they blend,
 * and a curve built without a mode is smooth.
 */
#include "engine/AnimationCurve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using eng::AnimationCurve;
using eng::Gradient;
using Interp = AnimationCurve::Interpolation;

TEST(AnimationCurve, LinearCurveBlendsAndHoldsItsEndValues) {
    // Given out of order: the curve sorts its keys.
    const AnimationCurve curve({{2.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 3.0f}}, Interp::Linear);
    struct Case {
        float time;
        float value;
    };
    // Times outside the keys take the nearest end value. At 1.25 the curve is a quarter of the way
    // from 3 down to 0, so 3 - 0.25 * 3 = 2.25.
    const Case cases[] = {{-5.0f, 1.0f},  {0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 3.0f},
                          {1.25f, 2.25f}, {2.0f, 0.0f}, {9.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << "t=" << c.time;
    }
    // NaN compares false with every key time; the expected result is the first key's value.
    EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(AnimationCurve, EmptySingleAndSteppedCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    const AnimationCurve single({{0.5f, 4.0f}});
    EXPECT_EQ(single.Evaluate(-1.0f), 4.0f);
    EXPECT_EQ(single.Evaluate(3.0f), 4.0f);
    // Two keys at one time make a step: the later key holds from that time on.
    const AnimationCurve step({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}}, Interp::Linear);
    EXPECT_EQ(step.Evaluate(0.999f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    // Both keys around 1.5 hold 5, so any slope leaking from the jump at time 1 would bend the
    // result away from 5.
    EXPECT_EQ(AnimationCurve(step.Keys(), Interp::Smooth).Evaluate(1.5f), 5.0f);
}

TEST(AnimationCurve, SmoothCurvePassesThroughItsKeysWithoutOvershootingPeaks) {
    const AnimationCurve pulse({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    EXPECT_FLOAT_EQ(pulse.Evaluate(0.5f), 1.0f);
    float highest = 0.0f;
    // The samples include i = 50, exactly the peak at 0.5, so the maximum has to be 1 and no more.
    for (int i = 0; i <= 100; ++i) {
        highest = std::fmax(highest, pulse.Evaluate(static_cast<float>(i) / 100.0f));
    }
    EXPECT_FLOAT_EQ(highest, 1.0f);

    // Flat end tangents ease in and out: Hermite h01(0.25) = 0.15625.
    const AnimationCurve ease({{0.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);

    // A rising middle key takes the slope of its neighbours, so the curve keeps rising through it.
    const AnimationCurve rising({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}});
    EXPECT_FLOAT_EQ(rising.Evaluate(1.0f), 1.0f);
    EXPECT_LT(rising.Evaluate(0.95f), rising.Evaluate(1.05f));
    EXPECT_GT(rising.Evaluate(1.05f), 1.0f);
}

TEST(Gradient, ColourAndAlphaBlendOnTheirOwnKeys) {
    const Gradient gradient({{0.0f, {1.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 1.0f}}},
                            {{0.0f, 1.0f}, {0.25f, 1.0f}, {0.75f, 0.0f}});
    const glm::vec4 middle = gradient.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.b, 0.5f);
    EXPECT_FLOAT_EQ(middle.a, 0.5f);
    // Colour and alpha hold their ends separately: alpha is already 0 from 0.75 on, while the
    // colour reaches blue only at 1.
    EXPECT_EQ(gradient.Evaluate(-1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(gradient.Evaluate(2.0f), glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Gradient().Evaluate(0.5f), glm::vec4(1.0f));
}

} // namespace
