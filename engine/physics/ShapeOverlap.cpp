#include "engine/physics/ShapeOverlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace eng::shapeoverlap {

namespace {

// Rounding in single precision on a town-sized world stays far below a millimetre.
constexpr double kSure = 1e-3;
// Two boxes are only called touching when their cores overlap by this much on every axis
// tested: an edge pair closer to parallel than kParallel gives no usable axis and is skipped,
// and skipping it can misjudge the overlap by at most its angle times the boxes' size.
constexpr double kSureBoxHit = 1e-2;
constexpr double kParallel = 1e-4;

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>; // rows

double D(btScalar x) {
    return static_cast<double>(x);
}

Vec V(const btVector3& v) {
    return {D(v.x()), D(v.y()), D(v.z())};
}

// Largest separation between two boxes along any axis the separating-axis test knows (face
// normals of both and the cross products of their edges), each axis normalised. Positive: the
// boxes are at least that far apart; negative: they overlap by at least its size on every axis.
// `r` is b's rotation in a's frame, `t` b's centre there.
double Separation(const Mat& r, const Vec& t, const Vec& a, const Vec& b) {
    Mat ar;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            ar[i][j] = std::abs(r[i][j]);
        }
    }
    double worst = -1e30;
    for (int i = 0; i < 3; ++i) {
        const double rb = b[0] * ar[i][0] + b[1] * ar[i][1] + b[2] * ar[i][2];
        worst = std::max(worst, std::abs(t[i]) - a[i] - rb);
    }
    for (int j = 0; j < 3; ++j) {
        const double ra = a[0] * ar[0][j] + a[1] * ar[1][j] + a[2] * ar[2][j];
        const double tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        worst = std::max(worst, std::abs(tj) - ra - b[j]);
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const double length = std::sqrt(std::max(0.0, 1.0 - r[i][j] * r[i][j]));
            if (length < kParallel) {
                continue;
            }
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double ra = a[i1] * ar[i2][j] + a[i2] * ar[i1][j];
            const double rb = b[j1] * ar[i][j2] + b[j2] * ar[i][j1];
            const double tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            worst = std::max(worst, (std::abs(tl) - ra - rb) / length);
        }
    }
    return worst;
}

Answer Boxes(const Solid& a, const Solid& b, btScalar reach) {
    const btMatrix3x3& ra = a.pose.getBasis();
    const btMatrix3x3 rel = ra.transposeTimes(b.pose.getBasis());
    const btVector3 offset = (b.pose.getOrigin() - a.pose.getOrigin()) * ra; // into a's frame
    Mat r;
    for (int i = 0; i < 3; ++i) {
        r[i] = V(rel.getRow(i));
    }
    const Vec t = V(offset);
    const Vec coreA = V(a.core), coreB = V(b.core);
    Vec fullA, fullB;
    for (int i = 0; i < 3; ++i) {
        fullA[i] = coreA[i] + D(a.margin);
        fullB[i] = coreB[i] + D(b.margin);
    }
    // The rounded boxes lie inside the full ones: apart beyond the reach, never reported.
    if (Separation(r, t, fullA, fullB) > D(a.margin) + D(b.margin) + D(reach) + kSure) {
        return Answer::Miss;
    }
    // Cores that overlap: the rounded boxes are deep in each other.
    if (Separation(r, t, coreA, coreB) < -kSureBoxHit) {
        return Answer::Hit;
    }
    return Answer::Unsure;
}

Answer SphereBox(const Solid& sphere, const Solid& box, btScalar reach) {
    const btVector3 p = box.pose.invXform(sphere.pose.getOrigin());
    double gap2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double d = std::abs(D(p[i])) - D(box.core[i]);
        gap2 += d > 0.0 ? d * d : 0.0;
    }
    // Exact distance between the rounded shapes.
    const double gap = std::sqrt(gap2) - D(box.margin) - D(sphere.margin);
    if (gap < -kSure) {
        return Answer::Hit;
    }
    return gap > D(sphere.margin) + D(box.margin) + D(reach) + kSure ? Answer::Miss : Answer::Unsure;
}

// Two spheres have the library's exact test of their own: touching up to the sum of the radii.
Answer Spheres(const Solid& a, const Solid& b) {
    const double gap = D((b.pose.getOrigin() - a.pose.getOrigin()).length()) - D(a.margin) - D(b.margin);
    if (gap < -kSure) {
        return Answer::Hit;
    }
    return gap > kSure ? Answer::Miss : Answer::Unsure;
}

} // namespace

bool SolidOf(const btCollisionShape& shape, const btTransform& pose, Solid& out) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(shape);
        out.kind = Solid::Kind::Box;
        out.core = box.getHalfExtentsWithoutMargin();
        out.margin = box.getMargin();
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        // Its segment (a box without width or depth) rounded by its radius, which the library
        // keeps as the margin: the walkers' shape, and what the spawners' clear spheres meet.
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        if (capsule.getMargin() != capsule.getRadius()) {
            return false;
        }
        out.kind = Solid::Kind::Box;
        out.core = btVector3(0, 0, 0);
        out.core[capsule.getUpAxis()] = capsule.getHalfHeight();
        out.margin = capsule.getMargin();
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
        out.kind = Solid::Kind::Sphere;
        out.core = btVector3(0, 0, 0);
        out.margin = static_cast<const btSphereShape&>(shape).getRadius();
        break;
    default:
        return false;
    }
    out.pose = pose;
    return true;
}

Answer Classify(const Solid& probe, const Solid& other, btScalar reach) {
    using K = Solid::Kind;
    if (probe.kind == K::Box && other.kind == K::Box) {
        return Boxes(probe, other, reach);
    }
    if (probe.kind == K::Sphere && other.kind == K::Sphere) {
        return Spheres(probe, other);
    }
    return probe.kind == K::Sphere ? SphereBox(probe, other, reach) : SphereBox(other, probe, reach);
}

} // namespace eng::shapeoverlap
