/*
 * Turns collider settings and a scale into plain shape descriptions, and keeps each collider's
 * place in the physics world in step with its state. Activating or enabling leads to Join;
 * deactivating, disabling or destroying leads to Leave. Shape setters store their value, after a
 * check where one applies, and call ShapeChanged, which raises the version and tells the world if
 * the collider is in one. Shape computes its result afresh from the stored settings on each call,
 * and bounds builds its world box from that result.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// The two axes other than `axis`.
std::pair<int, int> OtherAxes(int axis) {
    // Wraps round: axis 2 gives 0 and 1.
    return {(axis + 1) % 3, (axis + 2) % 3};
}

void RequireNonNegative(float value, const char* what, const Component& owner) {
    // Written as a negated >= so that NaN, which fails every comparison, is refused as well.
    if (!(value >= 0.0f)) {
        const std::string name = owner.gameObject() ? owner.gameObject()->name : std::string("?");
        throw std::invalid_argument(std::string(owner.TypeName()) + " on '" + name + "': " + what +
                                    " must be >= 0, not " + std::to_string(value));
    }
}

void RequireAxis(int axis, const Component& owner) {
    if (axis < 0 || axis > 2) {
        const std::string name = owner.gameObject() ? owner.gameObject()->name : std::string("?");
        throw std::invalid_argument(std::string(owner.TypeName()) + " on '" + name +
                                    "': direction must be 0 (x), 1 (y) or 2 (z), not " +
                                    std::to_string(axis));
    }
}

// Capsule and cylinder: radius scales with the larger cross-section axis, length with its own.
ColliderShape AxialShape(ColliderShape::Kind kind, float radius, float height, int axis,
                         const glm::vec3& center, const glm::vec3& s) {
    ColliderShape shape;
    shape.kind = kind;
    shape.axis = axis;
    shape.centroid = center * s;
    const auto [b, c] = OtherAxes(axis);
    // Along y at scale (2, 1, 3), a radius of 0.5 becomes 1.5, so the cross-section stays round
    // under uneven scale.
    shape.radius = radius * MaxAbs(s[b], s[c]);
    const float half = 0.5f * height * std::abs(s[axis]);
    const float pi = glm::pi<float>();
    const float r = shape.radius;
    if (kind == ColliderShape::Kind::Capsule) {
        // The height includes both caps: radius 0.5 and height 2 leave a straight half of 0.5.
        // When the height is less than the diameter this is 0 and the capsule becomes a sphere,
        // taller than the height asked for.
        shape.halfHeight = std::max(0.0f, half - r);
        shape.volume = pi * r * r * (2.0f * shape.halfHeight) + 4.0f / 3.0f * pi * r * r * r;
    } else {
        shape.halfHeight = half;
        shape.volume = pi * r * r * 2.0f * half;
    }
    // With both at zero the shape is a single point, which counts as no usable geometry.
    if (shape.radius <= 0.0f && shape.halfHeight <= 0.0f) {
        shape.kind = ColliderShape::Kind::None;
    }
    return shape;
}

} // namespace

// ---- Collider

Collider::Collider() = default;

// The settings only: a copy is in no world and has had no trigger callback yet.
Collider::Collider(const Collider& other)
    : Component(other), _isTrigger(other._isTrigger), _enabled(other._enabled), _center(other._center),
      _friction(other._friction), _shapeVersion(other._shapeVersion) {}

// Covers a collider that is deleted while still registered.
Collider::~Collider() {
    Leave();
}

void Collider::Join() {
    // Callers need not check anything first: this returns quietly when the collider is already in
    // a world, disabled, without an object or on an inactive one. Since a set _world blocks
    // joining, it has to be null again after leaving for a later Join to work.
    if (_world || !_enabled || !gameObject() || !gameObject()->activeInHierarchy()) {
        return;
    }
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->RegisterCollider(*this);
    }
}

void Collider::Leave() {
    if (_world) {
        _world->UnregisterCollider(*this);
    }
}

void Collider::OnComponentActivated() {
    Join();
}
void Collider::OnComponentDeactivated() {
    Leave();
}

void Collider::OnComponentDestroyed() {
    // Picked before Leave, since unregistering may clear _world. A collider that left earlier, for
    // example by being disabled, still reports its end to the current world.
    PhysicsWorld* world = _world ? _world : PhysicsWorld::Current();
    Leave();
    if (world) {
        world->ColliderDestroyed(*this);
    }
}

void Collider::SetIsTrigger(bool value) {
    if (_isTrigger == value) {
        return;
    }
    // Stored before the call below, so the world finds the new value when it reassigns the
    // collider.
    _isTrigger = value;
    if (_world) {
        _world->ReassignCollider(*this);
    }
}

void Collider::SetEnabled(bool value) {
    if (_enabled == value) {
        return;
    }
    // Has to be set before Join, which returns at once while the collider is disabled.
    _enabled = value;
    if (value) {
        Join();
    } else {
        Leave();
    }
}

void Collider::SetCenter(const glm::vec3& value) {
    _center = value;
    ShapeChanged();
}

void Collider::SetFriction(float value) {
    // Infinity is refused here too, unlike in RequireNonNegative, which lets it through.
    if (!std::isfinite(value) || value < 0.0f) {
        throw std::invalid_argument("collider friction must be a finite number >= 0, not " +
                                    std::to_string(value));
    }
    _friction = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Counts outside a world as well, and setters do not compare old with new, so setting the same
    // value again also moves the version on.
    ++_shapeVersion;
    if (_world) {
        _world->ColliderShapeChanged(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = nullptr;
    // A true answer from the world is final, even if the body is null. Otherwise the search goes
    // up the object hierarchy, which also works for an unregistered collider.
    if (_world && _world->AttachedBody(*this, body)) {
        return body;
    }
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    // The scale is used up here; below, only rotation and position remain to be applied.
    const ColliderShape shape = Shape(t.lossyScale());
    const glm::quat rotation = t.rotation();
    const glm::vec3 origin = t.position() + rotation * shape.centroid;
    // These kinds have real points, so each one is turned and gathered, giving a tighter box than
    // turning a local box would. The cost grows with the number of vertices.
    if (shape.kind == ColliderShape::Kind::ConvexHull || shape.kind == ColliderShape::Kind::TriangleMesh) {
        glm::vec3 lo(std::numeric_limits<float>::max());
        glm::vec3 hi(std::numeric_limits<float>::lowest());
        auto add = [&](const glm::vec3& local) {
            const glm::vec3 p = origin + rotation * local;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        };
        if (shape.kind == ColliderShape::Kind::ConvexHull) {
            for (const glm::vec3& p : shape.points) {
                add(p);
            }
        } else {
            for (const glm::vec3& v : shape.mesh->vertices) {
                // Mesh vertices are stored unscaled, while hull points already carry the scale.
                add(v * shape.meshScale);
            }
        }
        // With no points added, lo stays above hi, and the result is an empty box at the shape's
        // origin.
        return lo.x <= hi.x ? Bounds::FromMinMax(lo, hi) : Bounds{origin, glm::vec3(0.0f)};
    }
    glm::vec3 half(0.0f);
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        half = shape.halfExtents;
        break;
    case ColliderShape::Kind::Sphere:
        half = glm::vec3(shape.radius);
        break;
    case ColliderShape::Kind::Capsule:
    case ColliderShape::Kind::Cylinder:
        half = glm::vec3(shape.radius);
        // A capsule's caps reach one radius past its straight part; a cylinder's half height is
        // already the whole.
        half[shape.axis] =
            shape.halfHeight + (shape.kind == ColliderShape::Kind::Capsule ? shape.radius : 0.0f);
        break;
    // Kind::None ends here with zero half sizes, so its bounds are a point.
    default:
        break;
    }
    // Extents of a rotated box: each world axis gathers |R| times the local half sizes.
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::vec3 extents(0.0f);
    for (int col = 0; col < 3; ++col) {
        // Half sizes (1, 1, 1) turned 45 degrees about y give about (1.41, 1, 1.41).
        extents += glm::abs(r[col]) * half[col];
    }
    return {origin, extents};
}

// ---- primitives

void BoxCollider::SetSize(const glm::vec3& value) {
    RequireNonNegative(std::min({value.x, value.y, value.z}), "size", *this);
    _size = value;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape(const glm::vec3& s) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.centroid = center() * s;
    // Size (2, 1, 1) at scale (-3, 1, 1) gives half extents (3, 0.5, 0.5); abs keeps them positive
    // on a mirrored object.
    shape.halfExtents = glm::abs(_size * s) * 0.5f;
    // Three halved edges multiply to an eighth of the volume, hence the 8.
    shape.volume = 8.0f * shape.halfExtents.x * shape.halfExtents.y * shape.halfExtents.z;
    return shape;
}

void SphereCollider::SetRadius(float value) {
    RequireNonNegative(value, "radius", *this);
    _radius = value;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape(const glm::vec3& s) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.centroid = center() * s;
    // Radius 0.5 at scale (1, -3, 2) gives 1.5: the sphere stays round and covers the longest
    // axis.
    shape.radius = _radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    shape.volume = 4.0f / 3.0f * glm::pi<float>() * shape.radius * shape.radius * shape.radius;
    return shape;
}

void AxialCollider::SetRadius(float value) {
    RequireNonNegative(value, "radius", *this);
    _radius = value;
    ShapeChanged();
}
void AxialCollider::SetHeight(float value) {
    RequireNonNegative(value, "height", *this);
    _height = value;
    ShapeChanged();
}
void AxialCollider::SetDirection(int axis) {
    // Checked before storing, because AxialShape uses the axis to index the scale vector.
    RequireAxis(axis, *this);
    _direction = axis;
    ShapeChanged();
}
ColliderShape AxialCollider::AxialShapeOf(ColliderShape::Kind kind, const glm::vec3& s) const {
    return AxialShape(kind, _radius, _height, _direction, center(), s);
}

// ---- mesh

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    // A null mesh is accepted and leaves the collider without geometry. All checks come before
    // _mesh is assigned, so a throw keeps the previous mesh and shape version.
    if (mesh) {
        const std::string where =
            "MeshCollider on '" + (gameObject() ? gameObject()->name : std::string("?")) + "': ";
        const std::size_t n = mesh->vertices.size();
        if (mesh->indices.size() % 3 != 0) {
            throw std::invalid_argument(where + std::to_string(mesh->indices.size()) +
                                        " indices is not a whole number of triangles");
        }
        for (std::size_t i = 0; i < mesh->indices.size(); ++i) {
            // An index equal to the vertex count is already out of range: 4 vertices allow 0 to 3.
            if (mesh->indices[i] >= n) {
                throw std::invalid_argument(where + "index " + std::to_string(i) + " is " +
                                            std::to_string(mesh->indices[i]) + ", beyond the " +
                                            std::to_string(n) + " vertices");
            }
        }
        if (!mesh->uvs.empty() && mesh->uvs.size() != n) {
            throw std::invalid_argument(where + std::to_string(mesh->uvs.size()) + " uvs for " +
                                        std::to_string(n) + " vertices; give one per vertex or none");
        }
    }
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    _convex = value;
    ShapeChanged();
}

ColliderShape MeshCollider::Shape(const glm::vec3& s) const {
    if (!_mesh || _mesh->vertices.empty()) {
        // A default ColliderShape has Kind::None.
        return {};
    }
    if (_convex || _mesh->indices.empty()) {
        return HullShape(s);
    }
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::TriangleMesh;
    shape.centroid = center() * s;
    // Shares the mesh instead of copying it, and leaves the scale to be applied by the reader. The
    // volume stays at its default of 0.
    shape.mesh = _mesh;
    shape.meshScale = s;
    return shape;
}

// Ignores the convex setting, so it gives a hull even for a collider set to use triangles. It can
// be called directly, so it checks for an empty mesh itself.
ColliderShape MeshCollider::HullShape(const glm::vec3& s) const {
    ColliderShape shape;
    if (!_mesh || _mesh->vertices.empty()) {
        return shape;
    }
    shape.kind = ColliderShape::Kind::ConvexHull;
    shape.mesh = _mesh;
    shape.meshScale = s;
    shape.points.reserve(_mesh->vertices.size());
    glm::vec3 sum(0.0f);
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& v : _mesh->vertices) {
        const glm::vec3 p = v * s;
        shape.points.push_back(p);
        sum += p;
        // Taken after scaling, so a negative scale still gives lo <= hi and a size that is not
        // negative.
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The body turns about the middle of the points rather than the mesh's pivot.
    const glm::vec3 mean = sum / static_cast<float>(shape.points.size());
    for (glm::vec3& p : shape.points) {
        p -= mean;
    }
    // Adding the mean back keeps the points where they were: x values 0, 1 and 5 have mean 2 and
    // become -2, -1 and 3 around a centroid moved by 2.
    shape.centroid = center() * s + mean;
    const glm::vec3 size = hi - lo;
    // This is the volume of the box around the points, an upper limit for the hull's own; a flat
    // point set lying in an axis plane gives 0.
    shape.volume = size.x * size.y * size.z;
    return shape;
}

} // namespace eng
