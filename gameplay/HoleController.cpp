#include "gameplay/HoleController.h"

#include <algorithm>
#include <cmath>

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Extension.h"
#include "framework/MurnCoroutine.h"
#include "framework/PrefabPoolSystem.h"
#include "gameplay/BoosterState.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/Eatable.h"
#include "gameplay/FloatingText.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/Grinder.h"
#include "gameplay/HoleMovement.h"
#include "gameplay/Money.h"
#include "gameplay/MurnCamera.h"
#include "gameplay/PhysicsLayerNames.h"
#include "gameplay/TrailRenderer.h"
#include "gameplay/UpgradeLadder.h"
#include "levels/LevelKey.h"
#include "levels/LevelKeyPiece.h"
#include "levels/LevelManager.h"
#include "services/AdManager.h"

namespace {

constexpr glm::vec3 kLeftDoorOpen{1.0f, -5.0f, 0.0f};
constexpr glm::vec3 kRightDoorOpen{-1.0f, -5.0f, 0.0f};
constexpr float kFlightTime = 1.0f;
constexpr float kMaxReleaseInterval = 0.1f;

HoleStats& Stats() { return Murn::DataManager::GameData->currentStats; }

// Tweens a transform's local position, bound to the transform's object.
void TweenLocalPosition(eng::GameObject* go, const glm::vec3& end, float duration) {
    eng::Transform* t = &go->transform();
    eng::Tweens::To<glm::vec3>([t] { return t->localPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); }, end, duration)
        .SetTarget(go);
}

}  // namespace

bool HoleController::IsCapacityFull() const { return !BoosterState::capacityBuffActive() && currentCapacity >= capacity; }

int HoleController::RoundHalfEven(float value) {
    const float lower = std::floor(value);
    const float diff = value - lower;
    int result = static_cast<int>(lower);
    if (diff > 0.5f || (diff == 0.5f && (result % 2 != 0))) {
        ++result;
    }
    return result;
}

int HoleController::SizeOf(const eng::Transform& transform) { return RoundHalfEven(transform.localScale().x); }

void HoleController::SetCapacity() {
    const auto& ladder = Setting::Instance->capacityUpgrades;
    const auto index = static_cast<std::size_t>(std::clamp(Stats().capacityIndex, 0, static_cast<int>(ladder.size()) - 1));
    capacity = static_cast<int>(ladder[index].upgradedValue);
}

void HoleController::SetRadius() {
    _scaleTween.Kill();
    holeRadius = Stats().radius * BoosterState::GetSizeBuffRatio();
    const float r = holeRadius;
    if (eng::Transform* p = parent.Get()) {
        p->SetLocalScale(glm::vec3(r));
    }
    if (eng::Transform* d = disk.Get()) {
        d->SetLocalScale(glm::vec3(r));
    }
    if (eng::Transform* w = water.Get()) {
        w->SetLocalScale(glm::vec3(r, 1.0f, r));
    }
    _scaleAnimPLaying = false;
}

void HoleController::TurnOnFullText() {
    if (eng::GameObject* sign = fullParent.Get()) {
        sign->SetActive(true);
    }
}

void HoleController::TurnOffFullText() {
    if (eng::GameObject* sign = fullParent.Get()) {
        sign->SetActive(false);
    }
}

void HoleController::OpenDoors() {
    if (!_isClosed) {
        return;
    }
    const float time = Setting::Instance->closeAndOpenTime;
    for (auto [door, open] : {std::pair{leftDoor.Get(), kLeftDoorOpen}, std::pair{rightDoor.Get(), kRightDoorOpen}}) {
        if (door) {
            eng::Tweens::Kill(door);
            TweenLocalPosition(door, open, time);
        }
    }
    _isClosed = false;
}

void HoleController::CloseDoors() {
    if (_isClosed) {
        return;
    }
    const float time = Setting::Instance->closeAndOpenTime;
    for (eng::GameObject* door : {leftDoor.Get(), rightDoor.Get()}) {
        if (door) {
            eng::Tweens::Kill(door);
            TweenLocalPosition(door, glm::vec3(0.0f), time);
        }
    }
    _isClosed = true;
}

void HoleController::Release(Grinder& grinder) {
    if (collectedObjects.empty()) {
        return;
    }
    const eng::Ref<eng::GameObject> newest = collectedObjects.back();
    collectedObjects.pop_back();
    eng::GameObject* object = newest.Get();
    if (!object) {
        return;  // gone with something else; nothing left to fly
    }
    currentCapacity -= SizeOf(object->transform());
    object->SetLayer(PhysicsLayerNames::EatableDestroyLevel());

    const glm::vec3 holePosition = transform().position();
    object->transform().SetPosition(holePosition - glm::vec3(0.0f, 5.0f, 0.0f));
    object->SetActive(true);
    if (auto* collider = object->GetComponent<eng::Collider>()) {
        collider->SetEnabled(false);
    }
    // Its enabling may have made it dynamic again; the flight is driven, not simulated.
    if (auto* body = object->GetComponent<eng::Rigidbody>()) {
        body->SetIsKinematic(true);
    }

    const glm::vec3 p0 = holePosition;
    const glm::vec3 p2 = grinder.releasePoint ? grinder.releasePoint->position() : grinder.transform().position();
    const glm::vec3 p1 = (p0 + p2) * 0.5f + glm::vec3(0.0f, 10.0f, 0.0f);

    eng::Transform* t = &object->transform();
    const glm::vec3 scale = t->localScale();
    t->SetLocalScale(glm::vec3(0.0f));
    eng::Tweens::To<glm::vec3>([t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, scale * 0.5f, 0.5f)
        .SetTarget(object);

    const Setting& s = *Setting::Instance;
    auto* trail = object->AddComponent<TrailRenderer>();
    trail->material = s.trailMaterial;
    trail->time = 0.3f;
    trail->colorGradient = s.trailGradient;
    trail->widthCurve = s.trailWidthCurve;

    const eng::Ref<Grinder> grinderRef(&grinder);
    eng::Tweens::Value<float>(0.0f, 1.0f, kFlightTime,
                              [t, p0, p1, p2](float time) { t->SetPosition(Murn::Extension::GetPointOnBezier(p0, p1, p2, time)); })
        .SetEase(eng::Ease::Linear)
        .SetTarget(object)
        .OnComplete([newest, grinderRef] {
            eng::GameObject* flown = newest.Get();
            if (!flown) {
                return;
            }
            if (auto* trailRenderer = flown->GetComponent<TrailRenderer>()) {
                eng::Engine::Current()->Destroy(trailRenderer);
            }
            if (auto* body = flown->GetComponent<eng::Rigidbody>()) {
                body->SetIsKinematic(false);
            }
            if (auto* collider = flown->GetComponent<eng::Collider>()) {
                collider->SetEnabled(true);
            }
            if (Grinder* target = grinderRef.Get()) {
                if (const Eatable* eatable = flown->GetComponent<Eatable>()) {
                    target->EmitParticle(eatable->color);
                    target->CreateMoney(eatable->activeMoney);
                }
            }
            eng::Engine::Current()->Destroy(flown);
        });
}

void HoleController::StopMovement() {
    if (HoleMovement* movement = holeMovement.Get()) {
        movement->isActive = false;
    }
}

void HoleController::MoneyAdded(BigMoney addAmount) {
    showMoney = showMoney + BoosterState::GetSellBuffRatio() * addAmount;
    ++_pendingMoneyObjects;
    moneyUpdated = true;
    GameplayHooks::MoneyPickedUpEvent.Invoke(addAmount);
}

void HoleController::MoneyShow() {
    Murn::DataManager::EarnMoney(showMoney);
    GameplayHooks::MoneyEarnedEvent.Invoke(showMoney, _pendingMoneyObjects);
    _pendingMoneyObjects = 0;

    const Setting& s = *Setting::Instance;
    const eng::ContentLibrary* content = eng::ContentLibrary::Current();
    const eng::Template* textTemplate = content ? content->FindTemplate(s.textPrefab) : nullptr;
    if (textTemplate && Murn::PrefabPoolSystem::PoolExists(*textTemplate)) {
        const glm::vec3 position = transform().position();
        eng::GameObject* text = Murn::PrefabPoolSystem::GetObject(*textTemplate, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        eng::Transform* t = &text->transform();
        if (const eng::Camera* camera = MurnCamera::CurrentCamera()) {
            t->LookAt(position + camera->transform().forward());
        }
        t->SetLocalScale(glm::vec3(1.0f) * Stats().radius * BoosterState::GetSizeBuffRatio());
        if (auto* label = text->GetComponent<FloatingText>()) {
            label->text = "+" + showMoney.ToString();
            label->color.a = 1.0f;
            const eng::Ref<FloatingText> labelRef(label);
            eng::Tweens::To<float>([labelRef] { return labelRef ? labelRef->color.a : 0.0f; },
                                   [labelRef](float a) {
                                       if (FloatingText* l = labelRef.Get()) {
                                           l->color.a = a;
                                       }
                                   },
                                   0.0f, 0.25f)
                .SetDelay(0.5f)
                .SetTarget(text);
        }
        const eng::Ref<eng::GameObject> textRef(text);
        eng::Tweens::To<float>([t] { return t->position().y; }, [t](float y) { t->SetPosition(Murn::Extension::ChangeY(t->position(), y)); },
                               Stats().radius * 5.0f, 1.0f)
            .SetEase(eng::Ease::Linear)
            .SetTarget(text)
            .OnComplete([textRef] {
                if (eng::GameObject* done = textRef.Get()) {
                    Murn::PrefabPoolSystem::Disable(done);
                }
            });
    }
    showMoney.SetZero();
    PointUpgradeArrowIfAffordable();
}

void HoleController::PointUpgradeArrowIfAffordable() {
    if (UpgradeLadder::CurrentAnyPayable() && !GameplayHooks::IsActive(upgradeIndicator.Get())) {
        GameplayHooks::Activate(upgradeIndicator.Get(), GameplayHooks::UpgradeAreaTransform());
    }
}

void HoleController::OnCreate() {
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->AfterLevelLoad();
    }
}

void HoleController::OnEnable() {
    collectedObjects.clear();
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->holeController = this;
    }
    EventManager::HoleRadiusUpgradeEvent.Add(this, &HoleController::SetRadius);
    EventManager::HoleCapacityUpgradeEvent.Add(this, &HoleController::SetCapacity);
    _releaseTimer = Murn::Timer(0.1f);
    _inReleaseArea = false;
    currentCapacity = 0;
    moneyShowTimer = Murn::Timer(Setting::Instance->moneyTextTime);
    showMoney.SetZero();
    _pendingMoneyObjects = 0;
    _wasFull = false;
}

void HoleController::OnDisable() {
    EventManager::HoleRadiusUpgradeEvent.Remove(this, &HoleController::SetRadius);
    EventManager::HoleCapacityUpgradeEvent.Remove(this, &HoleController::SetCapacity);
}

void HoleController::OnStart() {
    EventManager::OnHoleRadiusUpgrade();
    EventManager::OnHoleCapacityUpgrade();
    _isClosed = true;
    OpenDoors();
    GameplayHooks::Deactivate(upgradeIndicator.Get());
    GameplayHooks::Deactivate(moneyIndicator.Get());
    GameplayHooks::Deactivate(keyIndicator.Get());
}

void HoleController::StartFullPulse() {
    eng::Transform* p = parent.Get();
    if (!p) {
        return;
    }
    _scaleAnimPLaying = true;
    const float r = holeRadius;
    const eng::AnimationCurve curve = Setting::Instance->capacityFullAnimCurve;
    const eng::Ref<HoleController> self(this);
    _scaleTween = eng::Tweens::To<glm::vec3>([p] { return p->localScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); },
                                             glm::vec3(1.5f * r, 1.0f, 1.5f * r), 1.0f)
                      .SetEase(eng::EaseFunction([curve](float t) { return curve.Evaluate(t); }))
                      .SetTarget(p->gameObject())
                      .OnComplete([self] {
                          HoleController* hole = self.Get();
                          if (!hole) {
                              return;
                          }
                          hole->_scaleAnimPLaying = false;
                          if (eng::Transform* body = hole->parent.Get()) {
                              body->SetLocalScale(glm::vec3(hole->holeRadius));
                          }
                      });
}

void HoleController::DevShortcutKeys() {
    const eng::Input& input = eng::Input::Get();
    if (!DevShortcuts || !input.GetKey(eng::Key::Ctrl)) {
        return;
    }
    if (input.GetKeyDown(eng::Key::M)) {
        Murn::DataManager::EarnMoney(BigMoney(1, 0) + 2.0f * Murn::DataManager::GameData->money);
    }
    if (input.GetKeyDown(eng::Key::S)) {
        GameManager::OnLevelSuccess();
        GameManager::OnLevelEnd();
    }
}

void HoleController::OnFrame() {
    const bool full = IsCapacityFull();
    if (full && !_wasFull) {
        GameplayHooks::HoleFullEvent.Invoke();
    }
    _wasFull = full;
    if (full && !_isClosed) {
        Grinder* grinder = _grinder.Get();
        if (!grinder || !grinder->isActiveAndEnabled()) {
            grinder = eng::Engine::Current()->FindObjectOfType<Grinder>();
            _grinder = grinder;
        }
        GameplayHooks::Activate(moneyIndicator.Get(), grinder ? &grinder->transform() : nullptr);
        TurnOnFullText();
        CloseDoors();
    }
    if ((!full && _isClosed) || _inReleaseArea) {
        GameplayHooks::Deactivate(moneyIndicator.Get());
        TurnOffFullText();
        OpenDoors();
    }
    if (full && !_scaleAnimPLaying) {
        StartFullPulse();
    }
    const float dt = eng::Time::deltaTime();
    _releaseTimer.Update(dt);
    DevShortcutKeys();
    moneyShowTimer.Update(dt);
    if (moneyShowTimer.Done() && moneyUpdated) {
        MoneyShow();
        moneyUpdated = false;
    }
}

glm::vec3 HoleController::SuctionForce(const glm::vec3& objectPosition) const {
    const glm::vec3 d = SafeNormalize(transform().position() - objectPosition);
    return glm::vec3(d.x, -10.0f, d.z) * Setting::Instance->holeSuckPower;
}

void HoleController::OnTriggerEnter(eng::Collider& other) {
    const auto& kind = _kinds.Of(other);
    if (Eatable* eatable = kind.Get<Eatable>()) {
        if (!IsCapacityFull() && eatable->layerChangeDistance() >= eatable->minRadius) {
            eatable->gameObject()->SetLayer(PhysicsLayerNames::HoleLayer());
            eatable->WakeUp();
        }
        return;
    }
    if (Money* money = kind.Get<Money>()) {
        if (!IsCapacityFull()) {
            money->gameObject()->SetLayer(PhysicsLayerNames::HoleLayer());
        }
        return;
    }
    if (LevelKeyPiece* piece = kind.Get<LevelKeyPiece>()) {
        if (!IsCapacityFull()) {
            piece->gameObject()->SetLayer(PhysicsLayerNames::HoleLayer());
        }
        return;
    }
    if (kind.Get<Grinder>()) {
        _inReleaseArea = true;
        collectedCount = static_cast<int>(collectedObjects.size());
        StartRoutine(Murn::MurnCoroutine::Wait(1.0f, [] {
            if (AdManager* ads = AdManager::Instance()) {
                ads->ShowInterstitial();
            }
        }));
    }
}

void HoleController::OnTriggerStay(eng::Collider& other) {
    const auto& kind = _kinds.Of(other);
    if (Eatable* eatable = kind.Get<Eatable>()) {
        if (eatable->minRadius > eatable->layerChangeDistance() || IsCapacityFull()) {
            eatable->gameObject()->SetLayer(PhysicsLayerNames::Default());
        } else {
            eatable->ApplyForce(SuctionForce(eatable->transform().position()));
        }
        return;
    }
    if (Money* money = kind.Get<Money>()) {
        money->ApplyForce(SuctionForce(money->transform().position()));
        return;
    }
    if (LevelKeyPiece* piece = kind.Get<LevelKeyPiece>()) {
        piece->ApplyForce(SuctionForce(piece->transform().position()));
        return;
    }
    if (Grinder* grinder = kind.Get<Grinder>()) {
        if (_releaseTimer.Done() && !collectedObjects.empty()) {
            const float interval = collectedCount > 0
                                       ? std::min(Setting::Instance->moneyMaxReleaseTime / static_cast<float>(collectedCount), kMaxReleaseInterval)
                                       : kMaxReleaseInterval;
            _releaseTimer.Restart(interval);
            Release(*grinder);
        }
    }
}

void HoleController::OnTriggerExit(eng::Collider& other) {
    const auto kind = _kinds.Of(other);
    _kinds.Forget(other);
    if (Eatable* eatable = kind.Get<Eatable>()) {
        eatable->gameObject()->SetLayer(PhysicsLayerNames::Default());
        return;
    }
    if (Money* money = kind.Get<Money>()) {
        money->gameObject()->SetLayer(PhysicsLayerNames::Default());
        return;
    }
    if (kind.Get<LevelKeyPiece>()) {
        return;
    }
    if (kind.Get<Grinder>()) {
        _inReleaseArea = false;
        return;
    }
    if (LevelKey* key = kind.Get<LevelKey>()) {
        key->gameObject()->SetLayer(PhysicsLayerNames::Default());
    }
}
