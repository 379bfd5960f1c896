#pragma once
// Indexed triangle meshes of the content's primitives, built once on the CPU and uploaded by
// the renderer. Every mesh is flat-shaded (the fragment shader takes the face normal from screen
// derivatives), so a vertex is a bare position and every face that meets at a corner shares its
// vertex: the vertex shader runs once per corner, not once per triangle corner.
//
// Unit sizes (what scale 1 looks like), chosen to match the colliders' defaults:
//   Box      1 x 1 x 1, centred
//   Sphere   diameter 1, centred
//   Cylinder diameter 1, height 2 along y, centred (the cylinder collider's default)
//   Capsule  diameter 1, height 2 along y including the caps (the capsule collider's default)
//   Cone     base diameter 1 at y = -0.5, apex at y = +0.5
//   Plane    1 x 1 in the xz plane at y = 0, facing up
//   Disc     diameter 1 in the xz plane at y = 0, facing up
// Triangles are wound so that cross(b - a, c - a) points out of the solid.
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Bounds.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace eng::render {

inline constexpr int kPrimitiveMeshCount = 7;

struct Geometry {
    std::vector<glm::vec3> positions; // each corner once
    std::vector<uint32_t> indices;    // three per triangle, into positions

    [[nodiscard]] std::size_t triangleCount() const { return indices.size() / 3; }
    [[nodiscard]] glm::vec3 Corner(std::size_t triangle, int k) const {
        return positions[indices[triangle * 3 + static_cast<std::size_t>(k)]];
    }
};

[[nodiscard]] Geometry BuildPrimitive(PrimitiveMesh mesh);
// The inside of a hole: an open cylinder of diameter 1 from y = 0 down to y = -1 whose walls
// and floor face inwards, so it is seen from above through the opening.
[[nodiscard]] Geometry BuildWell();
// Radius of a sphere about the mesh's origin that holds the whole unit mesh.
[[nodiscard]] float BoundingRadius(PrimitiveMesh mesh);
// The unit mesh's own box (flat for the plane and the disc).
[[nodiscard]] Bounds PrimitiveBounds(PrimitiveMesh mesh);
[[nodiscard]] inline int MeshIndex(PrimitiveMesh mesh) {
    return static_cast<int>(mesh);
}

} // namespace eng::render
