#include "gameplay/AutoPlayer.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/Grinder.h"
#include "gameplay/HoleController.h"
#include "gameplay/LastObjectsPointer.h"
#include "gameplay/LevelKeyPiece.h"
#include "gameplay/Money.h"
#include "gameplay/PhysicsLayerNames.h"
#include "gameplay/PopUpItem.h"
#include "geometry/PathPositioner.h"
#include "platform/AdvertisementManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

namespace {

constexpr float kTapInterval = 0.5f;
constexpr float kLookAhead = 4.0f;
constexpr float kHeadwayPeriod = 1.0f;
constexpr float kDetourTime = 0.8f;
constexpr float kHoverGiveUp = 1.5f;
constexpr double kIgnoreTime = 8.0;
constexpr float kInFlightHeight = 1.5f;
constexpr float kGrinderQuiet = 1.2f;
constexpr float kMoneySweepTime = 8.0f;
constexpr float kMoneyRange = 14.0f;
// How often the bot looks the level over for objects (a full scan of the scene) and for money.
constexpr float kLookInterval = 3.0f;
constexpr float kMoneyLookInterval = 1.0f;
constexpr float kContinueDelay = 1.0f;
// Time with nothing left to go for before the objects judged too big get another chance.
constexpr float kStuckRetry = 5.0f;
// Time the progress bar may stand still while the hole eats before the bot leaves the people
// and cars walking by (they never count for the level) for the standing town, as a player who
// watches the bar does.
constexpr float kProgressStall = 12.0f;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(Flat(a) - Flat(b));
}

// How big an object looks: its widest footprint, or half its height for tall thin things.
float ApparentSize(const eng::GameObject& go) {
    const auto* collider = go.GetComponent<eng::Collider>();
    // Without a collider the size is 0, so the object passes the size test in Eat. With one, a 1
    // by 4 by 1 post counts as 2, half its height.
    if (!collider) {
        return 0.0f;
    }
    const glm::vec3 size = collider->bounds().size();
    return std::max({size.x, size.z, size.y * 0.5f});
}

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float a = glm::radians(degrees);
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

} // namespace

void AutoPlayer::OnEnable() {
    // The events are static and can outlive this component, so OnDisable has to remove both
    // handlers.
    GameManager::LevelLoadEvent.Add(this, &AutoPlayer::LevelLoaded);
    GameManager::LevelStartEvent.Add(this, &AutoPlayer::LevelStarted);
}

void AutoPlayer::OnDisable() {
    GameManager::LevelLoadEvent.Remove(this, &AutoPlayer::LevelLoaded);
    GameManager::LevelStartEvent.Remove(this, &AutoPlayer::LevelStarted);
}

void AutoPlayer::LevelLoaded() {
    _started = false;
    _seenHole = nullptr;
    _grinder = nullptr;
    _eatables.clear();
    _money.clear();
    _lookClock = 0.0f;
    _mode = Mode::Eat;
    _target = nullptr;
    _eatenSinceUnload = 0;
    _ignoreUntil.clear();
    _tooBigAt.clear();
    _keyPieces.clear();
    _tapCooldown = kTapInterval; // let the level come to life first
    _shopCooldown = 0.0f;
    _progressSeen = -1.0f;
    _progressStill = 0.0f;
}

eng::Joystick* AutoPlayer::Stick() {
    eng::Joystick* stick = eng::Joystick::Current();
    if (!stick) {
        // Headless games without a HUD still need a stick in the player's hand.
        stick = gameObject()->AddComponent<eng::Joystick>();
    }
    return stick;
}

void AutoPlayer::Tap() {
    const glm::vec2 middle = eng::Input::kLogicalSize * 0.5f;
    // Only the press is sent here; _pointerHeld makes the next OnFrame send the release, so a tap
    // spans two frames.
    eng::Input::Get().PushPointer({0, eng::PointerPhase::Began, middle});
    _pointerHeld = true;
    ++_taps;
}

void AutoPlayer::OnFrame() {
    const float dt = eng::Time::deltaTime();
    if (_pointerHeld) {
        eng::Input::Get().PushPointer({0, eng::PointerPhase::Ended, eng::Input::kLogicalSize * 0.5f});
        _pointerHeld = false;
    }
    AnswerBoosterOffers(dt);
    eng::Joystick* stick = Stick();
    _stick = glm::vec2(0.0f);
    PressContinue();
    _lookClock -= dt;
    if (_lookClock <= 0.0f || !_seenHole) {
        LookAround();
    }
    HoleController* hole = _seenHole.Get();
    if (!hole) {
        stick->SetOverride(_stick);
        return;
    }
    if (!_started) {
        _tapCooldown -= dt;
        if (_tapCooldown <= 0.0f) {
            Tap();
            _tapCooldown = kTapInterval;
        }
        stick->SetOverride(_stick);
        return;
    }

    const glm::vec3 at = hole->transform().position();
    _modeTime += dt;
    if (_mode == Mode::Eat && WantsShop(*hole)) {
        _mode = Mode::Shop;
        _modeTime = 0.0f;
    }
    switch (_mode) {
    case Mode::Eat:
        Eat(*hole, at);
        break;
    case Mode::Unload:
        Unload(*hole, at);
        break;
    case Mode::CollectMoney:
        CollectMoney(*hole, at);
        break;
    case Mode::Shop:
        Shop(*hole, at);
        break;
    }
    CheckHeadway(at);
    if (_detourTime > 0.0f) {
        _detourTime -= dt;
        _stick = _detour;
    }
    stick->SetOverride(_stick);
}

void AutoPlayer::LookAround() {
    _lookClock = _mode == Mode::Eat ? kLookInterval : kMoneyLookInterval;
    eng::Engine* engine = eng::Engine::Current();
    if (!_seenHole) {
        _seenHole = engine->FindObjectOfType<HoleController>();
        if (HoleController* hole = _seenHole.Get()) {
            _lastCheckPosition = hole->transform().position();
        }
    }
    if (!_grinder) {
        _grinder = Grinder::FirstEnabled();
    }
    if (_mode == Mode::Eat || _eatables.empty()) {
        _eatables.clear();
        for (Eatable* e : Eatable::Enabled()) {
            _eatables.emplace_back(e);
        }
    }
    _pickUps.clear();
    for (PopUpItem* item : PopUpItem::Enabled()) {
        _pickUps.emplace_back(item);
    }
    _money.clear();
    if (_mode != Mode::Eat) {
        for (Money* m : Money::Enabled()) {
            _money.emplace_back(m);
        }
    }
}

void AutoPlayer::Eat(const HoleController& hole, const glm::vec3& at) {
    const float dt = eng::Time::deltaTime();
    const eng::GameObject* full = hole.fullParent.Get();
    if (full && full->activeSelf()) {
        _mode = Mode::Unload;
        _modeTime = 0.0f;
        _target = nullptr;
        return;
    }
    if (FollowKey(hole, at)) {
        return;
    }
    const float radius = hole.holeRadius;
    const double now = eng::Time::time();
    if (SeekPickUp(at, radius, dt)) {
        return;
    }

    eng::GameObject* current = _target.Get();
    if (_target.IsSet() && (!current || !current->activeInHierarchy())) {
        ++_eatenSinceUnload; // it vanished into the hole
        _target = nullptr;
        current = nullptr;
    }
    // Past nine tenths of the level the hole's fourth arrow leads to the last objects: a player
    // follows it rather than the people that keep walking by.
    const bool following = FollowPointer(hole, now);
    if (following) {
        current = _target.Get();
    }
    if (current) {
        _targetAge += dt;
        if (FlatDistance(current->transform().position(), at) < radius * 0.6f) {
            _hoverTime += dt;
            if (_hoverTime > kHoverGiveUp) {
                _tooBigAt[current->GetInstanceID()] = radius;
                _target = nullptr;
                current = nullptr;
            }
        }
    }

    // While the bar stands still, the people and cars walking along the streets are left for
    // the standing town, as long as something of it fits the hole.
    const bool stalled = ProgressStalled(dt);
    const auto walks = [](const eng::GameObject& go) {
        return go.GetComponent<Murn::PathCreation::PathPositioner>() != nullptr;
    };

    _retarget -= dt;
    if (!following && (!current || _retarget <= 0.0f)) {
        _retarget = 0.5f;
        eng::GameObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        eng::GameObject* bestStanding = nullptr;
        float bestStandingDistance = std::numeric_limits<float>::max();
        for (const eng::Ref<Eatable>& ref : _eatables) {
            const Eatable* e = ref.Get();
            if (!e || !e->gameObject()->activeInHierarchy()) {
                continue;
            }
            eng::GameObject* go = e->gameObject();
            const glm::vec3 p = go->transform().position();
            if (p.y < -0.5f || p.y > kInFlightHeight) {
                continue; // falling, or in the air
            }
            const float d = FlatDistance(p, at);
            if (d >= bestDistance && d >= bestStandingDistance) {
                continue; // it could not win: spare the checks below
            }
            const int32_t id = go->GetInstanceID();
            if (auto it = _ignoreUntil.find(id); it != _ignoreUntil.end() && it->second > now) {
                continue;
            }
            if (auto it = _tooBigAt.find(id); it != _tooBigAt.end() && it->second >= radius) {
                continue;
            }
            if (ApparentSize(*go) > fitShare * 2.0f * radius) {
                continue;
            }
            if (d < bestDistance) {
                bestDistance = d;
                best = go;
            }
            if (d < bestStandingDistance && !walks(*go)) {
                bestStandingDistance = d;
                bestStanding = go;
            }
        }
        float currentDistance =
            current ? FlatDistance(current->transform().position(), at) : std::numeric_limits<float>::max();
        if (stalled && bestStanding) {
            best = bestStanding;
            bestDistance = bestStandingDistance;
            if (current && walks(*current)) {
                currentDistance = std::numeric_limits<float>::max();
            }
        }
        if (best && best != current && bestDistance < currentDistance * 0.6f) {
            _target = best;
            _targetAge = 0.0f;
            _hoverTime = 0.0f;
            current = best;
        }
    }

    if (!current) {
        if (_eatenSinceUnload > 0) {
            _mode = Mode::Unload;
            _modeTime = 0.0f;
        } else {
            GiveTooBigAnotherLook();
        }
        return;
    }
    Steer(at, current->transform().position(), radius);
}

bool AutoPlayer::ProgressStalled(float dt) {
    const auto* bar = FindUIComponent<eng::Slider>(_progressBarUI);
    if (!bar) {
        return false; // no HUD to read: nothing to go by
    }
    if (bar->value() != _progressSeen) {
        _progressSeen = bar->value();
        _progressStill = 0.0f;
        return false;
    }
    _progressStill += dt;
    return _progressStill > kProgressStall;
}

void AutoPlayer::Unload(const HoleController& hole, const glm::vec3& at) {
    const Grinder* grinder = _grinder.Get();
    if (!grinder) {
        _mode = Mode::Eat;
        return;
    }
    const auto* area = grinder->gameObject()->GetComponent<eng::Collider>();
    const glm::vec3 spot = area ? area->bounds().center : grinder->transform().position();
    if (FlatDistance(spot, at) > std::max(0.6f, hole.holeRadius * 0.5f)) {
        Steer(at, spot, hole.holeRadius);
        _quietTime = 0.0f;
        return;
    }
    // Parked in the grinder: wait while objects are still flying out.
    bool flying = false;
    for (const eng::Ref<Eatable>& ref : _eatables) {
        const Eatable* e = ref.Get();
        // Only what the hole swallowed flies out to the grinder; the town's objects are left out
        // without a look at where they stand.
        if (e && !e->isActive() && e->gameObject()->activeInHierarchy() &&
            e->transform().position().y > kInFlightHeight) {
            flying = true;
            break;
        }
    }
    const eng::GameObject* full = hole.fullParent.Get();
    const bool signOn = full && full->activeSelf();
    _quietTime = flying ? 0.0f : _quietTime + eng::Time::deltaTime();
    if (!signOn && _quietTime > kGrinderQuiet && _modeTime > 1.5f) {
        _mode = Mode::CollectMoney;
        _modeTime = 0.0f;
        _eatenSinceUnload = 0;
        LookAround(); // the pile as it lies now
    }
}

void AutoPlayer::CollectMoney(const HoleController& hole, const glm::vec3& at) {
    const Grinder* grinder = _grinder.Get();
    const eng::GameObject* full = hole.fullParent.Get();
    const bool signOn = full && full->activeSelf();
    const Money* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const eng::Ref<Money>& ref : _money) {
        const Money* m = ref.Get();
        if (!m || !m->gameObject()->activeInHierarchy()) {
            continue;
        }
        const glm::vec3 p = m->transform().position();
        // Skips money that fell below the ground or lies too far from the grinder; with no grinder
        // the range is not limited.
        if (p.y < -0.5f || (grinder && FlatDistance(p, grinder->transform().position()) > kMoneyRange)) {
            continue;
        }
        const float d = FlatDistance(p, at);
        if (d < best) {
            best = d;
            nearest = m;
        }
    }
    // The sweep ends when no money is in range, when the hole is full, or after 8 seconds, so one
    // unreachable piece cannot hold the bot forever.
    if (!nearest || signOn || _modeTime > kMoneySweepTime) {
        _mode = Mode::Eat;
        _modeTime = 0.0f;
        return;
    }
    Steer(at, nearest->transform().position(), hole.holeRadius);
}

void AutoPlayer::Steer(const glm::vec3& from, const glm::vec3& to, float holeRadius) {
    const glm::vec2 delta = Flat(to) - Flat(from);
    const float distance = glm::length(delta);
    // Practically there: the stick stays centred, and the division below never meets a zero
    // length.
    if (distance < 0.05f) {
        return;
    }
    const glm::vec2 wanted = delta / distance;
    // Feeling for walls costs rays: a player's hand does not change its mind every frame either.
    _feelClock -= eng::Time::deltaTime();
    // Walls are felt again every 0.05 seconds, or at once when the wanted direction has turned by
    // more than about 14 degrees (cosine 0.97). In between, the last answer in _felt is reused.
    if (_feelClock <= 0.0f || glm::dot(wanted, _wanted) < 0.97f) {
        _feelClock = 0.05f;
        _wanted = wanted;
        _felt = AvoidWalls(from, wanted, distance, holeRadius);
    }
    _stick = _felt;
}

glm::vec2 AutoPlayer::AvoidWalls(const glm::vec3& from, glm::vec2 direction, float distance,
                                 float holeRadius) {
    const int wall = PhysicsLayerNames::Wall();
    if (wall < 0) {
        return direction;
    }
    const uint32_t mask = 1u << static_cast<uint32_t>(wall);
    const float reach = std::min(distance, kLookAhead) + holeRadius;
    // Three parallel rays across the hole's width, cast together; the first wall met answers.
    auto clear = [&](glm::vec2 dir) {
        const glm::vec3 d(dir.x, 0.0f, dir.y);
        const glm::vec3 side(-dir.y, 0.0f, dir.x);
        std::array<eng::Ray, 3> rays;
        std::size_t i = 0;
        for (float offset : {0.0f, 0.9f * holeRadius, -0.9f * holeRadius}) {
            rays[i++] = eng::Ray{from + glm::vec3(0.0f, 0.5f, 0.0f) + side * offset, d, reach};
        }
        return !eng::Physics::RaycastAny(rays, mask, eng::QueryTriggers::Ignore);
    };
    if (clear(direction)) {
        return direction;
    }
    for (float angle : {25.0f, 50.0f, 75.0f, 100.0f, 130.0f}) {
        for (int side : {_avoidSide, -_avoidSide}) {
            const glm::vec2 dir = Rotate(direction, angle * static_cast<float>(side));
            if (clear(dir)) {
                _avoidSide = side;
                return dir;
            }
        }
    }
    return -direction;
}

void AutoPlayer::CheckHeadway(const glm::vec3& at) {
    _headwayClock += eng::Time::deltaTime();
    if (_headwayClock < kHeadwayPeriod) {
        return;
    }
    const float moved = FlatDistance(at, _lastCheckPosition);
    const bool steering = glm::length(_stick) > 0.1f;
    // Clock and position are renewed before the early return, so each check covers only its own
    // period.
    _headwayClock = 0.0f;
    _lastCheckPosition = at;
    // A hole that stands still on purpose, has moved more than 0.5 since the last check, or is
    // already on a detour is not stuck.
    if (!steering || moved > 0.5f || _detourTime > 0.0f) {
        return;
    }
    // No headway: back off sideways and leave this target alone for a while.
    const float side = eng::Random::Value() < 0.5f ? -1.0f : 1.0f;
    // 110 degrees is sideways and a little backwards; the random side keeps repeated stalls from
    // always ending in the same corner.
    _detour = Rotate(glm::length(_stick) > 0.0f ? glm::normalize(_stick) : glm::vec2(1, 0), 110.0f * side);
    _detourTime = kDetourTime;
    if (eng::GameObject* target = _target.Get()) {
        _ignoreUntil[target->GetInstanceID()] = eng::Time::time() + kIgnoreTime;
        _target = nullptr;
    }
}

namespace {

// A control the player can see and press: active, and grown to its full size.
bool Showing(const eng::GameObject* go) {
    return go && go->activeInHierarchy() && go->transform().localScale().x > 0.99f;
}

} // namespace

void AutoPlayer::AnswerBoosterOffers(float dt) {
    if (_offerCooldown > 0.0f) {
        _offerCooldown -= dt;
        return;
    }
    const auto* ads = TavoniGames::Advertisements::NQAdvertisementManager::Instance();
    const bool instantAds = ads && ads->provider() == TavoniGames::Advertisements::AdProvider::Instant;
    std::vector<const char*> presses;
    if (Showing(FindUI(_boostBoxUI))) {
        presses = {"Canvas/HUD/BoostPopUp/Box/Size/Free", "Canvas/HUD/BoostPopUp/Box/Capacity/Free"};
        if (instantAds) {
            presses.insert(presses.end(), {"Canvas/HUD/BoostPopUp/Box/Size/Watch",
                                           "Canvas/HUD/BoostPopUp/Box/Capacity/Watch"});
        }
    } else if (Showing(FindUI(_doublePopUpUI))) {
        presses = {instantAds ? "Canvas/HUD/DoublePopUp/Watch" : "Canvas/HUD/DoublePopUp/NoThanks"};
    }
    for (const char* path : presses) {
        if (eng::UISystem::Click(path)) { // only an active control clicks
            // The pop-up takes a moment to close; one answer per offer.
            _offerCooldown = 1.0f;
            return;
        }
    }
}

bool AutoPlayer::SeekPickUp(const glm::vec3& at, float holeRadius, float dt) {
    // Near enough to be worth the detour, and time enough over it for the offer to be answered.
    constexpr float kPickUpRange = 12.0f;
    constexpr float kPickUpLanded = 2.0f;
    constexpr float kPickUpPatience = 1.5f;
    PopUpItem* best = nullptr;
    float bestDistance = kPickUpRange;
    for (const eng::Ref<PopUpItem>& ref : _pickUps) {
        PopUpItem* item = ref.Get();
        if (!item) {
            continue;
        }
        const glm::vec3 p = item->transform().position();
        const auto it = _pickUpTime.find(item->GetInstanceID());
        if (p.y > kPickUpLanded || (it != _pickUpTime.end() && it->second > kPickUpPatience)) {
            continue;
        }
        const float d = FlatDistance(p, at);
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    if (!best) {
        return false;
    }
    if (bestDistance < holeRadius) {
        _pickUpTime[best->GetInstanceID()] += dt;
    }
    Steer(at, best->transform().position(), holeRadius);
    return true;
}
bool AutoPlayer::FollowPointer(const HoleController& hole, double now) {
    if (_pointerHole.Get() != hole.gameObject() || !_pointer.Get()) {
        _pointerHole = hole.gameObject();
        _pointer = hole.gameObject()->GetComponent<LastObjectsPointer>();
    }
    const LastObjectsPointer* pointer = _pointer.Get();
    if (pointer && pointer->IsDestroyRequested()) {
        pointer = nullptr;
    }
    eng::GameObject* go = pointer ? pointer->target() : nullptr;
    if (!go || !go->activeInHierarchy()) {
        return false;
    }
    const int32_t id = go->GetInstanceID();
    if (auto it = _ignoreUntil.find(id); it != _ignoreUntil.end() && it->second > now) {
        return false;
    }
    // The arrow prefers what the hole can swallow: an object it points at that would not fall
    // in before stood in the way of something (a trunk, a wall), so it gets another go.
    const auto* eatable = go->GetComponent<Eatable>();
    const bool fits = eatable && eatable->layerChangeDistance() >= eatable->minRadius;
    if (auto it = _tooBigAt.find(id); !fits && it != _tooBigAt.end() && it->second >= hole.holeRadius) {
        return false;
    }
    if (_target.Get() != go) {
        _target = go;
        _targetAge = 0.0f;
        _hoverTime = 0.0f;
    }
    return true;
}

bool AutoPlayer::FollowKey(const HoleController& hole, const glm::vec3& at) {
    eng::GameObject* arrow = hole.keyIndicator.Get();
    if (!arrow || !GameplayHooks::IsActive(arrow)) {
        _keyPieces.clear();
        return false;
    }
    if (_keyPieces.empty()) {
        for (LevelKeyPiece* piece : eng::Engine::Current()->FindObjectsOfType<LevelKeyPiece>()) {
            _keyPieces.emplace_back(piece);
        }
    }
    // The nearest piece still lying in the level; none in sight: the way the arrow points.
    const LevelKeyPiece* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const eng::Ref<LevelKeyPiece>& ref : _keyPieces) {
        const LevelKeyPiece* piece = ref.Get();
        if (!piece || piece->transform().position().y < -0.5f) {
            continue;
        }
        const float d = FlatDistance(piece->transform().position(), at);
        if (d < best) {
            best = d;
            nearest = piece;
        }
    }
    if (nearest) {
        Steer(at, nearest->transform().position(), hole.holeRadius);
    } else {
        const glm::vec3 forward = arrow->transform().forward();
        Steer(at, at + glm::vec3(forward.x, 0.0f, forward.z) * 4.0f, hole.holeRadius);
    }
    return true;
}

void AutoPlayer::GiveTooBigAnotherLook() {
    // An object that lay in the hole's reach while the hole was full drops in only after the
    // hole has left it and come back; hovering over it again later is what a player would try.
    _stuckTime += eng::Time::deltaTime();
    // The time adds up over all frames with nothing to go for, not only consecutive ones. Just the
    // size notes are cleared; entries in _ignoreUntil expire by themselves.
    if (_stuckTime > kStuckRetry) {
        _stuckTime = 0.0f;
        _tooBigAt.clear();
    }
}

void AutoPlayer::PressContinue() {
    if (_continueHeld) {
        // Lifted a frame after it went down, as a finger would: the click comes with the lift,
        // and the next level's start panel never sees a touch begin before its level is there.
        eng::Input::Get().PushPointer({0, eng::PointerPhase::Ended, _continueAt});
        _continueHeld = false;
        return;
    }
    const float dt = eng::Time::deltaTime();
    const auto* rect = FindUIComponent<eng::RectTransform>(_continueUI);
    if (!rect || !rect->gameObject()->activeInHierarchy()) {
        _continueSeen = 0.0f;
        return;
    }
    // Give the panel's entrance a moment, as a player's eye would, and do not hammer it.
    _continueSeen += dt;
    _continueCooldown -= dt;
    if (_continueSeen > kContinueDelay && _continueCooldown <= 0.0f) {
        _continueAt = rect->WorldRect().center();
        eng::Input::Get().PushPointer({0, eng::PointerPhase::Began, _continueAt});
        _continueHeld = true;
        _continueCooldown = kContinueDelay;
        ++_taps;
    }
}

eng::GameObject* AutoPlayer::FindUI(const std::string& path) {
    eng::Ref<eng::GameObject>& known = _uiObjects[path];
    // An object already marked for destruction counts as gone and its path is searched again. A
    // path that finds nothing is also searched again on every call.
    if (eng::GameObject* go = known.Get(); go && !go->IsDestroyRequested()) {
        return go;
    }
    known = eng::UISystem::Find(path);
    return known.Get();
}

eng::GameObject* AutoPlayer::FindUI(SeenUI& seen) {
    if (eng::GameObject* go = seen.object.Get(); go && !go->IsDestroyRequested()) {
        return go;
    }
    seen.object = eng::UISystem::Find(seen.path);
    seen.component = nullptr;
    return seen.object.Get();
}

template <class T> T* AutoPlayer::FindUIComponent(SeenUI& seen) {
    eng::GameObject* go = FindUI(seen);
    if (!go) {
        return nullptr;
    }
    if (eng::Component* known = seen.component.Get(); known && !known->IsDestroyRequested()) {
        return static_cast<T*>(known);
    }
    T* found = go->GetComponent<T>();
    seen.component = found;
    return found;
}
