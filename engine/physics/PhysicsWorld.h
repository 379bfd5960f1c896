#pragma once
// The physics world: Bullet behind the engine's Rigidbody, colliders and queries. One world at
// a time; it plugs into the engine as its physics hook, so Engine::Frame steps it once per
// fixed step, after the behaviours' OnPhysicsStep. Colliders and bodies join it when their
// object becomes active and leave it when deactivated or destroyed.
//
// One step, top to bottom (Step):
//   1. build what changed: new colliders and bodies, reshaped colliders, new layers;
//   2. follow the transforms: every body or collider whose transform changed since physics last
//      wrote it is moved there (dynamic bodies keep their velocity); queued MovePosition and
//      MoveRotation are applied;
//   3. Bullet steps;
//   4. bodies that moved write their pose into their transforms;
//   5. trigger overlaps are gathered from the step's contacts and delivered (TriggerTracker).
// An asleep body costs us a version compare in step 2 and an awake check in step 4, no more.
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;
enum class ForceMode;

class PhysicsWorld final : public PhysicsHook {
public:
    static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    // Takes over the engine's physics and layer hooks (none for a world used on its own) and
    // adds the colliders and bodies of objects that are already active.
    explicit PhysicsWorld(Engine* engine = Engine::Current());
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    [[nodiscard]] static PhysicsWorld* Current() { return s_current; }

    void Step(float dt) override;

    [[nodiscard]] glm::vec3 gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& value);
    [[nodiscard]] const PhysicsLayers& layers() const { return _layers; }
    // Replaces names and matrix; collision filters follow at the next step.
    void SetLayers(const PhysicsLayers& layers);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

    // Queries; see Physics for their contracts. hit may be null.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggers triggers, RaycastHit* hit);
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                     float maxDistance, uint32_t layerMask,
                                                     QueryTriggers triggers);
    [[nodiscard]] std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                       uint32_t layerMask, QueryTriggers triggers);
    [[nodiscard]] std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                    const glm::quat& orientation, uint32_t layerMask,
                                                    QueryTriggers triggers,
                                                    const Transform* except = nullptr);
    void RaycastColliders(std::span<const Ray> rays, std::vector<Collider*>& hits, uint32_t layerMask,
                          QueryTriggers triggers);
    [[nodiscard]] bool RaycastAny(std::span<const Ray> rays, uint32_t layerMask, QueryTriggers triggers);
    [[nodiscard]] bool CheckSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                   QueryTriggers triggers);
    [[nodiscard]] bool CheckBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                const glm::quat& orientation, uint32_t layerMask, QueryTriggers triggers,
                                const Transform* except = nullptr);
    void SyncTransforms();
    // What every query does first: hands the library the moves the game has made since (see
    // Physics::FlushForQuery).
    void FlushForQuery();

    struct Stats {
        int bodies = 0; // Rigidbody bodies
        int awakeBodies = 0;
        int staticColliders = 0;
        int triggers = 0;
        int triggerOverlaps = 0; // pairs of the last delivery
        int64_t builds = 0;      // collision objects made (or remade) since the world began
    };
    [[nodiscard]] Stats stats() const;
    // Wall time spent inside the physics library's own step, all steps so far: what a
    // benchmark sets the whole game frame against (two clock reads a step).
    [[nodiscard]] double librarySeconds() const { return _librarySeconds; }

private:
    double _librarySeconds = 0.0;
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    // ---- from the components
    void RegisterCollider(Collider& collider);
    void UnregisterCollider(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void ReassignCollider(Collider& collider);
    void ColliderShapeChanged(Collider& collider);
    void RegisterRigidbody(Rigidbody& body);
    void UnregisterRigidbody(Rigidbody& body);
    void BodySettingsChanged(Rigidbody& body);
    [[nodiscard]] glm::vec3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, const glm::vec3& value, bool angular);
    void PushBody(Rigidbody& body, const glm::vec3& amount, ForceMode mode, bool torque);
    void SetBodyAsleep(Rigidbody& body, bool asleep);
    [[nodiscard]] bool BodyAsleep(const Rigidbody& body) const;
    void BodyPose(const Rigidbody& body, glm::vec3* position, glm::quat* rotation) const;
    void BodyMoveRequested(Rigidbody& body);
    // The body a registered collider belongs to; false while the world has not placed it yet.
    bool AttachedBody(const Collider& collider, Rigidbody*& body) const;

    void OnLayerChanged(GameObject& object);

    std::unique_ptr<Impl> _impl;
    Engine* _engine = nullptr;
    glm::vec3 _gravity = kDefaultGravity;
    PhysicsLayers _layers;
    static inline PhysicsWorld* s_current = nullptr;
};

} // namespace eng
