/*
 * Turns a Bezier curve or a list of points into a polyline and answers queries about places on it.
 * Both constructors fill in points and tangents and then call Finish, which derives lengths,
 * times, normals and segment data from them, so it has to run last. A query maps its time into [0,
 * 1], finds the segment holding it and blends the values at the segment's two ends; distance
 * queries first turn the distance into a time. Queries change no member: the segment hint belongs
 * to the caller.
 */
#include "geometry/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>

namespace Murn::PathCreation {

namespace {
// A vector of length 1e-5 or less becomes exactly zero instead of NaN or noise, and callers test
// for that zero with ==.
glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

// Rounding can put the dot product of two unit vectors just past 1, where acos gives NaN, hence
// the clamp. A zero tangent gives a dot product of 0 and so counts as 90 degrees.
float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

// Stricter than ==, which takes +0 and -0 as equal; a fixed frame has to match the blended one bit
// for bit.
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0;
}

// v * (1 - f) + v * f rounds back to v for every share f from +0 to 1 when each component is
// ±0 or ±1 (checked for every float in that range); for other components it need not.
bool BlendsToItself(const glm::vec3& v) {
    for (int i = 0; i < 3; ++i) {
        const float c = std::abs(v[i]);
        if (c != 0.0f && c != 1.0f) {
            return false;
        }
    }
    return true;
}

// Dense steps per segment: enough that the control-net bound gives steps of 5 cm or less.
int DivisionsOf(const std::array<glm::vec3, 4>& p) {
    // A net 2 m long gives 40 steps; one of 0.5 m would give 10 and is raised to 16. From 1000 m
    // on the count stays at 20000.
    return std::clamp(static_cast<int>(std::ceil(BezierPath::ControlNetLength(p) * 20.0f)), 16, 20000);
}
} // namespace

VertexPath::VertexPath(const BezierPath& bezier, const VertexPathSettings& settings, const glm::vec3& up) {
    isClosedLoop = bezier.isClosed();
    glm::vec3 last = bezier.SegmentPoints(0)[0];
    glm::vec3 lastTangent = SafeNormalize(BezierPath::Derivative(bezier.SegmentPoints(0), 0.0f));
    localPoints.push_back(last);
    localTangents.push_back(lastTangent);
    for (int s = 0; s < bezier.NumSegments(); ++s) {
        const auto p = bezier.SegmentPoints(s);
        const int divisions = DivisionsOf(p);
        glm::vec3 prev = p[0];
        for (int k = 1; k <= divisions; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(divisions);
            const glm::vec3 point = BezierPath::Evaluate(p, t);
            glm::vec3 tangent = SafeNormalize(BezierPath::Derivative(p, t));
            if (tangent == glm::vec3(0.0f)) {
                tangent = SafeNormalize(point - prev); // a control on its anchor
            }
            // Follows every dense step, stored or not, so the fallback direction above spans one
            // step and not the whole gap since the last stored point.
            prev = point;
            const float dst = glm::length(point - last);
            const bool anchor = k == divisions;
            const bool turned = dst >= settings.minVertexDistance &&
                                AngleDegrees(lastTangent, tangent) > settings.maxAngleError;
            // Distances are measured straight from the last stored point. An anchor is stored
            // whatever the angle and the minimum distance say, but a point within 1e-6 of the last
            // one never is, as it would make a segment without length. With the default settings a
            // straight stretch stores only its anchor.
            if (dst > 1e-6f && (anchor || turned || dst >= settings.maxVertexDistance)) {
                localPoints.push_back(point);
                localTangents.push_back(tangent);
                last = point;
                lastTangent = tangent;
            }
        }
    }
    // Happens when no step gets further than 1e-6 from the start. Finish and the look-ups need at
    // least one segment.
    if (localPoints.size() < 2) {
        throw std::invalid_argument("the Bezier path has no length");
    }
    // The first tangent was taken before there was a second point to fall back on. It is zero when
    // the first control lies on its anchor.
    if (localTangents.front() == glm::vec3(0.0f)) {
        localTangents.front() = SafeNormalize(localPoints[1] - localPoints[0]);
    }
    Finish(up);
}

VertexPath::VertexPath(const std::vector<glm::vec3>& points, bool closed, const glm::vec3& up) {
    isClosedLoop = closed;
    localPoints = points;
    if (closed && !points.empty()) {
        // The repeated point makes the closing segment. A closed list that already ends on its
        // start, or holds a single point, therefore fails the equal-neighbours test below.
        localPoints.push_back(points.front());
    }
    if (localPoints.size() < 2) {
        throw std::invalid_argument("a vertex path needs at least two points, found " +
                                    std::to_string(localPoints.size()));
    }
    const std::size_t n = localPoints.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 < n && glm::length(localPoints[i + 1] - localPoints[i]) <= 1e-6f) {
            throw std::invalid_argument("vertex path points " + std::to_string(i) + " and " +
                                        std::to_string(i + 1) + " are equal");
        }
        // The tangent runs from the point before to the point after: for (0,0,0), (0,0,1), (1,0,1)
        // the middle one is (0.71, 0, 0.71). An open end uses itself for the missing neighbour. On
        // a closed path the last point repeats the first, so the neighbours across the seam are n
        // - 2 and 1, and both ends get the same tangent.
        const glm::vec3 before = i > 0 ? localPoints[i - 1] : (closed ? localPoints[n - 2] : localPoints[i]);
        const glm::vec3 after = i + 1 < n ? localPoints[i + 1] : (closed ? localPoints[1] : localPoints[i]);
        localTangents.push_back(SafeNormalize(after - before));
    }
    Finish(up);
}

void VertexPath::Finish(const glm::vec3& up) {
    const std::size_t n = localPoints.size();
    cumulativeLengthAtEachVertex.assign(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        cumulativeLengthAtEachVertex[i] =
            cumulativeLengthAtEachVertex[i - 1] + glm::length(localPoints[i] - localPoints[i - 1]);
    }
    length = cumulativeLengthAtEachVertex.back();
    times.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        times[i] = length > 0.0f ? cumulativeLengthAtEachVertex[i] / length : 0.0f;
    }
    times.back() = 1.0f;
    localNormals.resize(n);
    // Serves a path that starts out parallel to up: a tangent of (0, 1, 0) then gets the normal
    // (0, 0, -1).
    glm::vec3 lastRight(1, 0, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // The order of the factors sets the handedness, and swapping them would flip the frame.
        // With up (0, 1, 0), a climbing tangent (0, 0.6, 0.8) gives the right (1, 0, 0) and the
        // normal (0, 0.8, -0.6).
        glm::vec3 right = SafeNormalize(glm::cross(up, localTangents[i]));
        if (right == glm::vec3(0.0f)) {
            right = lastRight; // running along the up: keep the last frame's side
        }
        lastRight = right;
        localNormals[i] = SafeNormalize(glm::cross(localTangents[i], right));
    }
    _segments.resize(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Segment& s = _segments[i];
        s.span = times[i + 1] - times[i];
        s.fixedFrame = SameBits(localTangents[i], localTangents[i + 1]) &&
                       SameBits(localNormals[i], localNormals[i + 1]) && BlendsToItself(localTangents[i]) &&
                       BlendsToItself(localNormals[i]);
        if (s.fixedFrame) {
            // These steps must stay the same as those in FrameOn and GetPose for a blended frame,
            // or the shortcut would give different bits.
            s.direction = SafeNormalize(localTangents[i]);
            s.normal = SafeNormalize(localNormals[i]);
            s.right = SafeNormalize(glm::cross(s.normal, s.direction));
            s.rotation = glm::quatLookAtLH(s.direction, s.normal);
        }
    }
}

float VertexPath::ApplyEndOfPath(float t, EndOfPathInstruction eop) {
    switch (eop) {
    case EndOfPathInstruction::Loop:
        // 1.25 becomes 0.25 and -0.25 becomes 0.75, while 2 lands on the start, not the end.
        if (t < 0.0f || t > 1.0f) {
            t -= std::floor(t);
        }
        return t;
    case EndOfPathInstruction::Reverse: {
        // One trip there and back takes 2, and abs mirrors times before the start: 1.25 and -1.25
        // both give 0.75, 2.5 gives 0.5.
        float m = std::fmod(std::abs(t), 2.0f);
        return m > 1.0f ? 2.0f - m : m;
    }
    case EndOfPathInstruction::Stop:
        break;
    }
    return std::clamp(t, 0.0f, 1.0f);
}

inline int VertexPath::SegmentAt(float t, int hint) const {
    // The segment whose start is not after t and whose end is after it, the first and the last
    // segment taking what lies beyond them: the last point whose time is not after t, so that
    // prev < next always.
    const int last = NumPoints() - 2;
    const auto holds = [&](int s) {
        return (s == 0 || times[static_cast<std::size_t>(s)] <= t) &&
               (s == last || t < times[static_cast<std::size_t>(s) + 1]);
    };
    // A hint out of range is skipped and a stale one fails the test, so either costs only the
    // search. Trying the next segment covers a follower that has just passed a point.
    if (hint >= 0 && hint <= last) {
        if (holds(hint)) {
            return hint;
        }
        if (hint < last && holds(hint + 1)) {
            return hint + 1;
        }
    }
    // Finds the first time after t; the point before it starts the segment. With times 0, 0.4, 1,
    // a t of 0.4 gives segment 1, and a t of 1 gives index 2, clamped to 1.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    return std::clamp(static_cast<int>(it - times.begin()) - 1, 0, last);
}

TimeOnPathData VertexPath::GetDataOnPathData(float t, EndOfPathInstruction eop) const {
    int segment = -1;
    return GetDataOnPathData(t, eop, segment);
}

inline TimeOnPathData VertexPath::DataAt(float t, EndOfPathInstruction eop, int& segment) const {
    t = ApplyEndOfPath(t, eop);
    const int prev = SegmentAt(t, segment);
    segment = prev;
    const float span = _segments[static_cast<std::size_t>(prev)].span;
    // Two close points on a long path can round to the same time; the share is then 0, the
    // segment's start, instead of a division by zero.
    const float pct = span > 0.0f ? (t - times[static_cast<std::size_t>(prev)]) / span : 0.0f;
    return {prev, prev + 1, std::clamp(pct, 0.0f, 1.0f)};
}

TimeOnPathData VertexPath::GetDataOnPathData(float t, EndOfPathInstruction eop, int& segment) const {
    return DataAt(t, eop, segment);
}

glm::vec3 VertexPath::GetPointAtTime(float t, EndOfPathInstruction eop) const {
    const TimeOnPathData d = GetDataOnPathData(t, eop);
    return glm::mix(localPoints[static_cast<std::size_t>(d.previousIndex)],
                    localPoints[static_cast<std::size_t>(d.nextIndex)], d.percentBetweenIndices);
}

glm::vec3 VertexPath::GetDirection(float t, EndOfPathInstruction eop) const {
    const TimeOnPathData d = GetDataOnPathData(t, eop);
    // A blend of two unit vectors is shorter than 1: halfway between (1,0,0) and (0,0,1) its
    // length is 0.71. Opposite tangents cancel out halfway and give the zero vector.
    return SafeNormalize(glm::mix(localTangents[static_cast<std::size_t>(d.previousIndex)],
                                  localTangents[static_cast<std::size_t>(d.nextIndex)],
                                  d.percentBetweenIndices));
}

glm::vec3 VertexPath::GetNormal(float t, EndOfPathInstruction eop) const {
    const TimeOnPathData d = GetDataOnPathData(t, eop);
    return SafeNormalize(glm::mix(localNormals[static_cast<std::size_t>(d.previousIndex)],
                                  localNormals[static_cast<std::size_t>(d.nextIndex)],
                                  d.percentBetweenIndices));
}

glm::vec3 VertexPath::GetRight(float t, EndOfPathInstruction eop) const {
    return SafeNormalize(glm::cross(GetNormal(t, eop), GetDirection(t, eop)));
}

inline bool VertexPath::FrameOn(const TimeOnPathData& d, PathFrame& frame) const {
    const auto a = static_cast<std::size_t>(d.previousIndex);
    const auto b = static_cast<std::size_t>(d.nextIndex);
    const float f = d.percentBetweenIndices;
    frame.point = glm::mix(localPoints[a], localPoints[b], f);
    const Segment& s = _segments[a];
    // A share of -0 (a time of -0 at the start) would blend a -0 component into +0.
    if (s.fixedFrame && !std::signbit(f) && f <= 1.0f) {
        frame.direction = s.direction;
        frame.normal = s.normal;
        frame.right = s.right;
        return true;
    }
    frame.direction = SafeNormalize(glm::mix(localTangents[a], localTangents[b], f));
    frame.normal = SafeNormalize(glm::mix(localNormals[a], localNormals[b], f));
    // Made from the blended pair and not blended itself, so it is square to both even where those
    // two are not quite square to each other.
    frame.right = SafeNormalize(glm::cross(frame.normal, frame.direction));
    return false;
}

PathFrame VertexPath::GetFrame(float t, EndOfPathInstruction eop) const {
    PathFrame frame;
    FrameOn(GetDataOnPathData(t, eop), frame);
    return frame;
}

PathPose VertexPath::GetPose(float t, EndOfPathInstruction eop, int& segment) const {
    const TimeOnPathData d = DataAt(t, eop, segment);
    PathPose pose;
    // FrameOn has to run first, as it fills the frame the second branch reads; the condition of ?:
    // is complete before either branch starts.
    pose.rotation = FrameOn(d, pose.frame) ? _segments[static_cast<std::size_t>(d.previousIndex)].rotation
                                           : glm::quatLookAtLH(pose.frame.direction, pose.frame.normal);
    return pose;
}

// The end rule applies after the division: on a 10 m path with Loop, distance 12 is time 1.2 and
// answers as distance 2.
PathFrame VertexPath::GetFrameAtDistance(float d, EndOfPathInstruction eop) const {
    return GetFrame(TimeOf(d), eop);
}

glm::quat VertexPath::GetRotation(float t, EndOfPathInstruction eop) const {
    return glm::quatLookAtLH(GetDirection(t, eop), GetNormal(t, eop));
}

glm::vec3 VertexPath::GetPointAtDistance(float d, EndOfPathInstruction eop) const {
    return GetPointAtTime(TimeOf(d), eop);
}
glm::vec3 VertexPath::GetDirectionAtDistance(float d, EndOfPathInstruction eop) const {
    return GetDirection(TimeOf(d), eop);
}
glm::vec3 VertexPath::GetNormalAtDistance(float d, EndOfPathInstruction eop) const {
    return GetNormal(TimeOf(d), eop);
}
glm::vec3 VertexPath::GetRightAtDistance(float d, EndOfPathInstruction eop) const {
    return GetRight(TimeOf(d), eop);
}
glm::quat VertexPath::GetRotationAtDistance(float d, EndOfPathInstruction eop) const {
    return GetRotation(TimeOf(d), eop);
}

float VertexPath::GetClosestDistanceAlongPath(const glm::vec3& point) const {
    float best = std::numeric_limits<float>::infinity();
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i + 1 < localPoints.size(); ++i) {
        const glm::vec3 a = localPoints[i];
        const glm::vec3 ab = localPoints[i + 1] - a;
        const float lenSq = glm::dot(ab, ab);
        // The share at which the point projects onto the segment, held to its ends. For a segment
        // from (0,0,0) to (0,0,4) and the point (3,0,1) it is 4 / 16 = 0.25, which adds 1 to the
        // distance at the segment's start.
        const float s = lenSq > 0.0f ? std::clamp(glm::dot(point - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 closest = a + ab * s;
        const float distSq = glm::dot(point - closest, point - closest);
        // On an exact tie the earlier segment wins, so a place where the path crosses itself
        // answers with the smaller distance.
        if (distSq < best) {
            best = distSq;
            bestDistance = cumulativeLengthAtEachVertex[i] + s * std::sqrt(lenSq);
        }
    }
    return bestDistance;
}

float VertexPath::GetClosestTimeOnPath(const glm::vec3& point) const {
    return TimeOf(GetClosestDistanceAlongPath(point));
}

glm::vec3 VertexPath::GetClosestPointOnPath(const glm::vec3& point) const {
    // Stop holds a distance that rounding pushed just past the length at the end, where Loop would
    // wrap it to the start.
    return GetPointAtDistance(GetClosestDistanceAlongPath(point), EndOfPathInstruction::Stop);
}

} // namespace Murn::PathCreation
