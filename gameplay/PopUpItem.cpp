/*
 * Runs a pick-up from its bobbing to its removal. The hole's trigger opens and closes the offer,
 * and the answer sends the pick-up into the hole or up out of view, after which it is destroyed.
 * Being taken, being declined and the level's end each set the leaving flag, which makes later
 * trigger events do nothing. Movement is done by tweens bound to the transform, so one kill call
 * stops whichever is running.
 */
#include "gameplay/PopUpItem.h"

#include "core/GameManager.h"
#include "engine/EnabledSet.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/graphics/Camera.h"
#include "framework/Extension.h"
#include "gameplay/BoosterScreen.h"
#include "gameplay/BuffManager.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/HoleController.h"
#include "gameplay/LevelStock.h"
#include "gameplay/MurnCamera.h"

namespace {
constexpr float kBobHeight = 0.5f;
constexpr float kBobTime = 0.5f;
constexpr float kLeaveTime = 0.25f;
// A world height, not a distance to rise: a pick-up at height 2 climbs 28 units, one at height 5
// climbs 25.
constexpr float kDisolveHeight = 30.0f;
} // namespace

std::vector<PopUpItem*> PopUpItem::Enabled() {
    return eng::EnabledSet<PopUpItem>::OfType().Items();
}

void PopUpItem::OnEnable() {
    eng::EnabledSet<PopUpItem>::OfType().Add(*this);
    // It faces the viewer.
    if (const eng::Camera* camera = MurnCamera::CurrentCamera()) {
        transform().SetRotation(camera->transform().rotation());
    }
    LevelStock* levels = LevelStock::Current();
    // The level's own hole is preferred; the search through the engine's objects is the fallback.
    _hole = levels && levels->holeController ? levels->holeController.Get()
                                             : eng::Engine::Current()->FindObjectOfType<HoleController>();
    GameManager::LevelEndEvent.Add(this, &PopUpItem::LevelEnded);
}

void PopUpItem::OnDisable() {
    eng::EnabledSet<PopUpItem>::OfType().Remove(*this);
    GameManager::LevelEndEvent.Remove(this, &PopUpItem::LevelEnded);
    // Bobbing has no end of its own, so it is stopped here together with any flight.
    eng::Tweens::Kill(&transform());
}

HoleController* PopUpItem::hole() const {
    return _hole.Get();
}

void PopUpItem::LevelEnded() {
    // Going with the level counts as the hole leaving it: an offer left open would outlive
    // its pick-up and be accepted in the next level.
    if (_touched && !_leaving && BoosterScreen::ClosePopUp) {
        BoosterScreen::ClosePopUp();
    }
    _leaving = true;
    eng::Engine::Current()->Destroy(gameObject());
}

void PopUpItem::StartAnim() {
    eng::Transform* t = &transform();
    eng::Ref<eng::Transform> ref(t);
    // The end point is fixed from the position at this call, so the pick-up must already be at its
    // resting place. Resting at height 1, it moves to 1.5 in half a second and back to 1 in the
    // next. The weak reference lets the callbacks cope with a transform that is gone.
    eng::Tweens::To<glm::vec3>([ref] { return ref ? ref->position() : glm::vec3(0.0f); },
                               [ref](glm::vec3 v) {
                                   if (ref) {
                                       ref->SetPosition(v);
                                   }
                               },
                               t->position() + glm::vec3(0.0f, kBobHeight, 0.0f), kBobTime)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetTarget(t);
}

void PopUpItem::Eat() {
    _leaving = true;
    eng::Transform* t = &transform();
    // The bobbing would fight the flight for the position.
    eng::Tweens::Kill(t);
    const HoleController* hole = _hole.Get();
    // The hole's position is read once, so the flight does not follow a hole that moves on during
    // the quarter second. Without a hole the end is the pick-up's own position: it waits there for
    // that time and is then destroyed.
    const glm::vec3 end = hole ? hole->transform().position() : t->position();
    eng::Ref<eng::Transform> ref(t);
    eng::Ref<eng::GameObject> go(gameObject());
    eng::Tweens::To<glm::vec3>([ref] { return ref ? ref->position() : glm::vec3(0.0f); },
                               [ref](glm::vec3 v) {
                                   if (ref) {
                                       ref->SetPosition(v);
                                   }
                               },
                               end, kLeaveTime)
        .SetTarget(t)
        .OnComplete([go] {
            if (go) {
                eng::Engine::Current()->Destroy(go.Get());
            }
        });
}

void PopUpItem::Disolve() {
    _leaving = true;
    eng::Transform* t = &transform();
    eng::Tweens::Kill(t);
    eng::Ref<eng::Transform> ref(t);
    eng::Ref<eng::GameObject> go(gameObject());
    // Only the height is tweened; x and z are taken from the current position at each step.
    eng::Tweens::To<float>([ref] { return ref ? ref->position().y : 0.0f; },
                           [ref](float y) {
                               if (ref) {
                                   ref->SetPosition(Murn::Extension::ChangeY(ref->position(), y));
                               }
                           },
                           kDisolveHeight, kLeaveTime)
        .SetTarget(t)
        .OnComplete([go] {
            if (go) {
                eng::Engine::Current()->Destroy(go.Get());
            }
        });
}

bool PopUpItem::IsHole(const eng::Collider& other) {
    // The hole's own trigger belongs to the hole's body; its wider suction area is a body of
    // its own and does not count as touching.
    return FindOnCollider<HoleController>(other) != nullptr;
}

void PopUpItem::OnTriggerEnter(eng::Collider& other) {
    // A pick-up on its way into the hole may touch it again, which must not open a second offer.
    if (_leaving || !IsHole(other)) {
        return;
    }
    _touched = true;
    if (BuffManager* buffs = BuffManager::Instance()) {
        buffs->ShowPopUp(*this);
    }
}

void PopUpItem::OnTriggerExit(eng::Collider& other) {
    // Once the offer is answered, losing contact during the flight must not close a screen that
    // may by then serve another pick-up.
    if (_leaving || !IsHole(other)) {
        return;
    }
    _touched = false;
    if (BoosterScreen::ClosePopUp) {
        BoosterScreen::ClosePopUp();
    }
}
