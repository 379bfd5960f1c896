/*
 * Places its object from an offset cached in _distToObject, which is refreshed on enable, on a
 * radius upgrade and on a level load. The three loop callbacks all lead to Move, and _updateType
 * lets one of them through.
 */
#include "gameplay/FollowObject.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Setting.h"

#include <glm/geometric.hpp>

void FollowObject::SetTarget(eng::Transform* newTarget) {
    // The jump below ignores the target's position; later moves close the gap.
    _objectToFollow = newTarget;
    SetDistance();
    MoveInstant();
    SetDistance();
}

void FollowObject::SetDistance() {
    // Missing game data or settings count as factor 1. A start offset of (0, 10, -5) with radius 2
    // and zoom 1.5 gives (0, 30, -15).
    const float radius = Murn::DataManager::GameData ? Murn::DataManager::LiveStats().radius : 1.0f;
    const float zoom = Setting::Instance ? Setting::Instance->camZoomOutMultiple : 1.0f;
    _distToObject = _startDist * radius * zoom;
}

void FollowObject::MoveInstant() {
    SetDistance();
    transform().SetPosition(_distToObject);
}

void FollowObject::Move() {
    const eng::Transform* target = _objectToFollow.Get();
    if (!target) {
        return;
    }
    const glm::vec3 current = transform().position();
    const glm::vec3 goal = target->position() + _distToObject + _margin;
    // A locked axis aims at its current value, so its difference is zero in every movement type.
    const glm::vec3 desired(_x ? current.x : goal.x, _y ? current.y : goal.y, _z ? current.z : goal.z);
    glm::vec3 next = desired;
    switch (_movementType) {
    case MovementType::Lerp:
        // The multiplier is a fraction per call, not scaled by time: at 0.1, a gap of 10 shrinks
        // to 9, then 8.1.
        next = current + (desired - current) * _movementMultiplier;
        break;
    case MovementType::MoveTowards: {
        const glm::vec3 delta = desired - current;
        const float distance = glm::length(delta);
        // Here the multiplier is a length per call; a gap within one step lands exactly, without
        // overshoot.
        next = distance <= _movementMultiplier || distance == 0.0f
                   ? desired
                   : current + delta / distance * _movementMultiplier;
        break;
    }
    case MovementType::Instant:
        break;
    }
    transform().SetPosition(next);
}

void FollowObject::OnEnable() {
    SetDistance();
    EventManager::HoleRadiusUpgradeEvent.Add(this, &FollowObject::SetDistance);
    GameManager::LevelLoadEvent.Add(this, &FollowObject::MoveInstant);
}

void FollowObject::OnDisable() {
    EventManager::HoleRadiusUpgradeEvent.Remove(this, &FollowObject::SetDistance);
    GameManager::LevelLoadEvent.Remove(this, &FollowObject::MoveInstant);
}

void FollowObject::OnFrame() {
    if (_updateType == UpdateType::EveryFrame) {
        Move();
    }
}

void FollowObject::OnPhysicsStep() {
    if (_updateType == UpdateType::EveryPhysicsStep) {
        Move();
    }
}

void FollowObject::OnAfterFrame() {
    if (_updateType == UpdateType::AfterAllUpdates) {
        Move();
    }
}
