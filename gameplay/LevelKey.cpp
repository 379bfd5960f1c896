/*
 * Watches the key's pieces and, once all are under the level, plays the level's ending. OnEnable
 * finds the hole and points its key arrow here; OnAfterFrame checks the pieces and calls
 * CompleteLevel once, guarded by _isComplete. That opens the bridge and starts a sequence that
 * carries the hole to the spawn point and on to the next level's target while its radius grows.
 * Success is reported, and the key destroyed, only when the sequence ends, or at once if there is
 * no hole.
 */
#include "gameplay/LevelKey.h"

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Extension.h"
#include "gameplay/BridgeController.h"
#include "gameplay/FollowObject.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "gameplay/IndicatorComponent.h"
#include "gameplay/LevelKeyPiece.h"
#include "gameplay/LevelKeySpawnPose.h"
#include "gameplay/LevelStock.h"
#include "gameplay/MurnCamera.h"
#include "gameplay/NextLevelTargetPos.h"

#include <algorithm>

namespace {

FollowObject* CameraFollower() {
    const eng::Camera* camera = MurnCamera::CurrentCamera();
    return camera ? camera->gameObject()->GetComponent<FollowObject>() : nullptr;
}

} // namespace

float LevelKey::NextLevelRadius(int currentLevel, int levelCount) {
    const Setting& s = *Setting::Instance;
    const auto& sizes = s.levelMinMaxSizes;
    if (sizes.empty()) {
        return s.startRadius;
    }
    // The level number wraps round the level count and is then held within the size table. Level
    // 12 of 10 gives index 2; with only two sizes in the table that becomes 1, the last entry.
    const int wrapped = levelCount > 0 ? currentLevel % levelCount : 0;
    const int index = std::clamp(wrapped, 0, static_cast<int>(sizes.size()) - 1);
    return s.startRadius * sizes[static_cast<std::size_t>(index)].y;
}

void LevelKey::OnEnable() {
    _transform = &transform();
    _rigidbody = gameObject()->GetComponent<eng::Rigidbody>();
    LevelStock* levels = LevelStock::Current();
    // The level's own hole is preferred; the search by type covers a missing level stock or one
    // with no hole set.
    _holeController = levels && levels->holeController
                          ? levels->holeController.Get()
                          : eng::Engine::Current()->FindObjectOfType<HoleController>();
    _isComplete = false;
    if (HoleController* hole = _holeController.Get()) {
        GameplayHooks::Activate(hole->keyIndicator.Get(), &transform());
    }
}

bool LevelKey::AllPiecesUnderLevel() const {
    // An empty list also counts as complete, since all_of is true when there is nothing to test.
    return std::all_of(levelKeyPieces.begin(), levelKeyPieces.end(),
                       [](const eng::Ref<LevelKeyPiece>& piece) {
                           // A piece destroyed by something else can no longer be swallowed: it counts as
                           // gone.
                           const LevelKeyPiece* p = piece.Get();
                           return !p || p->isUnderLevel;
                       });
}

void LevelKey::OnAfterFrame() {
    // A key swallowed after the level was given up does not win it.
    const HoleController* hole = _holeController.Get();
    // With no hole there is no levelOver to ask, and the pieces alone decide.
    if (!_isComplete && !(hole && hole->levelOver()) && AllPiecesUnderLevel()) {
        CompleteLevel();
    }
}

void LevelKey::CompleteLevel() {
    if (_isComplete) {
        return;
    }
    // Set before the event goes out, so a handler that leads back here finds the work already
    // taken.
    _isComplete = true;
    GameplayHooks::KeyCompleteEvent.Invoke();
    eng::Engine* engine = eng::Engine::Current();
    HoleController* hole = _holeController.Get();
    if (hole) {
        hole->StopMovement();
        GameplayHooks::Deactivate(hole->keyIndicator.Get());
    }
    // Its screen marker goes with the arrow: there is nothing left to look for.
    if (auto* marker = gameObject()->GetComponent<IndicatorComponent>()) {
        marker->show = false;
    }
    // The bridge, the target and the spawn pose are each optional; the trip below falls back to
    // the hole's own position.
    if (BridgeController* bridge = engine->FindObjectOfType<BridgeController>()) {
        bridge->OpenBridge();
    }
    const NextLevelTargetPos* target = engine->FindObjectOfType<NextLevelTargetPos>();
    const LevelKeySpawnPose* spawn = engine->FindObjectOfType<LevelKeySpawnPose>();

    // Held as a reference and captured by value: finish runs long after this function has
    // returned, and the key may be gone by then.
    const eng::Ref<eng::GameObject> key(gameObject());
    auto finish = [key] {
        GameManager::OnLevelSuccess();
        if (eng::GameObject* k = key.Get()) {
            eng::Engine::Current()->Destroy(k);
        }
    };
    if (!hole) {
        finish(); // nothing to drive: the level is still won
        return;
    }

    // Switches off the colliders on the body and all its children, inactive ones included, before
    // the trip starts, so they make no contacts on the way.
    if (eng::Transform* body = hole->parent.Get()) {
        std::vector<eng::Collider*> colliders;
        body->gameObject()->GetComponentsInChildren<eng::Collider>(colliders, true);
        for (eng::Collider* c : colliders) {
            c->SetEnabled(false);
        }
    }

    // The whole hole travels (body, disk and water hang under it, and the camera follows it).
    eng::Transform* mover = &hole->transform();
    const glm::vec3 spawnPoint =
        Murn::Extension::ChangeY(spawn ? spawn->transform().position() : mover->position(), 0.0f);
    // Both points are read now, before anything moves. Without a target the second leg therefore
    // leads back to where the hole stood when the key was completed, not to the spawn point.
    const glm::vec3 targetPoint = target ? target->transform().position() : mover->position();
    auto getter = [mover] { return mover->position(); };
    auto setter = [mover](glm::vec3 p) { mover->SetPosition(p); };

    // Growth starts from the current radius, whatever it is, so there is no jump in size at the
    // start.
    const float from = Murn::DataManager::LiveStats().radius;
    // A level count of 0 makes NextLevelRadius use the first size entry.
    const float to = NextLevelRadius(GameManager::CurrentLevel,
                                     LevelStock::Current() ? LevelStock::Current()->GetLevelCount() : 0);
    const eng::Ref<HoleController> holeRef(hole);
    // No ease of its own: the tween library's default shapes the growth.
    eng::TweenHandle grow = eng::Tweens::Value<float>(from, to, kTripTime, [holeRef](float radius) {
        // Written first because neither the camera follower nor the hole is handed the new radius
        // in the calls that follow.
        Murn::DataManager::LiveStats().radius = radius; // the record takes it at the level's save
        if (FollowObject* follower = CameraFollower()) {
            follower->SetDistance();
        }
        if (HoleController* h = holeRef.Get()) {
            h->SetRadius();
        }
    });

    eng::Sequence trip = eng::Tweens::NewSequence();
    // Append puts steps one after another and Join runs the growth alongside the step just
    // appended. So the hole returns to the spawn point, waits kPauseTime, then travels and grows
    // together for kTripTime, and finish runs after that. The sequence advances in the physics
    // phase, not with the drawn frames.
    trip.Append(eng::Tweens::To<glm::vec3>(getter, setter, spawnPoint, kBackToSpawnTime)
                    .SetEase(eng::Ease::Linear))
        .AppendInterval(kPauseTime)
        .Append(eng::Tweens::To<glm::vec3>(getter, setter, targetPoint, kTripTime).SetEase(eng::Ease::Linear))
        .Join(grow)
        .SetEase(eng::Ease::Linear)
        .SetUpdate(eng::UpdatePhase::Physics)
        .SetTarget(hole->gameObject())
        .OnComplete(finish);
}
