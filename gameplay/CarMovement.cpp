/*
 * Drives a car along its path by advancing a travelled distance in each physics step and letting
 * the path positioner place the object there. OnEnable must have found the positioner first;
 * without it or its path the car stands still. Touching the hole ends the drive for good.
 */
#include "gameplay/CarMovement.h"

#include <cmath>

#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/HoleController.h"
#include "geometry/PathPositioner.h"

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
    const float length = positioner->pathCreator->path().length;
    // The remainder carries the overshoot into the next lap: on a path of length 100, a step of
    // 0.5 from 99.8 gives 0.3, not 0.
    positioner->distance = std::fmod(positioner->distance + Setting::Instance->carSpeed * eng::Time::fixedDeltaTime(), length);
    positioner->SnapPosition();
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
