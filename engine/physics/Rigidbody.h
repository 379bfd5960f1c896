#pragma once
// A Rigidbody makes its object a moving body: the solid colliders on the object and its
// children (down to the next Rigidbody) become one shape, gravity and forces move it, and after
// each physics step its pose is written into the object's transform. Moving the transform from
// game code teleports the body at the next step, keeping its velocity.
//
// A kinematic body is not moved by forces or contacts; it follows its transform (or
// MovePosition/MoveRotation) and pushes dynamic bodies out of its way. Bodies at rest fall
// asleep and cost almost nothing until something wakes them.
//
// Settings and a velocity set while the object is inactive are used when it becomes active; a
// body that leaves the world (its object deactivated) comes back at rest.
#include "engine/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>

namespace eng {

class PhysicsWorld;
struct BodyRecord;

enum class ForceMode {
    Force,         // mass * distance / time^2, applied over the next step
    Acceleration,  // distance / time^2, applied over the next step whatever the mass
    Impulse,       // mass * distance / time, at once
    VelocityChange // distance / time, at once whatever the mass
};

// Axes the solver may not move or turn the body along (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody final : public Component {
public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    ~Rigidbody() override;
    [[nodiscard]] const char* TypeName() const override { return "Rigidbody"; }

    // ---- settings (throw std::invalid_argument for negative or non-finite values)
    [[nodiscard]] float mass() const { return _mass; }
    void SetMass(float value); // > 0
    // Linear damping per second: the velocity shrinks by 1 / (1 + drag * dt) each step.
    [[nodiscard]] float drag() const { return _drag; }
    void SetDrag(float value);
    [[nodiscard]] float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float value);
    // Sliding friction of the body's surfaces; a contact uses the product of both bodies'
    // values, so 0 makes a surface that holds nothing back (a ring that slides under what it
    // carries).
    [[nodiscard]] float friction() const { return _friction; }
    void SetFriction(float value);
    [[nodiscard]] bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value);
    [[nodiscard]] bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);
    // A static body is ground that game code moves: its colliders become one object that is
    // placed where its transform is (never swept, so it carries no velocity and drags nothing
    // along), forces, contacts and velocities leave it be, and what rested on it or touches it
    // where it lands wakes. Many colliders moved together cost one broadphase update this way
    // instead of one each. Overrides isKinematic.
    [[nodiscard]] bool isStatic() const { return _isStatic; }
    void SetIsStatic(bool value);
    // Highest speed at which the solver pushes the body out of a deep overlap; kNoLimit by
    // default. Shallow overlaps (under 4 cm) are resolved by the contact itself.
    [[nodiscard]] float maxDepenetrationVelocity() const { return _maxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float value);
    [[nodiscard]] RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints value);
    // Speed (m/s; the turn threshold is 1.25 times it in rad/s) under which the body may fall
    // asleep after two seconds; 0 keeps it awake.
    [[nodiscard]] float sleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float value);

    // ---- state
    [[nodiscard]] glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& value);
    [[nodiscard]] glm::vec3 angularVelocity() const; // rad/s, world axes
    void SetAngularVelocity(const glm::vec3& value);
    // Pose of the object's transform frame as physics has it (the transform itself once written).
    [[nodiscard]] glm::vec3 position() const;
    [[nodiscard]] glm::quat rotation() const;

    // Forces act on dynamic bodies only and wake them.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Moves the body within the next step: a kinematic body sweeps there (pushing what is in
    // the way), a dynamic one is placed there. The transform follows after the step. Ignored
    // while the object is inactive.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void Sleep(); // also stops it
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

protected:
    void OnComponentActivated() override;
    void OnComponentDeactivated() override;
    void OnComponentDestroyed() override;

private:
    friend class PhysicsWorld;
    void Join();
    void Leave();
    void SettingsChanged();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _friction = 0.5f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _isStatic = false;
    float _maxDepenetrationVelocity = kNoLimit;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    float _sleepThreshold = 0.8f;

    // State while not in a world; taken over when the body is built.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    bool _asleep = false;
    // Requested moves for the next step.
    std::optional<glm::vec3> _movePosition;
    std::optional<glm::quat> _moveRotation;

    PhysicsWorld* _world = nullptr;
    BodyRecord* _body = nullptr;
};

} // namespace eng
