#include "engine/graphics/ViewVolume.h"

#include <glm/geometric.hpp>

namespace eng {

Bounds WorldBox(const Bounds& local, const glm::mat4& model) {
    const glm::vec3 center(model * glm::vec4(local.center, 1.0f));
    const glm::vec3 e = local.extents;
    // Each world axis reaches as far as the three model axes, turned, reach along it.
    const glm::vec3 extents = glm::abs(glm::vec3(model[0])) * e.x + glm::abs(glm::vec3(model[1])) * e.y +
                              glm::abs(glm::vec3(model[2])) * e.z;
    return {center, extents};
}

ViewVolume::ViewVolume(const glm::mat4& m) {
    // The clip volume's planes read off the matrix rows: -w <= x, y, z <= w.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    _planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool ViewVolume::MaySee(const Bounds& box) const {
    for (const glm::vec4& p : _planes) {
        const glm::vec3 n(p);
        // The box's corner farthest along the plane's inward normal.
        const float reach = glm::dot(glm::abs(n), box.extents);
        if (glm::dot(n, box.center) + p.w + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace eng
