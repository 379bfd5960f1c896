/*
 * Turns anchor points into a list of cubic control points and evaluates single segments of it.
 * FromAnchors computes two controls per anchor and hands the finished list to the constructor,
 * which checks its count. SegmentPoints relies on that count, since a segment starts at three
 * times its index, and the static functions work on four points of the kind it returns.
 */
#include "geometry/BezierPath.h"

#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>

namespace Murn::PathCreation {

namespace {
// A vector no longer than 1e-5 becomes exactly zero, which FromAnchors tests for to find a cusp.
glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}
} // namespace

BezierPath::BezierPath(std::vector<glm::vec3> points, bool closed)
    : _points(std::move(points)), _closed(closed) {
    // Counted from the member, as the parameter has been moved from. Three anchors make 7 points
    // when open and 9 when closed.
    const std::size_t n = _points.size();
    const bool fits = closed ? (n >= 6 && n % 3 == 0) : (n >= 4 && n % 3 == 1);
    if (!fits) {
        throw std::invalid_argument("a " + std::string(closed ? "closed" : "open") + " Bezier path needs " +
                                    (closed ? "3n (n >= 2)" : "3n + 1 (n >= 1)") + " points, found " +
                                    std::to_string(n));
    }
}

BezierPath BezierPath::FromAnchors(const std::vector<glm::vec3>& anchors, bool closed, float controlLength) {
    const std::size_t n = anchors.size();
    if (n < 2) {
        throw std::invalid_argument("a path needs at least two anchor points, found " + std::to_string(n));
    }
    // Controls of each anchor: [0] towards the previous anchor, [1] towards the next.
    std::vector<std::array<glm::vec3, 2>> controls(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 a = anchors[i];
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        const glm::vec3 prev = anchors[(i + n - 1) % n];
        const glm::vec3 next = anchors[(i + 1) % n];
        glm::vec3 dir(0.0f);
        float prevDist = 0.0f, nextDist = 0.0f;
        if (hasPrev) {
            dir += SafeNormalize(prev - a);
            prevDist = glm::length(prev - a);
        }
        if (hasNext) {
            dir -= SafeNormalize(next - a);
            nextDist = glm::length(next - a);
        }
        // The unit vector to the previous anchor minus the one to the next gives the tangent,
        // pointing backwards. Both controls then lie on one line through the anchor, which keeps
        // the curve smooth there.
        dir = SafeNormalize(dir);
        if (dir == glm::vec3(0.0f)) {
            // Both neighbours in the same direction: a cusp, aimed straight at them.
            dir = SafeNormalize(prev - a);
        }
        controls[i] = {a + dir * prevDist * controlLength, a - dir * nextDist * controlLength};
    }
    if (!closed) {
        // The free ends aim half way at the neighbour's control, so a two-anchor path is straight.
        controls[0][1] = anchors[0] + (controls[1][0] - anchors[0]) * 0.5f;
        // With two anchors this uses the start control just set. For anchors at 0 and 10 and a
        // control length of 0.3, the controls first sit at 3 and 7, then become 3.5 and 6.75.
        controls[n - 1][0] = anchors[n - 1] + (controls[n - 2][1] - anchors[n - 1]) * 0.5f;
    }
    std::vector<glm::vec3> points;
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back(anchors[i]);
        if (closed || i + 1 < n) {
            points.push_back(controls[i][1]);
            points.push_back(controls[(i + 1) % n][0]);
        }
    }
    return BezierPath(std::move(points), closed);
}

int BezierPath::NumSegments() const {
    return static_cast<int>(_points.size() / 3);
}

int BezierPath::NumAnchors() const {
    return _closed ? NumSegments() : NumSegments() + 1;
}

std::array<glm::vec3, 4> BezierPath::SegmentPoints(int segment) const {
    const std::size_t base = static_cast<std::size_t>(segment) * 3;
    const std::size_t n = _points.size();
    // `segment` must lie in 0 to NumSegments() - 1. The wrap serves a closed path's last segment:
    // with 9 points, segment 2 starts at 6 and ends at 9 % 9 = 0, the first anchor.
    return {_points[base], _points[base + 1], _points[base + 2], _points[(base + 3) % n]};
}

glm::vec3 BezierPath::Evaluate(const std::array<glm::vec3, 4>& p, float t) {
    const float u = 1.0f - t;
    return u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
}

// The change per unit of t, not per unit of length: at t = 0 it is 3 * (p[1] - p[0]), so it
// vanishes there when the control coincides with its anchor.
glm::vec3 BezierPath::Derivative(const std::array<glm::vec3, 4>& p, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * (p[1] - p[0]) + 6.0f * u * t * (p[2] - p[1]) + 3.0f * t * t * (p[3] - p[2]);
}

float BezierPath::ControlNetLength(const std::array<glm::vec3, 4>& p) {
    return glm::length(p[1] - p[0]) + glm::length(p[2] - p[1]) + glm::length(p[3] - p[2]);
}

} // namespace Murn::PathCreation
