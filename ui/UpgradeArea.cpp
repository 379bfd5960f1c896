/*
 * Turns trigger reports into calls that open and close the upgrade menu, by keeping the ids of the
 * hole colliders now inside. Enter, exit and disable all work on that one set. BindToLevel is the
 * separate entry point that finds the area's behaviour or adds it.
 */
#include "ui/UpgradeArea.h"

#include "engine/physics/Collider.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "ui/UIIngameMenuManager.h"

#include <vector>

UpgradeArea* UpgradeArea::BindToLevel() {
    // The remembered area is reused only while it is active and neither it nor its object is due
    // for destruction; otherwise the level is searched again.
    if (UpgradeArea* bound = s_bound.Get(); bound && !bound->IsDestroyRequested() &&
                                            bound->gameObject()->activeInHierarchy() &&
                                            !bound->gameObject()->IsDestroyRequested()) {
        return bound;
    }
    eng::Transform* root = GameplayHooks::UpgradeAreaTransform();
    if (!root) {
        return nullptr;
    }
    eng::GameObject* go = root->gameObject();
    UpgradeArea* area = go->GetComponent<UpgradeArea>();
    if (!area) {
        area = go->AddComponent<UpgradeArea>();
    }
    s_bound = area;
    return area;
}

void UpgradeArea::OnTriggerEnter(eng::Collider& other) {
    HoleController* hole = FindOnCollider<HoleController>(other);
    if (!hole) {
        return;
    }
    // Must be read before the insert. If colliders 7 and 8 enter, 7 opens the menu and 8 is only
    // recorded; the menu closes once both have left.
    const bool first = _holeColliders.empty();
    _holeColliders.insert(other.GetInstanceID());
    if (!first) {
        return;
    }
    if (GameplayHooks::IsActive(hole->upgradeIndicator.Get())) {
        GameplayHooks::Deactivate(hole->upgradeIndicator.Get());
    }
    if (UIIngameMenuManager* hud = UIIngameMenuManager::Instance()) {
        hud->TurnOnUpgradeMenu();
    }
}

void UpgradeArea::OnTriggerExit(eng::Collider& other) {
    // No hole lookup is needed: erase returns 0 for a collider that was never recorded.
    if (_holeColliders.erase(other.GetInstanceID()) == 0 || !_holeColliders.empty()) {
        return;
    }
    if (UIIngameMenuManager* hud = UIIngameMenuManager::Instance()) {
        hud->TurnOffUpgradeMenu();
    }
}

void UpgradeArea::OnDisable() {
    if (_holeColliders.empty()) {
        return;
    }
    _holeColliders.clear();
    if (UIIngameMenuManager* hud = UIIngameMenuManager::Instance()) {
        hud->TurnOffUpgradeMenu();
    }
}
