#pragma once
// Colliders give a game object a shape for physics. A collider with no Rigidbody on its object
// or on a parent is static: it never moves by itself and follows its transform when game code
// moves it. Under a Rigidbody the nearest one owns it: all solid colliders of a body move as one
// shape. A trigger collider does not push anything; it reports the colliders that overlap it
// (OnTriggerEnter/Stay/Exit on the behaviours of both objects) when at least one of the two has
// a Rigidbody.
//
// A collider takes part while its object is active and the collider is enabled. Shapes scale
// with the transform's lossy scale, like the object's mesh does. Parameters may change at any
// time; the world rebuilds the shape before the next step or query.
#include "engine/Component.h"
#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace eng {

class PhysicsWorld;
class Rigidbody;
struct ColliderSlot;
struct TriggerReceivers;

// Triangles or a point cloud with optional texture coordinates; shared between colliders.
struct MeshData {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices; // three per triangle; may be empty for a convex point list
    std::vector<glm::vec2> uvs;    // empty, or one per vertex
};

// A collider's shape at one scale, in the collider's frame (its transform's position and
// rotation, without scale). The physics world turns it into an engine shape.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Cylinder, ConvexHull, TriangleMesh };
    Kind kind = Kind::None;
    glm::vec3 centroid{0.0f};      // the shape's origin in the collider frame (scaled centre)
    glm::vec3 halfExtents{0.0f};   // Box
    float radius = 0.0f;           // Sphere, Capsule, Cylinder
    float halfHeight = 0.0f;       // Capsule: of the straight part; Cylinder: of the whole
    int axis = 1;                  // Capsule, Cylinder: 0 x, 1 y, 2 z
    std::vector<glm::vec3> points; // ConvexHull: scaled, relative to centroid
    // ConvexHull, TriangleMesh: the mesh and scale they come from; colliders with the same
    // mesh and scale share one shape.
    std::shared_ptr<const MeshData> mesh;
    glm::vec3 meshScale{1.0f};
    float volume = 0.0f; // weights the centre of mass of compound bodies
};

class Collider : public Component {
public:
    Collider(); // out of line, like the destructor: the trigger receivers stay an incomplete type here
    Collider(const Collider& other);
    ~Collider() override;

    [[nodiscard]] bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    [[nodiscard]] bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Sliding friction of the surface; a contact uses the product of both sides' values. A body
    // made of several colliders takes the largest of its solid colliders'.
    [[nodiscard]] float friction() const { return _friction; }
    void SetFriction(float value); // throws std::invalid_argument unless finite and >= 0
    // Offset of the shape in the object's local space (scaled with it).
    [[nodiscard]] glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& value);

    // World-space box around the shape at its transform's current pose.
    // Moves on with every change of the shape's settings (center, size, radius...), so code
    // that remembers a collider's shape can tell it is no longer the same.
    [[nodiscard]] uint64_t shapeVersion() const { return _shapeVersion; }

    [[nodiscard]] Bounds bounds() const;
    // The nearest Rigidbody on this object or a parent, or nullptr for a static collider.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    // True while the collider is part of a physics world.
    [[nodiscard]] bool isRegistered() const { return _slot != nullptr; }

    // The shape at a lossy scale; Kind::None while it has no usable geometry.
    [[nodiscard]] virtual ColliderShape Shape(const glm::vec3& lossyScale) const = 0;

protected:
    // Shape parameters changed: the world rebuilds before the next step or query.
    void ShapeChanged();
    void OnComponentActivated() override;
    void OnComponentDeactivated() override;
    void OnComponentDestroyed() override;

private:
    friend class PhysicsWorld;
    friend class TriggerTracker;
    void Join();
    void Leave();

    bool _isTrigger = false;
    bool _enabled = true;
    glm::vec3 _center{0.0f};
    float _friction = 0.5f; // Bullet's own default
    uint64_t _shapeVersion = 0;
    PhysicsWorld* _world = nullptr;
    ColliderSlot* _slot = nullptr;
    std::unique_ptr<TriggerReceivers> _triggerReceivers; // made at its first trigger callback
};

class BoxCollider final : public Collider {
public:
    [[nodiscard]] const char* TypeName() const override { return "BoxCollider"; }
    // Full edge lengths in local space.
    [[nodiscard]] glm::vec3 size() const { return _size; }
    void SetSize(const glm::vec3& value);
    [[nodiscard]] ColliderShape Shape(const glm::vec3& lossyScale) const override;

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
public:
    [[nodiscard]] const char* TypeName() const override { return "SphereCollider"; }
    // Scaled by the largest component of the lossy scale.
    [[nodiscard]] float radius() const { return _radius; }
    void SetRadius(float value);
    [[nodiscard]] ColliderShape Shape(const glm::vec3& lossyScale) const override;

private:
    float _radius = 0.5f;
};

// A shape standing along one local axis: the shared part of capsules and cylinders.
class AxialCollider : public Collider {
public:
    [[nodiscard]] float radius() const { return _radius; }
    void SetRadius(float value);
    [[nodiscard]] float height() const { return _height; }
    void SetHeight(float value);
    // 0 x, 1 y, 2 z.
    [[nodiscard]] int direction() const { return _direction; }
    void SetDirection(int axis);

protected:
    [[nodiscard]] ColliderShape AxialShapeOf(ColliderShape::Kind kind, const glm::vec3& lossyScale) const;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

// A capsule along one local axis; height includes both caps.
class CapsuleCollider final : public AxialCollider {
public:
    [[nodiscard]] const char* TypeName() const override { return "CapsuleCollider"; }
    [[nodiscard]] ColliderShape Shape(const glm::vec3& lossyScale) const override {
        return AxialShapeOf(ColliderShape::Kind::Capsule, lossyScale);
    }
};

// A cylinder along one local axis.
class CylinderCollider final : public AxialCollider {
public:
    [[nodiscard]] const char* TypeName() const override { return "CylinderCollider"; }
    [[nodiscard]] ColliderShape Shape(const glm::vec3& lossyScale) const override {
        return AxialShapeOf(ColliderShape::Kind::Cylinder, lossyScale);
    }
};

// A convex hull of the mesh's vertices, or (convex off) its triangles as a static mesh; a mesh
// without indices is always a hull. A triangle mesh works for static colliders and for a
// kinematic body's only collider; anywhere else (triggers too) the hull is used and a warning
// is logged once.
class MeshCollider final : public Collider {
public:
    [[nodiscard]] const char* TypeName() const override { return "MeshCollider"; }
    [[nodiscard]] const std::shared_ptr<const MeshData>& mesh() const { return _mesh; }
    // Throws std::invalid_argument for indices out of range, a count not divisible by three,
    // or uvs that do not match the vertices.
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    [[nodiscard]] bool convex() const { return _convex; }
    void SetConvex(bool value);
    [[nodiscard]] ColliderShape Shape(const glm::vec3& lossyScale) const override;
    // The shape the world uses where a triangle mesh is not possible.
    [[nodiscard]] ColliderShape HullShape(const glm::vec3& lossyScale) const;

private:
    std::shared_ptr<const MeshData> _mesh;
    bool _convex = false;
};

} // namespace eng
