#pragma once
// A Bezier path sampled into a polyline: points close enough together that straight pieces
// between them follow the curve, each with its unit direction (tangent) and a frame of normal
// (up) and right vectors, and the length along the path at each point. Every query answers in
// the path's own space and takes a distance or a time (a fraction of the length) along it,
// with a rule for values beyond the ends. A closed path repeats its first point at the end.
// What each segment (the piece between two points) always answers is worked out once, when the
// path is made: objects following it ask every physics step.
#include "geometry/BezierPath.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

namespace Murn::PathCreation {

enum class EndOfPathInstruction { Loop = 0, Reverse = 1, Stop = 2 };

// Where a time falls on the polyline: between two points, and how far between them.
struct TimeOnPathData {
    int previousIndex = 0;
    int nextIndex = 0;
    float percentBetweenIndices = 0.0f;
};

// Everything the path says about one place on it.
struct PathFrame {
    glm::vec3 point{0.0f};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 normal{0, 1, 0};
    glm::vec3 right{1, 0, 0};
};

// A place on the path and the rotation that looks along it with the normal as up.
struct PathPose {
    PathFrame frame;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct VertexPathSettings {
    // A new point is placed once the curve has turned this many degrees since the last one.
    float maxAngleError = 1.0f;
    // Points are never closer than this, except at anchors.
    float minVertexDistance = 0.0f;
    // Points are never further apart than this.
    float maxVertexDistance = std::numeric_limits<float>::infinity();
};

class VertexPath {
public:
    // Samples `bezier`; `up` is the world's up in path space, from which each point's right and
    // normal vectors are made (the normal is the up bent to stay square to the direction).
    explicit VertexPath(const BezierPath& bezier, const VertexPathSettings& settings = {},
                        const glm::vec3& up = {0, 1, 0});
    // A polyline as it is (at least two points, no two equal in a row; throws
    // std::invalid_argument otherwise).
    explicit VertexPath(const std::vector<glm::vec3>& points, bool closed = false,
                        const glm::vec3& up = {0, 1, 0});

    float length = 0.0f;
    bool isClosedLoop = false;
    std::vector<glm::vec3> localPoints;
    std::vector<glm::vec3> localTangents;
    std::vector<glm::vec3> localNormals;
    std::vector<float> cumulativeLengthAtEachVertex;
    std::vector<float> times; // cumulative length over total length

    [[nodiscard]] int NumPoints() const { return static_cast<int>(localPoints.size()); }

    // `t` mapped into [0, 1] by the rule: Loop wraps (1 itself stays the end), Reverse bounces
    // back and forth, Stop clamps.
    [[nodiscard]] static float ApplyEndOfPath(float t, EndOfPathInstruction eop);
    [[nodiscard]] TimeOnPathData
    GetDataOnPathData(float t, EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    // The same, looking first at the segment `segment` and the one after it (a point moving along
    // the path is mostly still there), then searching; `segment` is set to the answer's. Any
    // value is a safe hint: -1 when there is none.
    [[nodiscard]] TimeOnPathData GetDataOnPathData(float t, EndOfPathInstruction eop, int& segment) const;

    [[nodiscard]] glm::vec3 GetPointAtTime(float t,
                                           EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    [[nodiscard]] glm::vec3 GetDirection(float t,
                                         EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    [[nodiscard]] glm::vec3 GetNormal(float t, EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    [[nodiscard]] glm::vec3 GetRight(float t, EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    // Point, direction, normal and right at once, from one look-up of the place.
    [[nodiscard]] PathFrame GetFrame(float t, EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    // GetFrame and GetRotation at once (the same values, bit for bit), from a segment hint as
    // GetDataOnPathData takes it.
    [[nodiscard]] PathPose GetPose(float t, EndOfPathInstruction eop, int& segment) const;
    [[nodiscard]] PathFrame GetFrameAtDistance(float d,
                                               EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    // Looking along the direction with the normal as up.
    [[nodiscard]] glm::quat GetRotation(float t, EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;

    [[nodiscard]] glm::vec3 GetPointAtDistance(float d,
                                               EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    [[nodiscard]] glm::vec3
    GetDirectionAtDistance(float d, EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    [[nodiscard]] glm::vec3 GetNormalAtDistance(float d,
                                                EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    [[nodiscard]] glm::vec3 GetRightAtDistance(float d,
                                               EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;
    [[nodiscard]] glm::quat
    GetRotationAtDistance(float d, EndOfPathInstruction eop = EndOfPathInstruction::Loop) const;

    // The distance along the path of the path's point nearest to `point`.
    [[nodiscard]] float GetClosestDistanceAlongPath(const glm::vec3& point) const;
    [[nodiscard]] float GetClosestTimeOnPath(const glm::vec3& point) const;
    [[nodiscard]] glm::vec3 GetClosestPointOnPath(const glm::vec3& point) const;

private:
    // What a segment answers wherever on it the place is. A segment whose two ends share a
    // direction and a normal made only of 0 and ±1 (a road along an axis) has one frame all
    // along: blending a vector with itself gives it back exactly for such components, so these
    // are the values the blend would give, bit for bit. Others blend per call.
    struct Segment {
        float span = 0.0f; // time from its start to its end
        bool fixedFrame = false;
        glm::vec3 direction{0, 0, 1};
        glm::vec3 normal{0, 1, 0};
        glm::vec3 right{1, 0, 0};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void Finish(const glm::vec3& up);
    [[nodiscard]] int SegmentAt(float t, int hint) const;
    [[nodiscard]] TimeOnPathData DataAt(float t, EndOfPathInstruction eop, int& segment) const;
    // The frame at `d`; true when it is its segment's fixed frame.
    bool FrameOn(const TimeOnPathData& d, PathFrame& frame) const;
    [[nodiscard]] float TimeOf(float d) const { return length > 0.0f ? d / length : 0.0f; }

    std::vector<Segment> _segments;
};

} // namespace Murn::PathCreation
