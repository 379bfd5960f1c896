/*
 * Maps a world point to a texture coordinate by bringing it into the collider's local space,
 * normalising it by the collider's sizes where needed and passing it to the matching primitive
 * mesh's mapping.
 */
#include "engine/physics/ColliderTexCoord.h"

#include "engine/Transform.h"
#include "engine/graphics/PrimitiveTexCoord.h"
#include "engine/physics/Collider.h"

#include <cmath>

namespace eng {

namespace {

// A collider may have a zero size, and the point then counts as central on that axis.
float SafeDivide(float value, float by) {
    return std::abs(by) < 1e-9f ? 0.0f : value / by;
}

} // namespace

std::optional<glm::vec2> ColliderTextureCoord(const Collider& collider, glm::vec3 worldPoint) {
    // In the collider's unscaled-shape space: its object's local space, from its centre.
    const glm::vec3 p = collider.transform().InverseTransformPoint(worldPoint) - collider.center();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const glm::vec3 s = box->size();
        return PrimitiveTextureCoord(PrimitiveMesh::Box,
                                     {SafeDivide(p.x, s.x), SafeDivide(p.y, s.y), SafeDivide(p.z, s.z)});
    }
    if (dynamic_cast<const SphereCollider*>(&collider)) {
        return PrimitiveTextureCoord(PrimitiveMesh::Sphere, p);
    }
    if (const auto* axial = dynamic_cast<const AxialCollider*>(&collider)) {
        // Turn the collider's axis onto y; the unit meshes are 2 high.
        const int axis = axial->direction();
        // Swapping two components puts the collider's axis on y: for direction 0, (5, 1, 2)
        // becomes (1, 5, 2).
        const glm::vec3 q = axis == 0 ? glm::vec3(p.y, p.x, p.z) : axis == 2 ? glm::vec3(p.x, p.z, p.y) : p;
        // With height 4, a point 2 above the centre lands at y = 1, the top of the unit mesh.
        const glm::vec3 unit(q.x, SafeDivide(q.y * 2.0f, axial->height()), q.z);
        const bool capsule = dynamic_cast<const CapsuleCollider*>(&collider) != nullptr;
        return PrimitiveTextureCoord(capsule ? PrimitiveMesh::Capsule : PrimitiveMesh::Cylinder, unit);
    }
    return std::nullopt;
}

} // namespace eng
