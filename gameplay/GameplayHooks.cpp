/*
 * Forwards calls to replaceable functions and does simple default work where none is installed.
 * The default arrows keep their targets by instance id and the area search keeps its last answer,
 * both in statics shared by the whole process. Reset empties seams, events and both stores, and is
 * registered with the run state so that a new run inherits nothing.
 */
#include "gameplay/GameplayHooks.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RunState.h"
#include "engine/Scene.h"

#include <map>

namespace {
// Targets of the default arrows, by arrow.
std::map<int32_t, eng::Ref<eng::Transform>>& ArrowTargets() {
    // Built on first use, so the order of static initialisation across source files does not
    // matter.
    static std::map<int32_t, eng::Ref<eng::Transform>> targets;
    return targets;
}

// The upgrade area found last: the bot and the HUD ask every frame, and a search walks every
// root object of every loaded scene.
eng::Ref<eng::Transform>& FoundUpgradeArea() {
    static eng::Ref<eng::Transform> found;
    return found;
}

bool IsUpgradeArea(const eng::GameObject& root) {
    return root.name == "UpgradeArea" && root.activeInHierarchy() && !root.IsDestroyRequested();
}
} // namespace

void GameplayHooks::ProgressBar(float progress) {
    if (UpdateProgressBar) {
        UpdateProgressBar(progress);
    }
}

void GameplayHooks::TurnOffFakeMenu() {
    if (FakeMenuTurnOff) {
        FakeMenuTurnOff();
    }
}

eng::Transform* GameplayHooks::UpgradeAreaTransform() {
    // An installed function answers alone: its null is passed on and no search follows.
    if (FindUpgradeArea) {
        return FindUpgradeArea();
    }
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) {
        return nullptr;
    }
    // The kept area counts only while it is still an active root of that name; otherwise the
    // scenes are searched again.
    if (eng::Transform* cached = FoundUpgradeArea().Get();
        cached && !cached->parent() && IsUpgradeArea(*cached->gameObject())) {
        return cached;
    }
    eng::Transform* found = nullptr;
    for (eng::Scene* scene : engine->loadedScenes()) {
        for (eng::GameObject* root : scene->GetRootGameObjects()) {
            // The first match in scene order wins; the loops run on, but later matches are
            // ignored.
            if (!found && IsUpgradeArea(*root)) {
                found = &root->transform();
            }
        }
    }
    // A failed search stores null, so the next call searches again.
    FoundUpgradeArea() = found;
    return found;
}

void GameplayHooks::Activate(eng::GameObject* arrow, eng::Transform* target) {
    if (!arrow) {
        return;
    }
    if (ActivateIndicator) {
        ActivateIndicator(arrow, target);
        return;
    }
    // Kept by the default only: with ActivateIndicator installed, IndicatorTarget learns nothing
    // of the arrow.
    ArrowTargets()[arrow->GetInstanceID()] = target;
    for (eng::Transform* child : arrow->transform().children()) {
        child->gameObject()->SetActive(true);
    }
}

void GameplayHooks::Deactivate(eng::GameObject* arrow) {
    if (!arrow) {
        return;
    }
    if (DeactivateIndicator) {
        DeactivateIndicator(arrow);
        return;
    }
    // The target stays in the map, so IndicatorTarget still returns it for a hidden arrow.
    for (eng::Transform* child : arrow->transform().children()) {
        child->gameObject()->SetActive(false);
    }
}

bool GameplayHooks::IsActive(eng::GameObject* arrow) {
    if (!arrow) {
        return false;
    }
    if (IsIndicatorActive) {
        return IsIndicatorActive(arrow);
    }
    // The first child speaks for all, as the defaults switch them together. An arrow without
    // children counts as inactive.
    const auto& children = arrow->transform().children();
    return !children.empty() && children.front()->gameObject()->activeSelf();
}

eng::Transform* GameplayHooks::IndicatorTarget(eng::GameObject* arrow) {
    if (!arrow) {
        return nullptr;
    }
    auto it = ArrowTargets().find(arrow->GetInstanceID());
    return it == ArrowTargets().end() ? nullptr : it->second.Get();
}

void GameplayHooks::Reset() {
    UpdateProgressBar = nullptr;
    FakeMenuTurnOff = nullptr;
    FindUpgradeArea = nullptr;
    FoundUpgradeArea() = nullptr;
    ActivateIndicator = nullptr;
    DeactivateIndicator = nullptr;
    IsIndicatorActive = nullptr;
    MoneyEarnedEvent.Clear();
    MoneyCreatedEvent.Clear();
    MoneyPickedUpEvent.Clear();
    for (auto* e :
         {&HoleFullEvent, &GrinderWorkEvent, &BridgeRisingEvent, &KeyPieceSunkEvent, &KeyCompleteEvent}) {
        e->Clear();
    }
    ArrowTargets().clear();
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&GameplayHooks::Reset);
