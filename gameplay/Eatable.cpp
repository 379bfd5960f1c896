#include "gameplay/Eatable.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/EnabledSet.h"
#include "engine/GameObject.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/BoosterState.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "gameplay/LevelKeySpawnPose.h"
#include "gameplay/LevelStock.h"
#include "services/AdManager.h"
#include "services/VibrationManager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

float Eatable::OrderSize() const {
    return std::max(bound.x, bound.z) * transform().localScale().x;
}

void Eatable::CalculateBound() {
    const eng::Collider* collider = gameObject()->GetComponent<eng::Collider>();
    if (!collider) {
        return;
    }
    const glm::vec3 scale = glm::max(glm::abs(transform().lossyScale()), glm::vec3(1e-6f));
    bound = collider->bounds().size() / scale;
}

void Eatable::SetChangeDistance() {
    if (Murn::DataManager::GameData) {
        _layerChangeDistance = Murn::DataManager::LiveStats().radius;
    }
}

void Eatable::OnLevelStart() {
    LevelStock* levels = LevelStock::Current();
    _hole = levels ? levels->holeController : eng::Ref<HoleController>();
    _isActive = true;
    RefreshWatch();
}

// The height watch runs only while the object can sink: after the level started and before it
// was collected, with a body that is not kinematic (on a resting prop only WakeUp clears that
// flag). Most of a level rests, and stays out of the frame walk until the hole wakes it.
void Eatable::RefreshWatch() {
    const eng::Rigidbody* body = _rigidbody.Get();
    SetTakesPart(kFramePhase, _isActive && !(body && body->isKinematic()));
}

void Eatable::ApplyForce(const glm::vec3& force) {
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        body->AddForce(force);
    }
}

bool Eatable::TakesForces() const {
    const eng::Rigidbody* body = _rigidbody.Get();
    return body && !body->isKinematic();
}

void Eatable::TipTowards(const glm::vec3& centre) {
    // Slim: at least two and a half times as tall as it is wide. Upright: leaning less than
    // about 45 degrees; past that its own weight takes it over.
    constexpr float kSlim = 2.5f, kUpright = 0.7f, kTipAcceleration = 10.0f; // rad/s^2
    eng::Rigidbody* body = _rigidbody.Get();
    if (!body || bound.y < kSlim * std::max(bound.x, bound.z)) {
        return;
    }
    const eng::Transform& t = transform();
    if (t.up().y < kUpright) {
        return;
    }
    glm::vec3 towards = centre - t.position();
    towards.y = 0.0f;
    const float length = glm::length(towards);
    if (length < 1e-4f) {
        return;
    }
    // Turning about up x towards brings the up axis over towards the centre.
    const glm::vec3 axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), towards / length);
    body->AddTorque(axis * kTipAcceleration, eng::ForceMode::Acceleration);
}

void Eatable::WakeUp() {
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(false);
        body->WakeUp();
    }
    RefreshWatch();
}

namespace {
float TiltDegrees(const eng::Transform& t) {
    const float cosine = std::clamp(t.up().y, -1.0f, 1.0f);
    return std::acos(cosine) * (180.0f / glm::pi<float>());
}
} // namespace

void Eatable::Accept() {
    if (!_accepted) {
        _accepted = true;
        // Taken again while already sinking (let go on its way in): the swallow goes on.
        if (_acceptedAt == kNotTaken || transform().position().y > kSinking) {
            _acceptedAt = eng::Time::time();
            _maxTilt = TiltDegrees(transform());
        }
    }
    WakeUp();
}

std::vector<Eatable*> Eatable::Enabled() {
    return eng::EnabledSet<Eatable>::OfType().Items();
}

void Eatable::OnEnable() {
    eng::EnabledSet<Eatable>::OfType().Add(*this);
    LevelStock* levels = LevelStock::Current();
    activeMoney = levels ? money * levels->levelMinMoney : money;
    _rigidbody = gameObject()->GetComponent<eng::Rigidbody>();
    _isEated = false;
    _accepted = false;
    _acceptedAt = kNotTaken;
    _swallowTilt = 0.0f;
    _swallowFall = 0.0f;
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        if (sleepAtStart) {
            body->SetIsKinematic(true);
            body->Sleep();
        } else {
            body->SetIsKinematic(false);
        }
        body->SetMaxDepenetrationVelocity(5.0f);
    }
    EventManager::HoleRadiusUpgradeEvent.Add(this, &Eatable::SetChangeDistance);
    GameManager::LevelStartEvent.Add(this, &Eatable::OnLevelStart);
    RefreshWatch();
}

void Eatable::OnDisable() {
    eng::EnabledSet<Eatable>::OfType().Remove(*this);
    EventManager::HoleRadiusUpgradeEvent.Remove(this, &Eatable::SetChangeDistance);
    GameManager::LevelStartEvent.Remove(this, &Eatable::OnLevelStart);
}

void Eatable::OnFrame() {
    if (!_isActive) {
        return;
    }
    // Resting kinematic objects (most of a level) cannot sink: only the hole's WakeUp lets an
    // object fall, so their height needs no look.
    if (const eng::Rigidbody* body = _rigidbody.Get(); body && body->isKinematic()) {
        RefreshWatch(); // made kinematic again (a flight): out of the walk until woken
        return;
    }
    if (const HoleController* hole = _hole.Get(); hole && hole->levelOver()) {
        _isActive = false; // the level failed or was won: whatever still sinks counts no more
        RefreshWatch();
        return;
    }
    const float height = transform().position().y;
    const bool taken = _acceptedAt != kNotTaken;
    if (taken && !_isEated) {
        _maxTilt = std::max(_maxTilt, TiltDegrees(transform()));
    }
    if (height < kEatDepth && !_isEated) {
        _isEated = true;
        _swallowTilt = taken ? _maxTilt : 0.0f;
        _swallowFall = taken ? static_cast<float>(eng::Time::time() - _acceptedAt) : 0.0f;
        if (HoleController* hole = _hole.Get()) {
            hole->currentCapacity += HoleController::SizeOf(transform());
            hole->Swallowed(*this);
        }
        EventManager::OnHoleEatObject(gameObject());
        VibrationManager::Haptic(Setting::Instance->eatableHaptic, 0.1f);
    }
    if (height < kCollectDepth && _isEated) {
        Collect();
    }
}

void Eatable::Collect() {
    _isActive = false;
    RefreshWatch();
    LevelStock* levels = LevelStock::Current();
    if (!levels) {
        gameObject()->SetActive(false);
        return;
    }
    auto& remaining = levels->levelEatables;
    const bool listed = std::any_of(remaining.begin(), remaining.end(),
                                    [this](const auto& r) { return r.Get() == gameObject(); });
    if (listed) {
        levels->RemoveEatable(gameObject());
    }
    // Objects a spawner made after the level loaded are no part of the level's progress, but
    // they fill the hole like any other: they go to the grinder too, or their share of the
    // capacity would never be given back.
    if (HoleController* hole = _hole.Get()) {
        hole->collectedObjects.emplace_back(gameObject());
    }
    const float progress =
        remaining.empty() || levels->levelEatableCount <= 0
            ? 1.0f
            : 1.0f - static_cast<float>(remaining.size()) / static_cast<float>(levels->levelEatableCount);
    GameplayHooks::ProgressBar(progress);
    if (progress > kKeyProgress && !levels->levelKeySpawned) {
        eng::Engine* engine = eng::Engine::Current();
        LevelKeySpawnPose* pose = engine->FindObjectOfType<LevelKeySpawnPose>();
        const eng::ContentLibrary* content = eng::ContentLibrary::Current();
        if (pose && content) {
            // Under the level's own root, so the key goes with the level scene.
            eng::Instantiate(content->GetTemplate(Setting::Instance->levelKeyPrefab),
                             pose->transform().root(), pose->transform().position(),
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        levels->levelKeySpawned = true;
    }
    if (RemoteManager::InterShowType == 1) {
        if (AdManager* ads = AdManager::Instance()) {
            ads->ShowInterstitial();
        }
    }
    if (popUpType == PopUpType::Capacity || popUpType == PopUpType::Radius) {
        BoosterState::Spawn(transform().position(), popUpType);
    }
    gameObject()->SetActive(false);
}
