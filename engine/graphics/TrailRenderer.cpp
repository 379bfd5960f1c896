/*
 * Keeps trail points in a queue ordered by time and derives the strip's width.
 */
#include "engine/graphics/TrailRenderer.h"

namespace eng {

void TrailRenderer::AddPoint(const glm::vec3& position, double now) {
    _points.push_front({position, now});
    // With time 0.3 and now 10.0, a point from 9.6 goes and one from 9.8 stays.
    while (!_points.empty() && now - _points.back().time > static_cast<double>(time)) {
        _points.pop_back();
    }
}

float TrailRenderer::WidthAt(float along) const {
    if (!widthCurve.Keys().empty()) {
        return widthCurve.Evaluate(along);
    }
    return startWidth + (endWidth - startWidth) * along;
}

} // namespace eng
