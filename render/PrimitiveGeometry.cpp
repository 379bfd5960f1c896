/*
 * Generates the unit meshes as indexed triangles. Each shape function feeds loose triangles to a
 * Builder, which drops the degenerate ones, turns the rest to face the right way and merges
 * corners that coincide. The shapes therefore need not care about winding or indices, only about
 * giving a correct outward direction. Round shapes take their points from Ring, so neighbouring
 * parts land on the same corners and close without gaps.
 */
#include "render/PrimitiveGeometry.h"

#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>

namespace eng::render {

namespace {

// Low-poly on purpose: the look is faceted and llvmpipe pays for every triangle.
constexpr int kRoundSegments = 16;
// Shared by Disc and BuildWell, so the well's rim has exactly the corners of the disc that marks
// its opening.
constexpr int kDiscSegments = 24;
constexpr int kSphereStacks = 8;
// Half of kSphereStacks, because a cap spans half the polar angle: both step by pi / 8.
constexpr int kCapStacks = 4;

// Collects one mesh. Take moves the geometry out while the corner index stays behind, so a Builder
// is finished after it.
class Builder {
public:
    // Adds a triangle turned so that its normal points along `outward`.
    void Add(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
        // The length of n is twice the triangle's area. The test uses a small threshold rather
        // than zero because sin(pi) in float is not quite 0, which leaves slivers at a sphere's
        // lower pole.
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-14f) {
            return; // poles of spheres collapse quads into lines
        }
        // Swapping two corners reverses the normal, so callers may pass corners in either order.
        if (glm::dot(n, outward) < 0.0f) {
            std::swap(b, c);
        }
        for (const glm::vec3& p : {a, b, c}) {
            _g.indices.push_back(IndexOf(p));
        }
    }
    // Triangle of a convex solid centred on `centre`.
    void AddConvex(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 centre = glm::vec3(0.0f)) {
        // The direction from the centre to the triangle's centroid stands in for outward. That
        // holds only when the centre lies inside the solid and off the triangle's plane.
        Add(a, b, c, (a + b + c) / 3.0f - centre);
    }
    // Corners must go round the face in order, since the quad is split along a-c. The centre is
    // the origin, so this suits only solids that enclose it.
    void AddQuadConvex(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        AddConvex(a, b, c);
        AddConvex(a, c, d);
    }
    Geometry Take() { return std::move(_g); }

private:
    // Corners where faces meet come from different sums (a cap's rim, the side's edge) and may
    // differ in the last bits: they are one vertex when they agree to a hundredth of a millimetre.
    uint32_t IndexOf(const glm::vec3& p) {
        // Positions become whole steps of 0.00001: 0.49999998 and 0.5 both give 50000, and a tiny
        // negative x gives the same 0 as a tiny positive one.
        const glm::vec3 q = glm::round(p * 1e5f);
        const std::array<long, 3> key{std::lround(q.x), std::lround(q.y), std::lround(q.z)};
        // The size before the push is the index the new corner will get. For a known corner the
        // first position stays and the new one is dropped.
        const auto [it, added] = _index.try_emplace(key, static_cast<uint32_t>(_g.positions.size()));
        if (added) {
            _g.positions.push_back(p);
        }
        return it->second;
    }
    Geometry _g;
    std::map<std::array<long, 3>, uint32_t> _index;
};

// Point i of a circle about the y axis, from +x towards +z: with 16 segments, i = 4 is a quarter
// turn, (0, y, radius).
glm::vec3 Ring(int i, int segments, float radius, float y) {
    // Once round is the first point again, exactly, so the seam shares its vertices.
    const float a = glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

Geometry Box() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            // The two axes that span the face: for axis 2 they are 0 and 1. The 24 face corners
            // merge into 8 vertices.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 corner[4];
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int k = 0; k < 4; ++k) {
                corner[k][axis] = side;
                corner[k][u] = us[k];
                corner[k][v] = vs[k];
            }
            b.AddQuadConvex(corner[0], corner[1], corner[2], corner[3]);
        }
    }
    return b.Take();
}

Geometry Plane() {
    Builder b;
    const glm::vec3 up(0, 1, 0);
    // Up is given outright because the plane passes through the origin: a centroid direction would
    // lie in the plane, at right angles to the normal, and could not tell the two sides apart.
    b.Add({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, up);
    b.Add({-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, up);
    return b.Take();
}

Geometry Disc() {
    Builder b;
    for (int i = 0; i < kDiscSegments; ++i) {
        b.Add({0, 0, 0}, Ring(i, kDiscSegments, 0.5f, 0), Ring(i + 1, kDiscSegments, 0.5f, 0), {0, 1, 0});
    }
    return b.Take();
}

Geometry Cylinder() {
    Builder b;
    for (int i = 0; i < kRoundSegments; ++i) {
        const glm::vec3 lo0 = Ring(i, kRoundSegments, 0.5f, -1), lo1 = Ring(i + 1, kRoundSegments, 0.5f, -1);
        const glm::vec3 hi0 = Ring(i, kRoundSegments, 0.5f, 1), hi1 = Ring(i + 1, kRoundSegments, 0.5f, 1);
        // Each segment adds two side triangles and one for each cap, 64 in all. The caps reuse the
        // side's rim corners, leaving 34 vertices with the two centres.
        b.AddQuadConvex(lo0, lo1, hi1, hi0);
        b.AddConvex({0, 1, 0}, hi0, hi1);
        b.AddConvex({0, -1, 0}, lo0, lo1);
    }
    return b.Take();
}

Geometry Cone() {
    Builder b;
    const glm::vec3 apex(0, 0.5f, 0), base(0, -0.5f, 0);
    for (int i = 0; i < kRoundSegments; ++i) {
        const glm::vec3 r0 = Ring(i, kRoundSegments, 0.5f, -0.5f),
                        r1 = Ring(i + 1, kRoundSegments, 0.5f, -0.5f);
        b.AddConvex(apex, r0, r1);
        b.AddConvex(base, r0, r1);
    }
    return b.Take();
}

// A sphere of radius 0.5 cut into stacks between polar angles [from, to] (0 = top), shifted
// by `lift`; the capsule uses two halves of it.
void SphereBand(Builder& b, int stacks, float from, float to, float lift, glm::vec3 centre) {
    for (int s = 0; s < stacks; ++s) {
        const float t0 = from + (to - from) * static_cast<float>(s) / static_cast<float>(stacks);
        const float t1 = from + (to - from) * static_cast<float>(s + 1) / static_cast<float>(stacks);
        const float y0 = 0.5f * std::cos(t0) + lift, y1 = 0.5f * std::cos(t1) + lift;
        const float r0 = 0.5f * std::sin(t0), r1 = 0.5f * std::sin(t1);
        for (int i = 0; i < kRoundSegments; ++i) {
            const glm::vec3 a = Ring(i, kRoundSegments, r0, y0), bb = Ring(i + 1, kRoundSegments, r0, y0);
            const glm::vec3 c = Ring(i + 1, kRoundSegments, r1, y1), d = Ring(i, kRoundSegments, r1, y1);
            b.AddConvex(a, bb, c, centre);
            b.AddConvex(a, c, d, centre);
        }
    }
}

Geometry Sphere() {
    Builder b;
    SphereBand(b, kSphereStacks, 0.0f, glm::pi<float>(), 0.0f, glm::vec3(0.0f));
    return b.Take();
}

Geometry Capsule() {
    Builder b;
    SphereBand(b, kCapStacks, 0.0f, glm::half_pi<float>(), 0.5f, glm::vec3(0, 0.5f, 0));
    SphereBand(b, kCapStacks, glm::half_pi<float>(), glm::pi<float>(), -0.5f, glm::vec3(0, -0.5f, 0));
    // The caps end at y = 0.5 and -0.5 with radius 0.5, the very rims used here, so the side adds
    // triangles but no vertices.
    for (int i = 0; i < kRoundSegments; ++i) {
        const glm::vec3 lo0 = Ring(i, kRoundSegments, 0.5f, -0.5f),
                        lo1 = Ring(i + 1, kRoundSegments, 0.5f, -0.5f);
        const glm::vec3 hi0 = Ring(i, kRoundSegments, 0.5f, 0.5f),
                        hi1 = Ring(i + 1, kRoundSegments, 0.5f, 0.5f);
        b.AddQuadConvex(lo0, lo1, hi1, hi0);
    }
    return b.Take();
}

} // namespace

Geometry BuildPrimitive(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Box:
        return Box();
    case PrimitiveMesh::Cylinder:
        return Cylinder();
    case PrimitiveMesh::Cone:
        return Cone();
    case PrimitiveMesh::Sphere:
        return Sphere();
    case PrimitiveMesh::Capsule:
        return Capsule();
    case PrimitiveMesh::Plane:
        return Plane();
    case PrimitiveMesh::Disc:
        return Disc();
    }
    // Reached only by a value outside the enum, which still gets a drawable mesh.
    return Box();
}

Geometry BuildWell() {
    Builder b;
    for (int i = 0; i < kDiscSegments; ++i) {
        const glm::vec3 top0 = Ring(i, kDiscSegments, 0.5f, 0), top1 = Ring(i + 1, kDiscSegments, 0.5f, 0);
        const glm::vec3 bot0 = Ring(i, kDiscSegments, 0.5f, -1), bot1 = Ring(i + 1, kDiscSegments, 0.5f, -1);
        // Points from the middle of the wall segment back to the axis. AddConvex would turn the
        // walls outwards, so the well gives its directions to Add itself.
        const glm::vec3 inward = -(top0 + top1) * 0.5f;
        b.Add(top0, top1, bot1, inward);
        b.Add(top0, bot1, bot0, inward);
        b.Add({0, -1, 0}, bot0, bot1, {0, 1, 0});
    }
    return b.Take();
}

// Roots are rounded up so that the sphere never cuts a corner off: sqrt(0.75) = 0.86603 becomes
// 0.8661, and sqrt(0.5) = 0.70711 becomes 0.7072 for the cone's rim and the plane's corners.
float BoundingRadius(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Box:
        return 0.8661f; // half the cube's diagonal
    case PrimitiveMesh::Cylinder:
        return 1.1181f; // sqrt(0.5^2 + 1^2)
    case PrimitiveMesh::Cone:
        return 0.7072f;
    case PrimitiveMesh::Sphere:
        return 0.5f;
    case PrimitiveMesh::Capsule:
        return 1.0f;
    case PrimitiveMesh::Plane:
        return 0.7072f;
    case PrimitiveMesh::Disc:
        return 0.5f;
    }
    return 1.0f;
}

Bounds PrimitiveBounds(PrimitiveMesh mesh) {
    return PrimitiveMeshBounds(mesh);
}

} // namespace eng::render
