/*
 * Shows the one-time hints by polling the game once per frame while a level is being played. The
 * flags of hints already seen are loaded from the store on start and written back as soon as a
 * hint is raised, before the player has reacted to it. Level events switch the polling on and off:
 * a level start may raise the drag hand, while success, failure or a new load takes down whatever
 * is showing. In between, OnFrame lets three watchers decide from the hole's position and the
 * HUD's state when a hint appears or goes.
 */
#include "ui/Onboarding.h"

#include "core/Data.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "gameplay/HoleController.h"
#include "gameplay/UpgradeLadder.h"
#include "levels/LevelManager.h"
#include "ui/Tutorial.h"
#include "ui/UIIngameMenuManager.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

OnboardingFlags OnboardingFlags::Parse(const std::string& text) {
    OnboardingFlags flags;
    // With exceptions switched off, malformed text gives a discarded value, which is no object, so
    // the check below handles it together with valid JSON of another kind.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        return flags;
    }
    // Each flag is read on its own, so one bad entry does not cost the others: {"drag": 1,
    // "upgrade": true} leaves drag false and sets upgrade.
    auto read = [&j](const char* name, bool& out) {
        if (auto it = j.find(name); it != j.end() && it->is_boolean()) {
            out = it->get<bool>();
        }
    };
    read("drag", flags.drag);
    read("upgrade", flags.upgrade);
    read("booster", flags.booster);
    return flags;
}

std::string OnboardingFlags::Serialize() const {
    return nlohmann::json{{"drag", drag}, {"upgrade", upgrade}, {"booster", booster}}.dump();
}

// Without a store the flags keep their defaults, so the hints count as unseen for this run.
void Onboarding::OnStart() {
    if (const eng::KeyValueStore* store = Murn::DataManager::Store()) {
        _seen = OnboardingFlags::Parse(store->GetString(StoreKey, "{}"));
    }
}

void Onboarding::OnEnable() {
    GameManager::LevelStartEvent.Add(this, &Onboarding::LevelStarted);
    GameManager::LevelSuccessEvent.Add(this, &Onboarding::LevelOver);
    GameManager::LevelFailEvent.Add(this, &Onboarding::LevelOver);
    GameManager::LevelLoadEvent.Add(this, &Onboarding::LevelOver);
}

void Onboarding::OnDisable() {
    GameManager::LevelStartEvent.Remove(this, &Onboarding::LevelStarted);
    GameManager::LevelSuccessEvent.Remove(this, &Onboarding::LevelOver);
    GameManager::LevelFailEvent.Remove(this, &Onboarding::LevelOver);
    GameManager::LevelLoadEvent.Remove(this, &Onboarding::LevelOver);
}

// Writes the three flags together under one key, so a caller sets its flag in _seen first. Without
// a store the flag still holds in memory.
void Onboarding::Save() {
    if (eng::KeyValueStore* store = Murn::DataManager::Store()) {
        store->SetString(StoreKey, _seen.Serialize());
        store->SaveSoon();
    }
}

void Onboarding::Hide(eng::Ref<eng::GameObject>& hint) {
    if (eng::GameObject* go = hint.Get(); go && go->activeSelf()) {
        go->SetActive(false);
    }
}

void Onboarding::LevelStarted() {
    _playing = true;
    // Makes WatchDrag take a new starting point on its next run, rather than measure from where
    // the hole stood in an earlier level.
    _dragFromSet = false;
    if (!_seen.drag) {
        _seen.drag = true;
        _dragShown = true;
        Save();
        if (eng::GameObject* hand = dragHint.Get()) {
            hand->SetActive(true);
        }
    }
}

void Onboarding::LevelOver() {
    _playing = false;
    _dragShown = false;
    Hide(dragHint);
    Hide(boosterHint);
    // Dismisses the highlight only if WatchUpgrade raised it; one put up by other code stays.
    if (Murn::Tutorial* highlight = tutorial.Get(); _upgradeShown && highlight) {
        highlight->Dismiss();
    }
    _upgradeShown = false;
}

void Onboarding::WatchDrag() {
    if (!_dragShown) {
        return;
    }
    const LevelManager* levels = LevelManager::Instance();
    const HoleController* hole = levels ? levels->holeController.Get() : nullptr;
    if (!hole) {
        return;
    }
    const glm::vec3 at = hole->transform().position();
    // The first frame with a hole fixes the starting point, since the hole may not be reachable
    // yet when the level starts.
    if (!_dragFromSet) {
        _dragFrom = at;
        _dragFromSet = true;
    }
    // Straight distance from the start over the ground, height left out, not the length of the
    // path: moving 2 along x and 2 along z gives about 2.83 and keeps the hand, 2 and 2.5 gives
    // about 3.2 and hides it.
    if (glm::length(glm::vec2(at.x - _dragFrom.x, at.z - _dragFrom.z)) >= kDragDistance) {
        _dragShown = false;
        Hide(dragHint);
    }
}

void Onboarding::WatchUpgrade(UIIngameMenuManager& hud) {
    const eng::GameObject* menu = hud.upgradeMenuParent.Get();
    Murn::Tutorial* highlight = tutorial.Get();
    const bool shopOpen = menu && menu->activeInHierarchy();
    if (_upgradeShown) {
        // A hole still steered by a held thumb may roll off the area under the highlight: the
        // shop closes, and a highlight left over a button that is gone would only darken the
        // screen until a press bought the rung anyway.
        if (highlight && highlight->showing() && !shopOpen) {
            highlight->Dismiss();
        }
        // Also reached when the highlight went away by itself, for instance after a press; the
        // flag has to follow, or LevelOver would dismiss a highlight that is no longer this
        // hint's.
        if (!highlight || !highlight->showing()) {
            _upgradeShown = false;
        }
        return;
    }
    if (_seen.upgrade || !shopOpen || !highlight) {
        return;
    }
    // The button the player can pay for, in the shop's own order of preference.
    eng::Button* button = nullptr;
    for (UpgradeKind kind : UpgradeLadder::kAll) {
        if (!UpgradeLadder::CurrentCanPay(kind)) {
            continue;
        }
        eng::Ref<eng::Button>& ref = hud.upgradeButton(kind).button;
        if (eng::Button* b = ref.Get(); b && b->IsInteractable()) {
            button = b;
            break;
        }
    }
    if (!button) {
        return;
    }
    // Set only once a payable, interactable button is found, so opening the shop without money
    // leaves the hint for a later visit.
    _seen.upgrade = true;
    _upgradeShown = true;
    Save();
    // The callback is empty because the end of the highlight is noticed through showing() on a
    // later frame.
    highlight->ActiveTutorialButton(button, [] {});
}

void Onboarding::WatchBoosters(UIIngameMenuManager& hud) {
    eng::GameObject* hand = boosterHint.Get();
    if (!hand) {
        return;
    }
    // The hand's own active state tells whether the hint is running. The clock uses unscaled time,
    // so it counts down even while game time is slowed or stopped.
    if (hand->activeSelf()) {
        _boosterClock -= eng::Time::unscaledDeltaTime();
        if (_boosterClock <= 0.0f) {
            hand->SetActive(false);
        }
        return;
    }
    if (_seen.booster || !hud.isButtonOpened) {
        return;
    }
    _seen.booster = true;
    Save();
    _boosterClock = kBoosterHintTime;
    hand->SetActive(true);
}

void Onboarding::OnFrame() {
    if (!_playing) {
        return;
    }
    WatchDrag();
    if (UIIngameMenuManager* hud = UIIngameMenuManager::Instance()) {
        WatchUpgrade(*hud);
        WatchBoosters(*hud);
    }
}
