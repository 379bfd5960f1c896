#include "gameplay/HoleMovement.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/FollowObject.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "gameplay/MurnCamera.h"
#include "gameplay/PhysicsLayerNames.h"

#include <algorithm>
#include <cmath>
#include <functional>

void HoleMovement::SetSpeed() {
    const auto& ladder = Setting::Instance->speedUpgrades;
    const int index =
        std::clamp(Murn::DataManager::LiveStats().speedIndex, 0, static_cast<int>(ladder.size()) - 1);
    speed = ladder[static_cast<std::size_t>(index)].upgradedValue;
}

void HoleMovement::OnEnable() {
    _rigidbody = gameObject()->GetComponent<eng::Rigidbody>();
    EventManager::HoleSpeedUpgradeEvent.Add(this, &HoleMovement::SetSpeed);
    EventManager::OnHoleSpeedUpgrade();
    // Enabling again also lifts a stop made by clearing isActive.
    isActive = true;
    _joystick = eng::Joystick::Current();
    if (const eng::Camera* camera = MurnCamera::CurrentCamera()) {
        if (auto* follow = camera->gameObject()->GetComponent<FollowObject>()) {
            follow->SetTarget(&transform());
        }
    }
}

void HoleMovement::OnDisable() {
    EventManager::HoleSpeedUpgradeEvent.Remove(this, &HoleMovement::SetSpeed);
}

void HoleMovement::OnStart() {
    GameplayHooks::TurnOffFakeMenu();
}

void HoleMovement::OnPhysicsStep() {
    if (!isActive) {
        return;
    }
    if (!_joystick) {
        _joystick = eng::Joystick::Current(); // the HUD's stick may come to life after the hole
    }
    const eng::Joystick* stick = _joystick.Get();
    eng::Rigidbody* body = _rigidbody.Get();
    if (!stick || !body) {
        return;
    }
    const float h = stick->Horizontal();
    const float v = stick->Vertical();
    const HoleController* hole = holeController.Get();
    _speedMultiplier = hole && hole->IsCapacityFull() ? 1.5f : 1.0f;
    if (h != 0.0f || v != 0.0f) {
        body->SetVelocity(glm::vec3(0.0f));
    }
    const glm::vec3 direction = SafeNormalize(glm::vec3(h, 0.0f, v));
    if (direction == glm::vec3(0.0f)) {
        return; // a move to where it stands would undo a placement made since the last step
    }
    // The transform, not the body: it already holds a placement made since the last step.
    const glm::vec3 from = transform().position();
    const glm::vec3 to =
        Unblocked(from, from + direction * speed * _speedMultiplier * eng::Time::fixedDeltaTime());
    body->MovePosition(to);
    if (HoleController* controller = holeController.Get()) {
        controller->MoveRim(to); // in the same step as the opening, so it never trails
    }
}

namespace {

// The clearance is measured in steps of a fixed length, not in shares of the hole's radius: a
// hole inside a wall may move only where its clearance does not drop a step, and the steps must
// stay put while the hole grows and shrinks (rungs, a size booster coming and going), or each
// change of size would let it creep a little deeper.
constexpr float kClearanceStep = 1.0f / 32.0f;

} // namespace

glm::vec3 HoleMovement::Unblocked(const glm::vec3& from, const glm::vec3& to) const {
    const int wall = PhysicsLayerNames::Wall();
    if (wall < 0 || to == from) {
        return to;
    }
    const uint32_t mask = 1u << static_cast<uint32_t>(wall);
    const HoleController* hole = holeController.Get();
    const float radius = hole ? std::max(hole->holeRadius, 0.1f) : 1.0f;
    auto touches = [&](const glm::vec3& p, float r) {
        return eng::Physics::CheckSphere(p, r, mask, eng::QueryTriggers::Ignore);
    };
    auto blocked = [&](const glm::vec3& p) { return touches(p, radius); };
    if (!blocked(to)) {
        return to;
    }
    // A hole that grew into a wall (a bigger rung, a size booster) stands in it. It may slide
    // along the wall or back out of it, never further in: otherwise it could cross the row of
    // houses and leave the town for good.
    std::function<bool(const glm::vec3&)> allowed = [&](const glm::vec3& p) { return !blocked(p); };
    if (blocked(from)) {
        const int floor = ClearanceSteps(from, radius, touches);
        allowed = [&, floor](const glm::vec3& p) { return ClearanceSteps(p, radius, touches) >= floor; };
        if (allowed(to)) {
            return to;
        }
    }
    const glm::vec3 alongX(to.x, from.y, from.z);
    if (to.x != from.x && allowed(alongX)) {
        return alongX;
    }
    const glm::vec3 alongZ(from.x, from.y, to.z);
    if (to.z != from.z && allowed(alongZ)) {
        return alongZ;
    }
    return from;
}

int HoleMovement::ClearanceSteps(const glm::vec3& p, float radius,
                                 const std::function<bool(const glm::vec3&, float)>& touches) {
    // The largest k with a free disk of radius k steps (at most the hole's radius) around p; 0
    // when p itself is in a wall. Clearance grows with k, so a binary search finds it.
    int lo = 0;
    int hi = static_cast<int>(std::ceil(radius / kClearanceStep));
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (touches(p, std::min(radius, kClearanceStep * static_cast<float>(mid)))) {
            hi = mid - 1;
        } else {
            lo = mid;
        }
    }
    return lo;
}
