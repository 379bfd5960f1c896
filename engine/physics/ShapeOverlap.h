#pragma once
// Quick answers to "do these two shapes touch?" for the yes/no queries (Physics::CheckBox,
// CheckSphere), ahead of the physics library's own contact test. Bullet sees a box as its core
// box (the half extents less the margin) rounded by the margin, a sphere as a point rounded by
// its radius and a capsule as a segment rounded by its radius; its closest-point test also reports shapes a
// little apart, by up to both margins and the contact threshold (`reach`). A sure answer here is one that
// neither that reach nor rounding can turn; the caller hands the rest (Unsure) to the library, so a query
// answers exactly as the library's contact test would, only without running it on the clear cases.
#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace eng::shapeoverlap {

enum class Answer { Miss, Hit, Unsure };

// A box, capsule or sphere placed in the world, as the library sees it. A capsule is a Box
// whose core is its segment.
struct Solid {
    enum class Kind { Box, Sphere } kind = Kind::Box;
    btTransform pose = btTransform::getIdentity();
    btVector3 core{0, 0, 0}; // box: half extents without the margin; capsule: half its segment; sphere: zero
    btScalar margin = 0;     // rounding radius (a sphere's radius)
};

// False for shapes other than a box, a capsule or a sphere (cylinders, hulls, meshes, compounds).
[[nodiscard]] bool SolidOf(const btCollisionShape& shape, const btTransform& pose, Solid& out);

// `reach`: the probe's own contact threshold (the library reports pairs whose rounded shapes
// are less than both margins and that threshold apart, or fewer).
[[nodiscard]] Answer Classify(const Solid& probe, const Solid& other, btScalar reach);

} // namespace eng::shapeoverlap
