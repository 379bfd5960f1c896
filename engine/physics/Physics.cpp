/*
 * Answers scene queries and world settings by passing them to the world that
 * PhysicsWorld::Current() returns at the moment of the call. No world is kept between calls, so a
 * change of the current world takes effect with the next call. The returned pointer is tested
 * before each use: without a world, queries come back false or empty, setters do nothing, and
 * gravity and layer lookups fall back to defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Asks the collider at the time of this call, not at the time of the hit. The hit holds a plain
// pointer, so the collider must still exist; a hit that was never filled gives null.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

// The world takes the hit as its last argument, by pointer, which lets both overloads share one
// world call. Without a world the && stops early and `hit` keeps its old contents, so read it only
// after a true result.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // The null pointer stands in for the hit, as this overload returns only whether something was
    // struck.
    return world && world->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
                 : std::vector<RaycastHit>{};
}

void Physics::RaycastColliders(std::span<const Ray> rays, std::vector<Collider*>& hits, uint32_t layerMask,
                               QueryTriggers triggers) {
    // Cleared before the world is looked up, so a vector reused from an earlier call holds no old
    // colliders even when there is no world.
    hits.clear();
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->RaycastColliders(rays, hits, layerMask, triggers);
    }
}

bool Physics::RaycastAny(std::span<const Ray> rays, uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->RaycastAny(rays, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, uint32_t layerMask,
                                           QueryTriggers triggers, const Transform* except) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapBox(center, halfExtents, orientation, layerMask, triggers, except)
                 : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->CheckSphere(center, radius, layerMask, triggers);
}

bool Physics::CheckBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                       uint32_t layerMask, QueryTriggers triggers, const Transform* except) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->CheckBox(center, halfExtents, orientation, layerMask, triggers, except);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        // Without a world the setting is dropped; it is not kept for a world that becomes current
        // later.
        world->IgnoreLayerCollision(layerA, layerB, ignore);
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world no pair counts as ignored, which agrees with a newly built PhysicsLayers,
    // where all layers collide.
    return world && world->layers().GetIgnoreLayerCollision(layerA, layerB);
}

int Physics::NameToLayer(std::string_view name) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // The fallback gives what a newly built PhysicsLayers would: "Default" is layer 0 and any
    // other name is -1.
    return world ? world->layers().NameToLayer(name) : (name == "Default" ? 0 : -1);
}

std::string Physics::LayerToName(int layer) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->layers().LayerToName(layer) : (layer == 0 ? std::string("Default") : std::string());
}

uint32_t Physics::GetMask(std::initializer_list<std::string_view> names) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // A temporary PhysicsLayers knows just "Default", so without a world {"Default"} gives mask 1,
    // an empty list gives 0 and any other name throws, as an unknown name does with a world.
    return world ? world->layers().GetMask(names) : PhysicsLayers().GetMask(names);
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->gravity() : PhysicsWorld::kDefaultGravity;
}

void Physics::SetGravity(const glm::vec3& value) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        // Without a world the value is lost, and gravity() goes on returning kDefaultGravity.
        world->SetGravity(value);
    }
}

void Physics::FlushForQuery() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->FlushForQuery();
    }
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->SyncTransforms();
    }
}

} // namespace eng
