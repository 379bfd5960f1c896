/*
 * Keeps a box as centre and half-sizes, so containment and overlap each come down to one distance
 * comparison per axis.
 */
#pragma once
// An axis-aligned box in world space, as a centre and half-sizes (extents).
#include <glm/glm.hpp>

namespace eng {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    [[nodiscard]] static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    [[nodiscard]] glm::vec3 min() const { return center - extents; }
    [[nodiscard]] glm::vec3 max() const { return center + extents; }
    [[nodiscard]] glm::vec3 size() const { return extents * 2.0f; }
    [[nodiscard]] bool Contains(const glm::vec3& p) const {
        return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
    }
    [[nodiscard]] bool Intersects(const Bounds& other) const {
        // Boxes that merely touch count as intersecting: on one axis, centres 0 and 3 with extents
        // 1 and 2 give 3 <= 3.
        return glm::all(glm::lessThanEqual(glm::abs(other.center - center), extents + other.extents));
    }
};

} // namespace eng
