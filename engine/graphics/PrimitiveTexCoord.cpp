/*
 * Maps a point on a unit mesh to texture coordinates, choosing the projection by shape and
 * clamping the result to 0..1.
 */
#include "engine/graphics/PrimitiveTexCoord.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

float Longitude(glm::vec3 p) {
    // atan2 spans -pi to pi, so +x gives 0.5, +z gives 0.75, and the seam lies on -x.
    return std::atan2(p.z, p.x) / glm::two_pi<float>() + 0.5f;
}

glm::vec2 Clamp01(glm::vec2 uv) {
    return glm::clamp(uv, glm::vec2(0.0f), glm::vec2(1.0f));
}

} // namespace

glm::vec2 PrimitiveTextureCoord(PrimitiveMesh mesh, glm::vec3 p) {
    switch (mesh) {
    case PrimitiveMesh::Plane:
    case PrimitiveMesh::Disc:
        return Clamp01({p.x + 0.5f, p.z + 0.5f});
    case PrimitiveMesh::Box: {
        const glm::vec3 a = glm::abs(p);
        // The largest component tells which face the point is on; ties on edges go to x, then y.
        if (a.x >= a.y && a.x >= a.z) {
            return Clamp01({p.z + 0.5f, p.y + 0.5f});
        }
        if (a.y >= a.z) {
            return Clamp01({p.x + 0.5f, p.z + 0.5f});
        }
        return Clamp01({p.x + 0.5f, p.y + 0.5f});
    }
    case PrimitiveMesh::Sphere: {
        const float length = glm::length(p);
        // A point at the centre has no direction, so it is treated as lying on the equator.
        const float y = length > 1e-6f ? p.y / length : 0.0f;
        return Clamp01({Longitude(p), std::asin(glm::clamp(y, -1.0f, 1.0f)) / glm::pi<float>() + 0.5f});
    }
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Capsule:
        return Clamp01({Longitude(p), (p.y + 1.0f) * 0.5f});
    case PrimitiveMesh::Cone:
        return Clamp01({Longitude(p), p.y + 0.5f});
    }
    return glm::vec2(0.0f);
}

} // namespace eng
