#pragma once
// A chain of cubic Bezier segments: the curve that level paths (roads, walks, car routes) are
// drawn with. Points are stored as anchor, control, control, anchor, ...; a closed path has two
// more controls that lead from the last anchor back to the first. Paths are usually made from
// anchors alone, with controls placed so that the curve passes smoothly through them.
#include <array>
#include <glm/vec3.hpp>
#include <vector>

namespace Murn::PathCreation {

class BezierPath {
public:
    // Fraction of the distance to a neighbouring anchor at which automatic controls sit.
    static constexpr float kDefaultControlLength = 0.3f;

    // Explicit points: 3n + 1 for an open path of n segments, 3n for a closed one. Throws
    // std::invalid_argument when the count fits neither or there are fewer than two anchors.
    BezierPath(std::vector<glm::vec3> points, bool closed);
    // A smooth curve through `anchors` (at least two; throws std::invalid_argument otherwise).
    [[nodiscard]] static BezierPath FromAnchors(const std::vector<glm::vec3>& anchors, bool closed,
                                                float controlLength = kDefaultControlLength);

    [[nodiscard]] bool isClosed() const { return _closed; }
    [[nodiscard]] const std::vector<glm::vec3>& points() const { return _points; }
    [[nodiscard]] int NumSegments() const;
    [[nodiscard]] int NumAnchors() const;
    // Anchor, control, control, anchor of one segment.
    [[nodiscard]] std::array<glm::vec3, 4> SegmentPoints(int segment) const;

    [[nodiscard]] static glm::vec3 Evaluate(const std::array<glm::vec3, 4>& p, float t);
    [[nodiscard]] static glm::vec3 Derivative(const std::array<glm::vec3, 4>& p, float t);
    // Length of the control polygon: an upper bound of the segment's length.
    [[nodiscard]] static float ControlNetLength(const std::array<glm::vec3, 4>& p);

private:
    std::vector<glm::vec3> _points;
    bool _closed = false;
};

} // namespace Murn::PathCreation
