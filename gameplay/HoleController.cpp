/*
 * Runs the hole: triggers accept and pull objects, the grinder's trigger unloads what was
 * collected, and the frame loop drives doors, sign, meter and payments. OnEnable resets the state
 * of a level and subscribes the handlers; OnStart then raises the upgrade events, through which
 * radius and capacity get their values. Swallowed money gathers in showMoney until the frame loop
 * or OnLevelOver pays it out. Once the level is decided, _levelOver stops further accepting,
 * pulling, releasing and gathering.
 */
#include "gameplay/HoleController.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/RunState.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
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
#include "gameplay/LevelKey.h"
#include "gameplay/LevelKeyPiece.h"
#include "gameplay/LevelStock.h"
#include "gameplay/Money.h"
#include "gameplay/MurnCamera.h"
#include "gameplay/ParticleBurst.h"
#include "gameplay/PhysicsLayerNames.h"
#include "gameplay/TrailRenderer.h"
#include "gameplay/UpgradeLadder.h"
#include "services/AdManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Door positions in local space; a closed door stands at zero.
constexpr glm::vec3 kLeftDoorOpen{1.0f, -5.0f, 0.0f};
constexpr glm::vec3 kRightDoorOpen{-1.0f, -5.0f, 0.0f};
constexpr float kFlightTime = 1.0f;
constexpr float kMaxReleaseInterval = 0.1f;
// Share of the radius within which a taken object's centre no longer meets the rim: an object
// tipping over the edge keeps its centre further out until it has turned well over, and
// anything nearer the middle rests on the rim only where its corners reach past it.
constexpr float kFallRadius = 0.35f;
constexpr glm::vec4 kMeterEmpty{0.26f, 0.27f, 0.31f, 1.0f}; // as the content's lip
constexpr glm::vec4 kMeterLit{0.96f, 0.96f, 0.92f, 1.0f};
constexpr glm::vec4 kMeterFull{0.902f, 0.098f, 0.294f, 1.0f}; // the full sign's red
// The swallow's pop: the lip grows by this share and settles back within the time.
constexpr float kPopGrowth = 0.08f;
constexpr float kPopTime = 0.18f;
constexpr float kSignHeight = 2.6f; // of the full sign over the hole, per metre of radius
// A money text shown this soon after the last one joins it (one growing text instead of a
// stack of overlapping ones).
constexpr double kTextMergeTime = 0.7;
// A money text spans at most this share of the screen's width; a bold digit of the interface's
// font is about this share of its line height wide.
constexpr float kTextScreenShare = 0.8f;
constexpr float kGlyphWidth = 0.7f;

HoleStats& Stats() {
    return Murn::DataManager::LiveStats();
}

// Tweens a transform's local position, bound to the transform's object.
void TweenLocalPosition(eng::GameObject* go, const glm::vec3& end, float duration) {
    eng::Transform* t = &go->transform();
    eng::Tweens::To<glm::vec3>([t] { return t->localPosition(); },
                               [t](glm::vec3 v) { t->SetLocalPosition(v); }, end, duration)
        .SetTarget(go);
}

} // namespace

bool HoleController::IsCapacityFull() const {
    // The buff lifts the limit altogether, so a load above capacity reads as full again as soon as
    // the buff ends.
    return !BoosterState::capacityBuffActive() && currentCapacity >= capacity;
}

int HoleController::RoundHalfEven(float value) {
    const float lower = std::floor(value);
    // 2.5 has an even lower neighbour and stays 2, while 3.5 becomes 4. Below zero, -2.5 has the
    // floor -3; its remainder is -1, which is why the test is against 0 and not for 1, and the
    // result is -2.
    const float diff = value - lower;
    int result = static_cast<int>(lower);
    if (diff > 0.5f || (diff == 0.5f && (result % 2 != 0))) {
        ++result;
    }
    return result;
}

int HoleController::SizeOf(const eng::Transform& transform) {
    // Only the x scale counts: 1.5 takes two units of capacity, 0.5 takes none.
    return RoundHalfEven(transform.localScale().x);
}

void HoleController::SetCapacity() {
    const auto& ladder = Setting::Instance->capacityUpgrades;
    // With five steps a stored index of 7 reads the last one and -1 the first. The ladder needs at
    // least one step, since std::clamp requires its lower bound not to exceed the upper.
    const auto index =
        static_cast<std::size_t>(std::clamp(Stats().capacityIndex, 0, static_cast<int>(ladder.size()) - 1));
    capacity = static_cast<int>(ladder[index].upgradedValue);
}

void HoleController::SetRadius() {
    // A running full pulse would go on writing the parent's scale over the new radius. Its flag is
    // cleared at the end, so OnFrame can start a pulse at the new size.
    _scaleTween.Kill();
    holeRadius = Stats().radius * BoosterState::GetSizeBuffRatio();
    const float r = holeRadius;
    if (eng::Transform* p = parent.Get()) {
        p->SetLocalScale(glm::vec3(r));
    }
    // The swallow's pop has captured the old radius and must end before the disk takes the new
    // one.
    _popTween.Kill();
    if (eng::Transform* d = disk.Get()) {
        d->SetLocalScale(glm::vec3(r));
    }
    if (eng::Transform* w = water.Get()) {
        // Only the water's width follows the radius; its height stays 1.
        w->SetLocalScale(glm::vec3(r, 1.0f, r));
    }
    if (eng::Transform* ring = rim.Get()) {
        ring->SetLocalScale(glm::vec3(r));
    }
    // The sign grows with the hole, so it reads the same however far the camera pulls back.
    if (eng::GameObject* sign = fullParent.Get()) {
        // Below a radius of 1 the sign stops shrinking: at 0.5 it keeps scale 1 and height 2.6, at
        // 2 it hangs at 5.2.
        const float s = std::max(1.0f, r);
        sign->transform().SetLocalScale(glm::vec3(s));
        sign->transform().SetLocalPosition(glm::vec3(0.0f, kSignHeight * s, 0.0f));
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
    // OnFrame calls this on every frame spent at the grinder; without the test each call would
    // restart the tween and the doors would barely move.
    if (!_isClosed) {
        return;
    }
    const float time = Setting::Instance->closeAndOpenTime;
    for (auto [door, open] :
         {std::pair{leftDoor.Get(), kLeftDoorOpen}, std::pair{rightDoor.Get(), kRightDoorOpen}}) {
        if (door) {
            // Ends an unfinished closing move, which would fight the new one over the same
            // position. The new tween starts from wherever the door stands.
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

// Last in, first out: takes the newest collected object and flies it to the grinder. Its size
// leaves currentCapacity at take-off, while its money is made on landing.
void HoleController::Release(Grinder& grinder) {
    if (collectedObjects.empty()) {
        return;
    }
    const eng::Ref<eng::GameObject> newest = collectedObjects.back();
    collectedObjects.pop_back();
    eng::GameObject* object = newest.Get();
    if (!object) {
        return; // gone with something else; nothing left to fly
    }
    // Has to come before the scale is set to zero below, as the size is read from it.
    currentCapacity -= SizeOf(object->transform());
    object->SetLayer(PhysicsLayerNames::EatableDestroyLevel());

    const glm::vec3 holePosition = transform().position();
    object->transform().SetPosition(holePosition - glm::vec3(0.0f, 5.0f, 0.0f));
    object->SetActive(true);
    // Without its collider the object meets nothing on its way; the end of the flight switches it
    // on again.
    if (auto* collider = object->GetComponent<eng::Collider>()) {
        collider->SetEnabled(false);
    }
    // Its enabling may have made it dynamic again; the flight is driven, not simulated.
    if (auto* body = object->GetComponent<eng::Rigidbody>()) {
        body->SetIsKinematic(true);
    }

    const glm::vec3 p0 = holePosition;
    const glm::vec3 p2 =
        grinder.releasePoint ? grinder.releasePoint->position() : grinder.transform().position();
    // The control point lies 10 above the midpoint, so a quadratic curve passes 5 above the
    // midpoint at half time.
    const glm::vec3 p1 = (p0 + p2) * 0.5f + glm::vec3(0.0f, 10.0f, 0.0f);

    eng::Transform* t = &object->transform();
    // The object comes out of nothing and reaches half its former size after half a second, midway
    // through the flight.
    const glm::vec3 scale = t->localScale();
    t->SetLocalScale(glm::vec3(0.0f));
    eng::Tweens::To<glm::vec3>([t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); },
                               scale * 0.5f, 0.5f)
        .SetTarget(object);

    const Setting& s = *Setting::Instance;
    auto* trail = object->AddComponent<TrailRenderer>();
    trail->material = s.trailMaterial;
    trail->time = 0.3f;
    trail->colorGradient = s.trailGradient;
    trail->widthCurve = s.trailWidthCurve;

    // Object and grinder are held by reference, since either may be gone when the flight ends.
    // Without the grinder no money is made, but the object is still destroyed.
    const eng::Ref<Grinder> grinderRef(&grinder);
    eng::Tweens::Value<float>(
        0.0f, 1.0f, kFlightTime,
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
    // OnLevelOver has already paid out what was gathered, so later money is not counted.
    if (_levelOver) {
        return;
    }
    // The sell buff enters here and not in the event below: with a ratio of 2, a worth of 5 adds
    // 10 to showMoney while the event reports 5.
    showMoney = showMoney + BoosterState::GetSellBuffRatio() * addAmount;
    ++_pendingMoneyObjects;
    moneyUpdated = true;
    GameplayHooks::MoneyPickedUpEvent.Invoke(addAmount);
}

void HoleController::MoneyShow() {
    // Earning comes before the display, so the money is paid even when no text can be made.
    Murn::DataManager::EarnMoney(showMoney);
    GameplayHooks::MoneyEarnedEvent.Invoke(showMoney, _pendingMoneyObjects);
    _pendingMoneyObjects = 0;

    const double now = eng::Time::time();
    FloatingText* last = _lastText.Get();
    // Each sum restarts the merge window. A merged text also finishes its rise after 0.5 s and
    // goes back to the pool, so from the second sum on the next one has to arrive within that time
    // to join.
    if (last && last->isActiveAndEnabled() && now - _lastTextTime < kTextMergeTime) {
        _lastTextMoney = _lastTextMoney + showMoney;
        ShowMoneyText(*last, true);
    } else if (FloatingText* label = NewMoneyText()) {
        _lastText = label;
        _lastTextMoney = showMoney;
        ShowMoneyText(*label, false);
    }
    _lastTextTime = now;
    showMoney.SetZero();
    // Follows the earning, as it is the new money that can make an upgrade payable.
    PointUpgradeArrowIfAffordable();
}

FloatingText* HoleController::NewMoneyText() {
    const Setting& s = *Setting::Instance;
    const eng::ContentLibrary* content = eng::ContentLibrary::Current();
    const eng::Template* textTemplate = content ? content->FindTemplate(s.textPrefab) : nullptr;
    // Null is an accepted answer: MoneyShow then goes on without a label.
    if (!textTemplate || !Murn::PrefabPoolSystem::PoolExists(*textTemplate)) {
        return nullptr;
    }
    const glm::vec3 position = transform().position();
    eng::GameObject* text =
        Murn::PrefabPoolSystem::GetObject(*textTemplate, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    eng::Transform* t = &text->transform();
    if (const eng::Camera* camera = MurnCamera::CurrentCamera()) {
        // Aims along the camera's forward direction from the text's own place, which keeps the
        // text parallel to the screen instead of turned towards the camera's position.
        t->LookAt(position + camera->transform().forward());
    }
    return text->GetComponent<FloatingText>();
}

float HoleController::ScreenFit(const FloatingText& label, float scale) const {
    const eng::Camera* camera = MurnCamera::CurrentCamera();
    if (!camera) {
        return 1.0f;
    }
    const glm::vec3 at = label.transform().position();
    // Projects two points one metre apart across the view to learn how many pixels a metre covers
    // at the label. Ten characters at font size 1, scale 2 and 100 pixels per metre make 0.7 * 10
    // * 2 * 100 = 1400 pixels; with 1000 allowed, the factor is about 0.71.
    const glm::vec3 a = camera->WorldToScreenPoint(at);
    const glm::vec3 b = camera->WorldToScreenPoint(at + camera->transform().right());
    const float pixelsPerMetre = glm::length(glm::vec2(b.x - a.x, b.y - a.y));
    const float width =
        kGlyphWidth * static_cast<float>(label.text.size()) * label.fontSize * scale * pixelsPerMetre;
    const float widest = kTextScreenShare * eng::Input::kLogicalSize.x;
    // The projection is trusted only with a depth above 0; otherwise the scale is left as it is.
    return a.z > 0.0f && width > widest ? widest / width : 1.0f;
}

// Shows the gathered sum on `label` and (re)starts its rise and fade; a merged text also grows a
// little with each sum it takes, as far as the screen's width allows.
void HoleController::ShowMoneyText(FloatingText& label, bool merged) {
    eng::GameObject* text = label.gameObject();
    // Ends the earlier rise and fade of a merged text, whose completion would hand the label back
    // to the pool too early.
    eng::Tweens::Kill(text);
    eng::Transform* t = &text->transform();
    const float size = Stats().radius * BoosterState::GetSizeBuffRatio();
    // Over the hole, where the camera looks: a growing text left where the hole was when it
    // began runs off the side of the screen once the hole has driven on.
    const glm::vec3 hole = transform().position();
    t->SetPosition(merged ? glm::vec3(hole.x, t->position().y, hole.z) : hole);
    label.text = "+" + _lastTextMoney.ToString();
    // Grows through 1.12 and 1.24 up to 1.6, reached with the fifth merge; a new text starts again
    // at 1.
    _textGrowth = merged ? std::min(_textGrowth + 0.12f, 1.6f) : 1.0f;
    // The text has to be set before this line, because ScreenFit counts its characters.
    t->SetLocalScale(glm::vec3(size * _textGrowth * ScreenFit(label, size * _textGrowth)));
    label.color.a = 1.0f;
    const eng::Ref<FloatingText> labelRef(&label);
    // Opaque for half a second, then gone within a quarter of a second.
    eng::Tweens::To<float>([labelRef] { return labelRef ? labelRef->color.a : 0.0f; },
                           [labelRef](float a) {
                               if (FloatingText* l = labelRef.Get()) {
                                   l->color.a = a;
                               }
                           },
                           0.0f, 0.25f)
        .SetDelay(0.5f)
        .SetTarget(text);
    const eng::Ref<eng::GameObject> textRef(text);
    // Measured from the hole and not from the label: a merged text keeps its height and has only
    // the rest of the way to go.
    const float top = transform().position().y + Stats().radius * 5.0f;
    // A new text rises for 1 s, a merged one for 0.5 s.
    const float rise = std::max(0.3f, 1.0f - static_cast<float>(merged) * 0.5f);
    eng::Tweens::To<float>([t] { return t->position().y; },
                           [t](float y) { t->SetPosition(Murn::Extension::ChangeY(t->position(), y)); }, top,
                           rise)
        .SetEase(eng::Ease::Linear)
        .SetTarget(text)
        .OnComplete([textRef] {
            if (eng::GameObject* done = textRef.Get()) {
                Murn::PrefabPoolSystem::Disable(done);
            }
        });
}

void HoleController::Swallowed(const Eatable& eatable) {
    // Left out during the full pulse, so that the two size changes do not overlap.
    if (eng::Transform* d = disk.Get(); d && !_scaleAnimPLaying) {
        _popTween.Kill();
        const float r = holeRadius;
        // A pop cut short by the next swallow would otherwise leave the disk enlarged.
        d->SetLocalScale(glm::vec3(r));
        // With a growth of 0.08 the disk stands at 1.04 r when t is 0.15, peaks at 1.08 r at 0.3
        // and is back to 1.04 r at 0.65.
        _popTween = eng::Tweens::Value<float>(0.0f, 1.0f, kPopTime,
                                              [d, r](float t) {
                                                  // Up fast, down slower: a bump, not a wobble.
                                                  const float bump =
                                                      t < 0.3f ? t / 0.3f : 1.0f - (t - 0.3f) / 0.7f;
                                                  d->SetLocalScale(glm::vec3(r * (1.0f + kPopGrowth * bump)));
                                              })
                        .SetEase(eng::Ease::Linear)
                        .SetTarget(d->gameObject());
    }
    if (ParticleBurst* burst = pop.Get()) {
        // On the rim, on the side the object went in.
        const glm::vec3 centre = transform().position();
        glm::vec3 side = eatable.transform().position() - centre;
        // Without the height the direction lies flat, so the burst lands on the rim and not below
        // it.
        side.y = 0.0f;
        const float length = std::sqrt(side.x * side.x + side.z * side.z);
        // An object over the very centre has no side; -z stands in and avoids a division by almost
        // zero.
        side = length > 1e-3f ? side / length : glm::vec3(0.0f, 0.0f, -1.0f);
        burst->transform().SetPosition(centre + side * holeRadius * 0.9f + glm::vec3(0.0f, 0.05f, 0.0f));
        burst->startColor = eatable.color;
        burst->Play();
    }
}

void HoleController::UpdateMeter() {
    eng::Transform* ring = lip.Get();
    if (!ring) {
        return;
    }
    const auto& tiles = ring->children();
    const int count = static_cast<int>(tiles.size());
    const bool full = IsCapacityFull();
    // Under the capacity buff the load may exceed the capacity. The share then stays at 1 and full
    // is false, so every tile shows the lit colour instead of the full one. A capacity of 0 gives
    // a share of 0 without dividing.
    const float share =
        capacity > 0
            ? std::clamp(static_cast<float>(currentCapacity) / static_cast<float>(capacity), 0.0f, 1.0f)
            : 0.0f;
    // Rounds to the nearest tile: 7 of 20 on a ring of 24 is 8.4, so 8 tiles are lit.
    const int lit = full ? count : static_cast<int>(std::floor(share * static_cast<float>(count) + 0.5f));
    // Runs every frame, but tiles are written only when the lit count or the full state changes.
    if (lit == _meterLit && full == _meterFull) {
        return;
    }
    _meterLit = lit;
    _meterFull = full;
    _meterTiles.resize(tiles.size());
    for (int i = 0; i < count; ++i) {
        eng::Transform* t = tiles[static_cast<std::size_t>(i)];
        MeterTile& known = _meterTiles[static_cast<std::size_t>(i)];
        eng::MeshRenderer* tile = known.renderer.Get();
        // The renderer found for a tile is kept, and looked up again when another tile has taken
        // the place or the renderer is gone.
        if (known.tile.Get() != t || !tile || tile->IsDestroyRequested()) {
            tile = t->gameObject()->GetComponent<eng::MeshRenderer>();
            known = {t, tile};
        }
        if (tile) {
            tile->color = full ? kMeterFull : i < lit ? kMeterLit : kMeterEmpty;
        }
    }
}

void HoleController::PointUpgradeArrowIfAffordable() {
    // An arrow that is already showing is left alone.
    if (UpgradeLadder::CurrentAnyPayable() && !GameplayHooks::IsActive(upgradeIndicator.Get())) {
        GameplayHooks::Activate(upgradeIndicator.Get(), GameplayHooks::UpgradeAreaTransform());
    }
}

void HoleController::OnLevelOver() {
    // Failure and success both lead here; only the first one counts.
    if (_levelOver) {
        return;
    }
    // Money still waiting for moneyShowTimer is paid now. From then on MoneyAdded refuses more, so
    // nothing is left unpaid.
    if (moneyUpdated) {
        MoneyShow();
        moneyUpdated = false;
    }
    _levelOver = true;
}

void HoleController::PlaceRim(const glm::vec3& position) {
    if (eng::Transform* ring = rim.Get()) {
        ring->SetPosition(position);
    }
}

bool HoleController::RimInUse() const {
    // Triggers are reported after each step: a few steps of slack keep the rim going along
    // between the report and the next move.
    const eng::Engine* engine = eng::Engine::Current();
    // With a fixed step of 0.02 s the rim counts as in use for 0.06 s after the last UseRim.
    return engine->fixedTime() - _rimUsedAt <= 3.0 * static_cast<double>(engine->fixedDeltaTime);
}

void HoleController::MoveRim(const glm::vec3& position) {
    // An idle rim is left behind; UseRim fetches it when an object needs it.
    if (RimInUse()) {
        PlaceRim(position);
    }
}

void HoleController::UseRim() {
    // The rim is placed before the time is stamped: after the stamp RimInUse answers true and the
    // placement would be skipped.
    if (!RimInUse()) {
        PlaceRim(transform().position());
    }
    _rimUsedAt = eng::Engine::Current()->fixedTime();
}

void HoleController::OnCreate() {
    // Out of the hole's body (whose shape would take it in and move it with the hole's speed),
    // beside the hole in its level.
    if (eng::Transform* ring = rim.Get(); ring && ring->IsChildOf(&transform())) {
        ring->SetParent(transform().parent(), true);
    }
    if (LevelStock* levels = LevelStock::Current()) {
        levels->AfterLevelLoad();
    }
}

void HoleController::OnEnable() {
    // Emptied together with currentCapacity below, which is the load of the objects in this list.
    collectedObjects.clear();
    if (LevelStock* levels = LevelStock::Current()) {
        // ForceArea takes the hole from here when none lies above it in the hierarchy.
        levels->holeController = this;
    }
    EventManager::HoleRadiusUpgradeEvent.Add(this, &HoleController::SetRadius);
    EventManager::HoleCapacityUpgradeEvent.Add(this, &HoleController::SetCapacity);
    GameManager::LevelFailEvent.Add(this, &HoleController::OnLevelOver);
    GameManager::LevelSuccessEvent.Add(this, &HoleController::OnLevelOver);
    _levelOver = false;
    _releaseTimer = Murn::Timer(0.1f);
    _inReleaseArea = false;
    currentCapacity = 0;
    moneyShowTimer = Murn::Timer(Setting::Instance->moneyTextTime);
    showMoney.SetZero();
    _pendingMoneyObjects = 0;
    _wasFull = false;
}

void HoleController::OnDisable() {
    // Each subscription from OnEnable is taken back, so that no event reaches a disabled hole and
    // enabling again does not subscribe twice.
    EventManager::HoleRadiusUpgradeEvent.Remove(this, &HoleController::SetRadius);
    EventManager::HoleCapacityUpgradeEvent.Remove(this, &HoleController::SetCapacity);
    GameManager::LevelFailEvent.Remove(this, &HoleController::OnLevelOver);
    GameManager::LevelSuccessEvent.Remove(this, &HoleController::OnLevelOver);
}

void HoleController::OnStart() {
    // Raised as events instead of calling SetRadius and SetCapacity directly, so other subscribers
    // hear the starting values too.
    EventManager::OnHoleRadiusUpgrade();
    EventManager::OnHoleCapacityUpgrade();
    // OpenDoors does nothing for a hole marked as open, so the mark is set first to make the doors
    // open at the start.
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
    // Keeps OnFrame from starting a second pulse and Swallowed from popping meanwhile; the
    // completion below or SetRadius clears it.
    _scaleAnimPLaying = true;
    const float r = holeRadius;
    // Copied into the easing function, because the tween outlives this call.
    const eng::AnimationCurve curve = Setting::Instance->capacityFullAnimCurve;
    const eng::Ref<HoleController> self(this);
    _scaleTween =
        eng::Tweens::To<glm::vec3>([p] { return p->localScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); },
                                   glm::vec3(1.5f * r, 1.0f, 1.5f * r), 1.0f)
            .SetEase(eng::EaseFunction([curve](float t) { return curve.Evaluate(t); }))
            .SetTarget(p->gameObject())
            .OnComplete([self] {
                HoleController* hole = self.Get();
                if (!hole) {
                    return;
                }
                // The parent returns to the plain radius whatever value the curve ends on. While
                // the hole stays full, OnFrame then starts the next pulse.
                hole->_scaleAnimPLaying = false;
                if (eng::Transform* body = hole->parent.Get()) {
                    body->SetLocalScale(glm::vec3(hole->holeRadius));
                }
            });
}

void HoleController::DevShortcutKeys() {
    const eng::Input& input = eng::Input::Get();
    // Needs both the DevShortcuts flag and a held Ctrl key.
    if (!DevShortcuts || !input.GetKey(eng::Key::Ctrl)) {
        return;
    }
    if (input.GetKeyDown(eng::Key::M)) {
        // Earns twice the money held; the BigMoney(1, 0) on top gives it something to start from
        // when there is none.
        Murn::DataManager::EarnMoney(BigMoney(1, 0) + 2.0f * Murn::DataManager::GameData->money);
    }
    if (input.GetKeyDown(eng::Key::S)) {
        GameManager::OnLevelSuccess();
        GameManager::OnLevelEnd();
    }
}

void HoleController::OnFrame() {
    const bool full = IsCapacityFull();
    // Compares with the previous frame, so the event marks the change and not the state. OnEnable
    // clears _wasFull for the next level.
    if (full && !_wasFull) {
        GameplayHooks::HoleFullEvent.Invoke();
    }
    _wasFull = full;
    // The closed doors show that this has been done, so outside the grinder the arrow, the sign
    // and the doors are set once for each filling.
    if (full && !_isClosed) {
        Grinder* grinder = _grinder.Get();
        // The grinder is kept between frames and looked up again once it is gone or disabled, as
        // after a change of level.
        if (!grinder || !grinder->isActiveAndEnabled()) {
            grinder = Grinder::FirstEnabled();
            _grinder = grinder;
        }
        GameplayHooks::Activate(moneyIndicator.Get(), grinder ? &grinder->transform() : nullptr);
        TurnOnFullText();
        CloseDoors();
    }
    // Has to follow the block above: at the grinder the doors end up open and the sign off even
    // while the hole is full.
    if ((!full && _isClosed) || _inReleaseArea) {
        GameplayHooks::Deactivate(moneyIndicator.Get());
        TurnOffFullText();
        OpenDoors();
    }
    if (full && !_scaleAnimPLaying) {
        StartFullPulse();
    }
    UpdateMeter();
    // Placed by a teleport (level start, a bridge, a test) rather than a move: follow.
    if (eng::Transform* ring = rim.Get(); ring && RimInUse() && ring->position() != transform().position()) {
        PlaceRim(transform().position());
    }
    const float dt = eng::Time::deltaTime();
    _releaseTimer.Update(dt);
    DevShortcutKeys();
    moneyShowTimer.Update(dt);
    // moneyUpdated holds back a payment when nothing was gathered since the last one.
    if (moneyShowTimer.Done() && moneyUpdated) {
        MoneyShow();
        moneyUpdated = false;
    }
}

glm::vec3 HoleController::SuctionForce(const glm::vec3& holePosition, const glm::vec3& objectPosition) {
    const glm::vec3 d = SafeNormalize(holePosition - objectPosition);
    // Keeps the sideways part of the direction and replaces the vertical part with a fixed
    // downward one. With a power of 2, an object level with the hole on its -x side gets (2, -20,
    // 0).
    return glm::vec3(d.x, -10.0f, d.z) * Setting::Instance->holeSuckPower;
}

void HoleController::Pull(eng::GameObject& object, const glm::vec3& holePosition,
                          const glm::vec3& objectPosition, float share) {
    // The layer name is looked up once for both questions: nothing between them renames layers.
    const int holeLayer = PhysicsLayerNames::HoleLayer();
    if (object.layer() == holeLayer) {
        const glm::vec3 d = objectPosition - holePosition;
        if (d.x * d.x + d.z * d.z < share * share * holeRadius * holeRadius) {
            object.SetLayer(PhysicsLayerNames::HoleFall());
        }
    }
    // Asked again because the step above may just have changed the layer: only an object still on
    // the hole layer needs the rim.
    if (object.layer() == holeLayer) {
        UseRim();
    }
}

void HoleController::OnTriggerEnter(eng::Collider& other) {
    if (_levelOver) {
        return;
    }
    const auto kind = _kinds.Of(other);
    if (Eatable* eatable = kind.Get<Eatable>()) {
        // Room and reach are both needed. OnTriggerStay makes the opposite test on later reports
        // and takes the acceptance back when either is lost.
        if (!IsCapacityFull() && eatable->layerChangeDistance() >= eatable->minRadius) {
            eatable->gameObject()->SetLayer(PhysicsLayerNames::HoleLayer());
            eatable->Accept();
            UseRim();
        }
        return;
    }
    if (Money* money = kind.Get<Money>()) {
        if (!IsCapacityFull()) {
            money->gameObject()->SetLayer(PhysicsLayerNames::HoleLayer());
            UseRim();
        }
        return;
    }
    if (LevelKeyPiece* piece = kind.Get<LevelKeyPiece>()) {
        if (!IsCapacityFull()) {
            piece->gameObject()->SetLayer(PhysicsLayerNames::HoleLayer());
            UseRim();
        }
        return;
    }
    if (kind.Get<Grinder>()) {
        _inReleaseArea = true;
        // The load on arrival sets the pace of release for the whole visit, so the interval does
        // not stretch as the pile shrinks.
        collectedCount = static_cast<int>(collectedObjects.size());
        // Leaving the grinder within this second does not cancel the wait.
        StartRoutine(Murn::MurnCoroutine::Wait(1.0f, [] {
            if (AdManager* ads = AdManager::Instance()) {
                ads->ShowInterstitial();
            }
        }));
    }
}

void HoleController::OnTriggerStay(eng::Collider& other) {
    if (_levelOver) {
        return; // no more pull, and no release into the grinder
    }
    // Forces and layer changes move no transform: each side's position is read once a call.
    const auto kind = _kinds.Of(other);
    if (Eatable* eatable = kind.Get<Eatable>()) {
        // Asked at every report: when the hole fills up, objects it has accepted but not yet
        // swallowed go back to the default layer.
        if (eatable->minRadius > eatable->layerChangeDistance() || IsCapacityFull()) {
            eatable->gameObject()->SetLayer(PhysicsLayerNames::Default());
            eatable->Release();
        } else {
            const glm::vec3 hole = transform().position();
            const glm::vec3 at = eatable->transform().position();
            eatable->ApplyForce(SuctionForce(hole, at));
            eatable->TipTowards(hole);
            Pull(*eatable->gameObject(), hole, at, kFallRadius);
        }
        return;
    }
    // There is no capacity test here. Money that met a full hole on entering is still pulled, but
    // OnTriggerEnter did not put it on the hole layer, so Pull leaves its layer alone.
    if (Money* money = kind.Get<Money>()) {
        const glm::vec3 hole = transform().position();
        const glm::vec3 at = money->transform().position();
        money->ApplyForce(SuctionForce(hole, at));
        // Money is payment, not a show: over the opening it drops at once, as it always did.
        Pull(*money->gameObject(), hole, at, 1.0f);
        return;
    }
    if (LevelKeyPiece* piece = kind.Get<LevelKeyPiece>()) {
        const glm::vec3 hole = transform().position();
        const glm::vec3 at = piece->transform().position();
        piece->ApplyForce(SuctionForce(hole, at));
        Pull(*piece->gameObject(), hole, at, kFallRadius);
        return;
    }
    if (Grinder* grinder = kind.Get<Grinder>()) {
        if (_releaseTimer.Done() && !collectedObjects.empty()) {
            // Spreads moneyMaxReleaseTime over the load, with at most 0.1 s between two objects.
            // With a time of 3 s, 60 objects leave every 0.05 s; 10 objects would give 0.3 s and
            // so leave every 0.1 s.
            const float interval =
                collectedCount > 0
                    ? std::min(Setting::Instance->moneyMaxReleaseTime / static_cast<float>(collectedCount),
                               kMaxReleaseInterval)
                    : kMaxReleaseInterval;
            _releaseTimer.Restart(interval);
            Release(*grinder);
        }
    }
}

// Works after the end of the level as well, so that objects leaving the trigger still get their
// default layer back.
void HoleController::OnTriggerExit(eng::Collider& other) {
    // The kind is taken before the lookup forgets the collider, as the branches below still need
    // it.
    const auto kind = _kinds.Of(other);
    _kinds.Forget(other);
    if (Eatable* eatable = kind.Get<Eatable>()) {
        eatable->gameObject()->SetLayer(PhysicsLayerNames::Default());
        eatable->Release();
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
        // Ends the exception in OnFrame that holds the doors open: a hole that is still full
        // closes again on the next frame.
        _inReleaseArea = false;
        return;
    }
    if (LevelKey* key = kind.Get<LevelKey>()) {
        key->gameObject()->SetLayer(PhysicsLayerNames::Default());
    }
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register([] {
    // Both are static and would outlive the run: shortcuts start switched off, and no camera of an
    // earlier run stays current.
    HoleController::DevShortcuts = false;
    MurnCamera::Current = nullptr;
});
