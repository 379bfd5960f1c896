#include "gameplay/CarMovement.h"

#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/HoleController.h"
#include "gameplay/PhysicsLayerNames.h"
#include "geometry/PathPositioner.h"

#include <algorithm>

void CarMovement::OnEnable() {
    _rigidbody = gameObject()->GetComponent<eng::Rigidbody>();
    _pathPositioner = gameObject()->GetComponent<Murn::PathCreation::PathPositioner>();
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(true);
    }
}

void CarMovement::OnPhysicsStep() {
    Murn::PathCreation::PathPositioner* positioner = _pathPositioner.Get();
    if (_stopped || !positioner || !positioner->HasPath()) {
        return;
    }
    const float dt = eng::Time::fixedDeltaTime();
    const float cruise = Setting::Instance->carSpeed;
    if (_speed < 0.0f) {
        _speed = cruise;
    }
    _speed =
        BlockedAhead() ? std::max(0.0f, _speed - kBrake * dt) : std::min(cruise, _speed + kAccelerate * dt);
    positioner->MoveAlong(_speed * dt);
}

bool CarMovement::BlockedAhead() const {
    const eng::Collider* own = _ownCollider.Get();
    if (!own) {
        eng::Collider* found = gameObject()->GetComponent<eng::Collider>();
        if (!found) {
            return false;
        }
        _ownCollider = found;
        _ownBox = dynamic_cast<const eng::BoxCollider*>(found);
        own = found;
    }
    // A box the width of the car over the road from its front bumper to kGap beyond, at the
    // height of the bodywork (the ground and the kerbs stay out of it).
    const eng::Transform& t = transform();
    const glm::vec3 forward = t.forward();
    // The car's own box (its world bounds grow on a diagonal road).
    const eng::BoxCollider* box = _ownBox;
    const glm::vec3 size = box ? box->size() * glm::abs(t.lossyScale()) : own->bounds().size();
    const float halfLength = 0.5f * size.z;
    const float halfWidth = 0.5f * size.x;
    const glm::vec3 centre =
        t.position() + forward * (halfLength + 0.5f * kGap) + glm::vec3(0.0f, 0.5f * size.y + 0.1f, 0.0f);
    const glm::vec3 halfExtents(halfWidth * 0.8f, std::max(0.25f * size.y, 0.1f), 0.5f * kGap);
    const uint32_t mask = 1u << static_cast<uint32_t>(PhysicsLayerNames::Default());
    // Its own box, and a trailer or cab it is joined to, are left out before they are tested.
    return eng::Physics::CheckBox(centre, halfExtents, t.rotation(), mask, eng::QueryTriggers::Ignore, &t);
}

void CarMovement::OnTriggerEnter(eng::Collider& other) {
    if (_stopped || !FindOnCollider<HoleController>(other)) {
        return;
    }
    // Set first, so later overlaps and physics steps return early.
    _stopped = true;
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        body->SetUseGravity(true);
    }
    eng::Engine::Current()->Destroy(this);
}
