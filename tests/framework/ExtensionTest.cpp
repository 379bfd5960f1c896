/*
 * Checks the stateless Extension helpers with small hand-computed cases: vector and angle
 * arithmetic, integer parsing, geometry on planes and ellipses, frame-by-frame smoothing, number
 * formatting and random choice. No engine object is created; the smoothing helpers work on plain
 * values that the caller holds and passes in again on the next call. Tables of cases carry the
 * edge values, where a bound, a sign or a threshold decides the result.
 */
#include "framework/Extension.h"

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using Murn::Extension;

// Compares each component on its own, so a failure shows which axis is off; the optional label
// tells apart cases that share one test.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(Extension, ComponentHelpers) {
    EXPECT_EQ(Extension::ChangeY({1, 2, 3}, 0), glm::vec3(1, 0, 3));
    EXPECT_EQ(Extension::ChangeA({1, 0, 0, 0.5f}, 1), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Extension::ToVector3(glm::vec2(1, 2), 7), glm::vec3(1, 2, 7));

    // The argument is changed in place as well as returned, which the second check confirms.
    // Angles above 180 lose 360, so 190 becomes -170 and 540 becomes 180, while 180 itself stays.
    glm::vec3 rotate(190, 180, 540);
    EXPECT_EQ(Extension::NegativeAngle(rotate), glm::vec3(-170, 180, 180));
    EXPECT_EQ(rotate, glm::vec3(-170, 180, 180));

    EXPECT_FLOAT_EQ(Extension::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(Extension::Remap(20, 0, 10, 100, 200), 300); // not clamped

    EXPECT_EQ(Extension::Clamp({-5, 5, 50}, 0, 10), glm::vec3(0, 5, 10));
    EXPECT_EQ(Extension::Clamp({5, 5, 5}, 10, 0), glm::vec3(10)); // the lower bound is tested first
}

TEST(Extension, ToIntParsesSignedDecimalsWithSurroundingSpace) {
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c : {Case{"42", 42}, Case{"  -17\t", -17}, Case{"+0007", 7},
                          Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483647 - 1}}) {
        EXPECT_EQ(Extension::ToInt(c.text), c.expected) << c.text;
    }
    // Only outer whitespace is tolerated: a gap between digits, a second sign, a hex prefix or a
    // fraction rejects the whole text instead of yielding the digits read so far.
    for (const char* bad : {"", "   ", "-", "12a", "1 2", "0x10", "1.5", "--3"}) {
        EXPECT_THROW(Extension::ToInt(bad), std::invalid_argument) << '"' << bad << '"';
    }
    // One past each end of the 32-bit range, then a number too long even for 64 bits, so the range
    // check cannot rely on a wider integer holding the value.
    for (const char* huge : {"2147483648", "-2147483649", "99999999999999999999"}) {
        EXPECT_THROW(Extension::ToInt(huge), std::out_of_range) << huge;
    }
    EXPECT_THAT([] { Extension::ToInt("abc"); },
                ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("\"abc\"")));
}

TEST(Extension, RotateDistanceCenterTurnsZThenXThenY) {
    struct Case {
        glm::vec3 angles;
        glm::vec3 expected;
    };
    // Both vectors passed below are (1, 0, 0), one the centre and one the offset. In the first
    // case the offset turns to (0, 0, -1), and adding the centre gives (1, 0, -1).
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, -1}}, // +x turned a quarter about y lands on -z
        {{90, 0, 90}, {1, 0, 1}}, // z first (x to y), then x (y to z); x first would give (2, 1, 0)
    };
    for (const Case& c : cases) {
        ExpectNear(Extension::RotateDistanceCenter({1, 0, 0}, {1, 0, 0}, c.angles), c.expected);
    }
}

TEST(Extension, BezierClampsItsTime) {
    const glm::vec3 p0(0, 0, 0), m0(2, 4, 0), p1(4, 0, 8);
    // The weights are (1-t)^2, 2t(1-t) and t^2, which at 0.5 are 0.25, 0.5 and 0.25 and give (2,
    // 2, 2). The curve is pulled toward m0 without touching it.
    ExpectNear(Extension::GetPointOnBezier(p0, m0, p1, 0.5f), 0.25f * p0 + 0.5f * m0 + 0.25f * p1, "t 0.5");
    ExpectNear(Extension::GetPointOnBezier(p0, m0, p1, 2), p1, "t 2");
    ExpectNear(Extension::GetPointOnBezier(p0, m0, p1, -1), p0, "t -1");
}

TEST(Extension, RayMeetsAxisPlanes) {
    const Murn::Ray ray{{0, 10, 0}, {0, -1, 1}};
    // Falling from y 10 to 0 takes ten steps of (0, -1, 1), so z arrives at 10. The plane at y 12
    // lies two steps backwards and still yields a point.
    ExpectNear(Extension::RayToPointAtY(ray, 0), {0, 0, 10});
    ExpectNear(Extension::RayToPointAtZ(ray, 4), {0, 6, 4});
    ExpectNear(Extension::RayToPointAtY(ray, 12), {0, 12, -2}); // behind the start
}

TEST(Extension, EllipseTestFollowsTheRadialLine) {
    struct Case {
        glm::vec3 origin;
        glm::vec3 point;
        float expected;
    };
    const Case cases[] = {
        {{2, 0, 0}, {3, 5, 0}, 1},        // on the end of the long axis; y ignored
        {{2, 0, 0}, {2, 0, 0.5f}, 1},     // on the end of the short axis
        {{0, 0, 2}, {0, 0, 3}, 1},        // long axis along z for an origin on the z axis
        {{0, 0, 0}, {0.5f, 0, 0}, 0.25f}, // world origin: the long axis is x
    };
    for (const Case& c : cases) {
        // The lengths 2 and 1 are full axes, so the half-axes are 1 and 0.5. The result is the
        // squared ratio of distance to radius: 0.5 along a half-axis of 1 gives 0.25, and 1 means
        // on the edge.
        EXPECT_NEAR(Extension::PointInEllipse(c.origin, c.point, 2, 1), c.expected, 1e-5f);
    }
}

TEST(Extension, EllipsePointsTurnFromXTowardZ) {
    // This overload takes half-axes, so 2 and 1 are the distances reached on x and z. The start
    // point is not repeated at 360 degrees, hence four points for a step of 90.
    const auto points = Extension::PointInEllipse(2, 1, 90);
    ASSERT_EQ(points.size(), 4u);
    const glm::vec3 expected[] = {{2, 0, 0}, {0, 0, 1}, {-2, 0, 0}, {0, 0, -1}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        ExpectNear(points[i], expected[i], "point " + std::to_string(i));
    }
    // 360 / 7 is about 51.4; the 52nd point sits at 357 degrees, leaving a shorter last gap of 3.
    EXPECT_EQ(Extension::PointInEllipse(1, 1, 7).size(), 52u); // ceil(360 / 7)
    EXPECT_THROW(Extension::PointInEllipse(1, 1, 0), std::invalid_argument);
}

TEST(Extension, FloatSmoothingSnapsAtTheThreshold) {
    struct Case {
        float start;
        float expected;
    };
    // The step is 0.5 * 0.25 of the gap or its equivalent in the two factors' roles: see the
    // values, where 0 moves to 2.5, a quarter of the way. A gap of exactly 0.5, from 9.5, already
    // snaps, so the threshold is inclusive.
    for (const Case& c : {Case{0, 2.5f}, Case{9.6f, 10}, Case{9.5f, 10}}) {
        float value = c.start;
        Extension::LerpTo(value, 10, 0.5f, 0.25f);
        EXPECT_FLOAT_EQ(value, c.expected) << "from " << c.start;
    }
    float moved = 0;
    Extension::MoveTo(moved, 10, 0.5f, 3);
    EXPECT_FLOAT_EQ(moved, 3);
    moved = 8;
    Extension::MoveTo(moved, 10, 0.5f, 3); // within one step: lands on the target
    EXPECT_FLOAT_EQ(moved, 10);
}

TEST(Extension, VectorLerpReportsOnlyTheSnappingCall) {
    glm::vec3 value(0);
    const glm::vec3 target(10, 0, 0);
    EXPECT_FALSE(Extension::LerpTo(value, target, 1, 0.5f));
    ExpectNear(value, {5, 0, 0});
    int calls = 1;
    // Each call halves the gap: 10, 5, 2.5, 1.25, then 0.625, which is inside the threshold of 1.
    // Halving alone would not land exactly on the target, so the loop ends through the snap, and
    // the cap of ten stops a run that never snaps.
    while (!Extension::LerpTo(value, target, 1, 0.5f)) {
        ASSERT_LT(++calls, 10);
    }
    EXPECT_EQ(value, target);
    glm::vec3 near(10, 0.5f, 0);
    EXPECT_TRUE(Extension::LerpTo(near, target, 1, 0.5f)); // already within reach
    EXPECT_EQ(near, target);
}

TEST(Extension, RotationSmoothingTurnsTowardTheTarget) {
    const glm::quat start(1, 0, 0, 0);
    const glm::quat target = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const auto angleTo = [&](glm::quat q) { return glm::degrees(glm::angle(glm::inverse(q) * target)); };

    glm::quat turned = start;
    EXPECT_FALSE(Extension::RotateTo(turned, target, 1, 30));
    EXPECT_NEAR(angleTo(turned), 60, 1e-3f);                   // at most 30 degrees per call
    // The remaining 60 degrees are within the threshold of 61, so the value becomes the target as
    // passed, sign included.
    EXPECT_TRUE(Extension::RotateTo(turned, -target, 61, 30)); // -q is the same rotation
    EXPECT_EQ(turned, -target);

    glm::quat blended = start;
    EXPECT_FALSE(Extension::LerpTo(blended, -target, 1, 0.5f)); // takes the short arc
    EXPECT_NEAR(angleTo(blended), 45, 1e-3f);
    // Averaging the components of two different unit quaternions gives a length below 1, so the
    // blend has to end up normalised.
    EXPECT_NEAR(glm::length(blended), 1, 1e-6f);
}

TEST(Extension, AbbreviateNumberFloorsToWholeUnits) {
    struct Case {
        float number;
        const char* expected;
    };
    // Flooring goes toward minus infinity, so -1.5 thousand prints as -2K. T is the largest
    // suffix, which lets 5e15 run to 5000T, and values below 1000 keep their fraction.
    for (const Case& c : {Case{999, "999"}, Case{1000, "1K"}, Case{1999, "1K"}, Case{2.5e6f, "2M"},
                          Case{-1500, "-2K"}, Case{5e15f, "5000T"}, Case{12.5f, "12.5"}}) {
        EXPECT_EQ(Extension::AbbreviateNumber(c.number), c.expected) << c.number;
    }
}

TEST(Extension, ContainsTestsTheLayerBitModulo32) {
    // Bits 1 and 3 are set. Layer 35 wraps to 35 - 32 = 3 and so counts as contained; the last
    // check below uses the sign bit alone.
    const int mask = 0b1010;
    EXPECT_TRUE(Extension::Contains(mask, 1));
    EXPECT_FALSE(Extension::Contains(mask, 2));
    EXPECT_TRUE(Extension::Contains(mask, 35));
    EXPECT_TRUE(Extension::Contains(-2147483647 - 1, 31));
}

TEST(Extension, RandomElementDrawsEveryElement) {
    // A fixed seed makes the draws repeatable, and 200 draws from three elements make missing one
    // by chance practically impossible.
    eng::Random::Seed(7);
    const std::vector<std::string> list{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(Extension::RandomElement(list));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

} // namespace
