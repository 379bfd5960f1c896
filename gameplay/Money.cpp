/*
 * Carries a pooled money object from enabling to payout. OnEnable registers it and clears leftover
 * motion, OnAfterFrame waits for the pay depth and then settles with grinder and hole, and
 * OnDisable takes it off the list and ends its tweens.
 */
#include "gameplay/Money.h"

#include "engine/EnabledSet.h"
#include "engine/Tween.h"
#include "engine/physics/Rigidbody.h"
#include "framework/PrefabPoolSystem.h"
#include "gameplay/Grinder.h"
#include "gameplay/HoleController.h"
#include "gameplay/LevelStock.h"
#include "gameplay/PhysicsLayerNames.h"

namespace {
// Null when there is no stock or its hole is not set, so callers must check.
HoleController* LevelHole() {
    LevelStock* levels = LevelStock::Current();
    return levels ? levels->holeController.Get() : nullptr;
}
} // namespace

void Money::ApplyForce(const glm::vec3& force) {
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(false);
        body->AddForce(force);
    }
}

std::vector<Money*> Money::Enabled() {
    return eng::EnabledSet<Money>::OfType().Items();
}

void Money::OnEnable() {
    eng::EnabledSet<Money>::OfType().Add(*this);
    _transform = &transform();
    _rigidbody = gameObject()->GetComponent<eng::Rigidbody>();
    // Layer and velocities are reset on every enabling, because a reused object keeps those of its
    // last use.
    gameObject()->SetLayer(PhysicsLayerNames::Default());
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    _holeController = LevelHole();
}

void Money::OnDisable() {
    eng::EnabledSet<Money>::OfType().Remove(*this);
    eng::Tweens::Kill(gameObject());
}

void Money::OnAfterFrame() {
    if (transform().position().y >= kPayDepth) {
        return;
    }
    if (isConnectedToGrinder) {
        if (Grinder* g = grinder.Get()) {
            g->FreeSlot(index, gameObject());
        }
    }
    // Looked up again here, as the hole may not have been set when this money was enabled.
    if (!_holeController) {
        _holeController = LevelHole();
    }
    if (HoleController* hole = _holeController.Get()) {
        hole->MoneyAdded(addAmount);
    }
    // Comes last, after the slot and the payment are settled, and also runs when no hole was
    // found.
    Murn::PrefabPoolSystem::Disable(gameObject());
}
