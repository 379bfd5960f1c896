/*
 * Turns each overlap report into at most one push towards the area's centre. OnEnable finds the
 * hole, and OnTriggerStay leaves early when there is none or it is full, then branches on the
 * collider's kind. OnTriggerExit makes the kind lookup forget the collider.
 */
#include "gameplay/ForceArea.h"

#include "core/Setting.h"
#include "framework/MurnDebug.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/Eatable.h"
#include "gameplay/HoleController.h"
#include "gameplay/LevelStock.h"
#include "gameplay/Money.h"

namespace {
constexpr float kGroundLevel = -0.1f;
}

void ForceArea::OnEnable() {
    _holeController = gameObject()->GetComponentInParent<HoleController>();
    if (!_holeController) {
        // An area with no hole above it takes the one that HoleController::OnEnable put into the
        // level stock.
        if (LevelStock* levels = LevelStock::Current()) {
            _holeController = levels->holeController;
        }
    }
}

void ForceArea::OnTriggerStay(eng::Collider& other) {
    const HoleController* hole = _holeController.Get();
    if (!hole || hole->IsCapacityFull()) {
        return;
    }
    const float power = Setting::Instance->holeAreaSuckPower;
    const auto kind = _kinds.Of(other);
    if (Eatable* eatable = kind.Get<Eatable>()) {
        // Most of what lies in the wide pull rests, kinematic, and takes no force: nothing to
        // work out for it (unless the forces are being logged).
        if (!eatable->TakesForces() && !Murn::MurnDebug::Output) {
            return;
        }
        const glm::vec3 p = eatable->transform().position();
        if (p.y < kGroundLevel) {
            return;
        }
        const glm::vec3 force = SafeNormalize(transform().position() - p) * power;
        LogVariable(force.x);
        eatable->ApplyForce(force);
        return;
    }
    if (Money* money = kind.Get<Money>()) {
        const glm::vec3 p = money->transform().position();
        if (p.y < kGroundLevel) {
            return;
        }
        // Power counts twice: at 3, money is pulled with 9 and an eatable with 3.
        money->ApplyForce(SafeNormalize(transform().position() - p) * power * power);
    }
}
