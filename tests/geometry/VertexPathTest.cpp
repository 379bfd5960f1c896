// Sampling Bezier paths into vertex paths and the queries on them, against curves whose
// answers are known: a straight line, a quarter circle and a polyline.
#include "geometry/VertexPath.h"

#include "geometry/BezierPath.h"

#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using Murn::PathCreation::BezierPath;
using Murn::PathCreation::EndOfPathInstruction;
using Murn::PathCreation::VertexPath;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Radius 10 about the origin in the ground plane, from (10, 0, 0) to (0, 0, 10), with the
// usual cubic approximation of a circle's quarter.
BezierPath QuarterCircle() {
    constexpr float r = 10.0f;
    constexpr float k = 0.5522847f * r;
    return BezierPath({{r, 0, 0}, {r, 0, k}, {k, 0, r}, {0, 0, r}}, false);
}

TEST(VertexPath, AStraightPathFromTwoAnchorsIsOneSegmentWithAFlatFrame) {
    const VertexPath path(BezierPath::FromAnchors({{0, 0, 0}, {0, 0, 20}}, false));
    ASSERT_EQ(path.NumPoints(), 2);
    EXPECT_NEAR(path.length, 20.0f, 1e-4f);
    ExpectVec(path.GetPointAtDistance(5.0f), {0, 0, 5}, 1e-4f, "point");
    ExpectVec(path.GetDirectionAtDistance(5.0f), {0, 0, 1}, 1e-5f, "direction");
    ExpectVec(path.GetNormalAtDistance(5.0f), {0, 1, 0}, 1e-5f, "normal");
    // Looking along +z with +y up, the right hand is +x.
    ExpectVec(path.GetRightAtDistance(5.0f), {1, 0, 0}, 1e-5f, "right");
    const glm::quat rotation = path.GetRotationAtDistance(5.0f);
    ExpectVec(rotation * glm::vec3(0, 0, 1), {0, 0, 1}, 1e-5f, "forward of the rotation");
}

TEST(VertexPath, AQuarterCircleHasItsArcLengthAndTangentsSquareToTheRadius) {
    const VertexPath path(QuarterCircle());
    const float arc = std::numbers::pi_v<float> * 10.0f / 2.0f;
    EXPECT_NEAR(path.length, arc, arc * 0.001f);
    EXPECT_GT(path.NumPoints(), 20); // one degree of turn at most between points
    for (float d : {0.0f, 3.0f, 7.85f, 12.0f, path.length}) {
        const glm::vec3 p = path.GetPointAtDistance(d, EndOfPathInstruction::Stop);
        EXPECT_NEAR(glm::length(p), 10.0f, 0.01f) << d;
        EXPECT_NEAR(glm::dot(path.GetDirectionAtDistance(d, EndOfPathInstruction::Stop), p / 10.0f), 0.0f,
                    0.01f)
            << d;
        ExpectVec(path.GetNormalAtDistance(d, EndOfPathInstruction::Stop), {0, 1, 0}, 1e-4f, "normal");
    }
    // Half way along lies at 45 degrees.
    const float h = 10.0f / std::numbers::sqrt2_v<float>;
    ExpectVec(path.GetPointAtDistance(path.length / 2.0f), {h, 0, h}, 0.02f, "middle");
    // Turning left (towards +z from +x, seen from above), the right points out of the circle.
    ExpectVec(path.GetRightAtDistance(path.length / 2.0f),
              {1.0f / std::numbers::sqrt2_v<float>, 0, 1.0f / std::numbers::sqrt2_v<float>}, 0.01f, "right");
}

TEST(VertexPath, EndOfPathRulesMapTimesBeyondTheEnds) {
    struct Case {
        float t;
        EndOfPathInstruction eop;
        float expected;
    };
    for (const Case c :
         {Case{0.25f, EndOfPathInstruction::Loop, 0.25f}, Case{1.25f, EndOfPathInstruction::Loop, 0.25f},
          Case{-0.25f, EndOfPathInstruction::Loop, 0.75f}, Case{1.0f, EndOfPathInstruction::Loop, 1.0f},
          Case{1.25f, EndOfPathInstruction::Reverse, 0.75f},
          Case{2.25f, EndOfPathInstruction::Reverse, 0.25f},
          Case{-0.25f, EndOfPathInstruction::Reverse, 0.25f}, Case{1.25f, EndOfPathInstruction::Stop, 1.0f},
          Case{-0.5f, EndOfPathInstruction::Stop, 0.0f}}) {
        EXPECT_NEAR(VertexPath::ApplyEndOfPath(c.t, c.eop), c.expected, 1e-5f)
            << c.t << " rule " << static_cast<int>(c.eop);
    }
    const VertexPath path(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 100}});
    ExpectVec(path.GetPointAtDistance(130.0f, EndOfPathInstruction::Loop), {0, 0, 30}, 1e-3f, "loop");
    ExpectVec(path.GetPointAtDistance(130.0f, EndOfPathInstruction::Reverse), {0, 0, 70}, 1e-3f, "reverse");
    ExpectVec(path.GetPointAtDistance(130.0f, EndOfPathInstruction::Stop), {0, 0, 100}, 1e-3f, "stop");
}

TEST(VertexPath, DataOnPathNamesTheSegmentAndTheShareOfIt) {
    // Points at 0, 2, 6 and 10 along z.
    const VertexPath path(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 2}, {0, 0, 6}, {0, 0, 10}});
    const auto d = path.GetDataOnPathData(0.4f); // distance 4: half way from 2 to 6
    EXPECT_EQ(d.previousIndex, 1);
    EXPECT_EQ(d.nextIndex, 2);
    EXPECT_NEAR(d.percentBetweenIndices, 0.5f, 1e-5f);
    const auto last = path.GetDataOnPathData(1.0f, EndOfPathInstruction::Stop);
    EXPECT_EQ(last.previousIndex, 2);
    EXPECT_EQ(last.nextIndex, 3);
    EXPECT_NEAR(last.percentBetweenIndices, 1.0f, 1e-5f);
}

TEST(VertexPath, ClosestDistanceIsMeasuredAlongThePathToTheNearestPoint) {
    // An L: 10 along +z, then 10 along +x.
    const VertexPath path(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    struct Case {
        glm::vec3 point;
        float distance;
    };
    for (const Case c : {Case{{-3, 0, 4}, 4.0f}, Case{{5, 2, 13}, 15.0f}, Case{{0, 0, -5}, 0.0f},
                         Case{{20, 0, 10}, 20.0f}, Case{{1, 0, 9}, 9.0f}}) {
        EXPECT_NEAR(path.GetClosestDistanceAlongPath(c.point), c.distance, 1e-4f)
            << c.point.x << "," << c.point.z;
    }
    ExpectVec(path.GetClosestPointOnPath({5, 2, 13}), {5, 0, 10}, 1e-4f, "closest point");
}

TEST(VertexPath, AClosedPathEndsWhereItStartsAndLoopsSmoothly) {
    const VertexPath path(BezierPath::FromAnchors({{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}}, true));
    EXPECT_TRUE(path.isClosedLoop);
    ExpectVec(path.localPoints.back(), path.localPoints.front(), 1e-4f, "closing point");
    ExpectVec(path.GetPointAtDistance(path.length + 1.0f), path.GetPointAtDistance(1.0f), 1e-3f,
              "one round later");
    // Smooth through the first anchor: the direction just before and just after agree.
    EXPECT_GT(glm::dot(path.GetDirectionAtDistance(path.length - 0.01f), path.GetDirectionAtDistance(0.01f)),
              0.99f);
}

template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A point moving along a path asks with the segment of its last answer as a hint, and roads
// along an axis keep one frame per segment made when the path is built: neither may change a
// single bit of what the plain queries answer, wherever the next place lies.
TEST(VertexPath, PoseFromASegmentHintIsBitForBitThePlainQueries) {
    struct Case {
        const char* name;
        VertexPath path;
    };
    const Case cases[] = {
        {"road along x", VertexPath(BezierPath::FromAnchors(
                             {{-34, 0, -5.8f}, {-11, 0, -5.8f}, {12, 0, -5.8f}, {34, 0, -5.8f}}, false))},
        // Equal tangents at both ends of each piece, but not along an axis.
        {"diagonal polyline",
         VertexPath(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3.5f, 0, 3.5f}})},
        {"quarter circle", VertexPath(QuarterCircle())},
        // Straights and U-turns, as a car route.
        {"closed route",
         VertexPath(BezierPath::FromAnchors(
             {{-28, 0, -1.5f}, {0, 0, -1.5f}, {28, 0, -1.5f}, {28, 0, 1.5f}, {0, 0, 1.5f}, {-28, 0, 1.5f}},
             true))},
        // A -0 in the direction: a share of -0 blends it into +0.
        {"-0 in the direction", VertexPath(std::vector<glm::vec3>{{0, 0, 0}, {0, -0.0f, 10}})},
    };
    for (const Case& c : cases) {
        // Small steps on past the end (looping), jumps back and forth, the ends, -0 and
        // values beyond the ends.
        std::vector<float> times;
        for (float t = 0.0f; t < 1.3f; t += 0.0037f) {
            times.push_back(t);
        }
        for (float t : {0.9f, 0.1f, 0.5f, 0.49f, 1.0f, 0.0f, -0.0f, 1.0f, -0.2f, 1.7f, 0.0f}) {
            times.push_back(t);
        }
        for (const EndOfPathInstruction eop :
             {EndOfPathInstruction::Loop, EndOfPathInstruction::Stop, EndOfPathInstruction::Reverse}) {
            for (const int firstHint : {-1, 0, 1000}) {
                int segment = firstHint;
                for (const float t : times) {
                    const std::string where = std::string(c.name) + " at t " + std::to_string(t) + " rule " +
                                              std::to_string(static_cast<int>(eop)) + " first hint " +
                                              std::to_string(firstHint);
                    int dataSegment = segment;
                    const auto hinted = c.path.GetDataOnPathData(t, eop, dataSegment);
                    const auto plain = c.path.GetDataOnPathData(t, eop);
                    EXPECT_EQ(hinted.previousIndex, plain.previousIndex) << where;
                    EXPECT_TRUE(SameBits(hinted.percentBetweenIndices, plain.percentBetweenIndices)) << where;
                    const auto pose = c.path.GetPose(t, eop, segment);
                    EXPECT_EQ(segment, plain.previousIndex) << where;
                    EXPECT_TRUE(SameBits(pose.frame.point, c.path.GetPointAtTime(t, eop))) << where;
                    EXPECT_TRUE(SameBits(pose.frame.direction, c.path.GetDirection(t, eop))) << where;
                    EXPECT_TRUE(SameBits(pose.frame.normal, c.path.GetNormal(t, eop))) << where;
                    EXPECT_TRUE(SameBits(pose.frame.right, c.path.GetRight(t, eop))) << where;
                    EXPECT_TRUE(SameBits(pose.rotation, c.path.GetRotation(t, eop))) << where;
                    const auto frame = c.path.GetFrame(t, eop);
                    EXPECT_TRUE(SameBits(frame.direction, pose.frame.direction)) << where;
                }
            }
        }
    }
}

TEST(VertexPath, BadInputIsRefusedWithItsReason) {
    EXPECT_THROW(BezierPath::FromAnchors({{0, 0, 0}}, false), std::invalid_argument);
    EXPECT_THROW(BezierPath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false), std::invalid_argument);
    EXPECT_THROW(VertexPath(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 0}}), std::invalid_argument);
}

} // namespace
