/*
 * Runs the three timed boosters (sell, size and capacity) and drops their pick-ups into the level.
 * Activating one gives it a fresh timer, sets its flag and raises BuffStartedEvent; from then on
 * Tick advances the timer each frame, sends the remaining time to BoosterScreen and, once the
 * timer is done, clears the flag and raises BuffEndedEvent. The hole reads the result through the
 * BoosterState functions that OnCreate installs and OnDestroy removes.
 */
#include "gameplay/BuffManager.h"

#include "core/EventManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RunState.h"
#include "engine/Tween.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "gameplay/BoosterScreen.h"
#include "gameplay/BoosterState.h"
#include "gameplay/PopUpItem.h"

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>

namespace {

// How high above the collected object a pick-up appears, and the height it lands at.
constexpr float kDropHeight = 50.0f;
constexpr float kLandingHeight = 1.0f;
constexpr float kDropTime = 1.0f;

// An unset seam is skipped, because calling an empty std::function throws. The overload below does
// the same for seams without a time.
void Send(const std::function<void(const std::string&)>& seam, const Murn::Timer& timer) {
    if (seam) {
        seam(timer.LeftTimeToText());
    }
}

void Send(const std::function<void()>& seam) {
    if (seam) {
        seam();
    }
}

float Remaining(const Murn::Timer& timer) {
    return timer.Duration() - timer.Time();
}

} // namespace

std::string_view ToString(BuffKind kind) {
    switch (kind) {
    case BuffKind::Sell:
        return "sell";
    case BuffKind::Size:
        return "size";
    case BuffKind::Capacity:
        return "capacity";
    }
    return "?";
}

// Without a Setting the two buff amounts keep the values they already had.
void BuffManager::OnCreate() {
    if (const Setting* setting = Setting::Instance) {
        currentSizeBuff = setting->sizeBuffAmount;
        currentSellBuff = setting->sellBuffPlusAmount;
    }
    currentSellBuffLevel = 0;
    // The hole reads the boosters through its seams; a destroyed manager reads as no booster.
    eng::Ref<BuffManager> self(this);
    BoosterState::SizeBuffRatio = [self] { return self ? self->GetSizeBuffRatio() : 1.0f; };
    BoosterState::SellBuffRatio = [self] { return self ? self->GetSellBuffRatio() : 1.0f; };
    BoosterState::CapacityBuffActive = [self] { return self && self->capacityBuffActive; };
    BoosterState::SpawnBuff = [self](glm::vec3 position, PopUpType type) {
        if (BuffManager* manager = self.Get()) {
            manager->SpawnBuff(position, type);
        }
    };
}

// Clearing the seams puts the hole back on the defaults: ratios of 1, no capacity booster, no
// pick-ups.
void BuffManager::OnDestroy() {
    BoosterState::Reset();
}

void BuffManager::ResetStatics() {
    BuffStartedEvent.Clear();
    BuffEndedEvent.Clear();
}

// Replaces any running timer. The flag is set before the events go out, so a listener that reads
// it finds the booster on.
void BuffManager::StartSize(float duration) {
    sizeBuffTimer = Murn::Timer(duration);
    sizeBuffActive = true;
    BuffStartedEvent.Invoke(BuffKind::Size, duration);
    // The hole and every eatable take the new visual radius at once.
    EventManager::OnHoleRadiusUpgrade();
}

void BuffManager::StartCapacity(float duration) {
    capacityTimer = Murn::Timer(duration);
    capacityBuffActive = true;
    BuffStartedEvent.Invoke(BuffKind::Capacity, duration);
}

// Activating again while the booster runs extends it: with a setting of 30 seconds and 12 left,
// the new timer gets 42. The rest must be read before StartSize replaces the timer.
void BuffManager::ActiveSizeBuff() {
    float duration = Setting::Instance ? Setting::Instance->sizeBuffTime : 0.0f;
    if (sizeBuffActive) {
        duration += Remaining(sizeBuffTimer);
    }
    StartSize(duration);
}

void BuffManager::ActiveCapacityBuff() {
    float duration = Setting::Instance ? Setting::Instance->capacityBuffTime : 0.0f;
    if (capacityBuffActive) {
        duration += Remaining(capacityTimer);
    }
    StartCapacity(duration);
}

// Sets exactly this time; what was left of a running booster is dropped, not added.
void BuffManager::ActiveSizeBuff(float time) {
    StartSize(time);
}

void BuffManager::ActiveCapacityBuff(float time) {
    StartCapacity(time);
}

// Sell has two stages. The first call uses sellBuffTime[0] and raises the level to 1, the second
// restarts the timer with sellBuffTime[1] and raises it to 2, and further calls do nothing until
// Tick sets the level back to 0.
void BuffManager::ActiveSellBuff() {
    if (currentSellBuffLevel > 1) {
        return;
    }
    const Setting* setting = Setting::Instance;
    const auto stage = static_cast<std::size_t>(currentSellBuffLevel);
    // Checked before anything is changed, so a throw leaves the running stage as it was.
    if (!setting || setting->sellBuffTime.size() <= stage) {
        throw std::logic_error("BuffManager: Setting.sellBuffTime needs an entry for sell stage " +
                               std::to_string(stage + 1) + "; give it at least two durations in seconds");
    }
    const float duration = setting->sellBuffTime[stage];
    sellBuffActive = true;
    sellBuffTimer = Murn::Timer(duration);
    currentSellBuffLevel += 1;
    BuffStartedEvent.Invoke(BuffKind::Sell, duration);
}

void BuffManager::OnFrame() {
    Tick(eng::Time::deltaTime());
}

void BuffManager::Tick(float deltaTime) {
    if (sellBuffActive) {
        sellBuffTimer.Update(deltaTime);
        // Sent before the check for the end, so the screen gets the last time first and the reset
        // after it.
        Send(BoosterScreen::UpdateSellBuffTimer, sellBuffTimer);
        if (sellBuffTimer.Done()) {
            Send(BoosterScreen::ResetSellBuff);
            currentSellBuffLevel = 0;
            sellBuffActive = false;
            BuffEndedEvent.Invoke(BuffKind::Sell);
        }
    }
    if (sizeBuffActive) {
        sizeBuffTimer.Update(deltaTime);
        Send(BoosterScreen::UpdateSizeBuffTimer, sizeBuffTimer);
        if (sizeBuffTimer.Done()) {
            // Cleared before the calls below, so whatever reads the flag during them finds the
            // booster off.
            sizeBuffActive = false;
            Send(BoosterScreen::DeactiveSizeBuffButton);
            BuffEndedEvent.Invoke(BuffKind::Size);
            EventManager::OnHoleRadiusUpgrade(); // the hole shrinks back
        }
    }
    if (capacityBuffActive) {
        capacityTimer.Update(deltaTime);
        Send(BoosterScreen::UpdateCapacityBuffTimer, capacityTimer);
        if (capacityTimer.Done()) {
            capacityBuffActive = false;
            Send(BoosterScreen::DeactiveCapacityBuffButton);
            BuffEndedEvent.Invoke(BuffKind::Capacity);
        }
    }
}

// The drop starts relative to the object but lands at a fixed world height: from (4, 2, 7) the
// pick-up appears at (4, 52, 7) and comes down to (4, 1, 7).
void BuffManager::SpawnBuff(glm::vec3 pos, PopUpType popUpType) {
    const Setting* setting = Setting::Instance;
    const eng::ContentLibrary* content = eng::ContentLibrary::Current();
    if (popUpType == PopUpType::None || !setting || !content) {
        return;
    }
    // Every type other than Capacity gets the size prefab; None was turned away above.
    const std::string& name =
        popUpType == PopUpType::Capacity ? setting->capacityBoostPrefab : setting->sizeBoostPrefab;
    eng::GameObject* go =
        eng::Instantiate(content->GetTemplate(name), nullptr, pos + glm::vec3(0.0f, kDropHeight, 0.0f),
                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    eng::Transform* t = &go->transform();
    // The tween outlives this call, so it holds references that it tests, in case the pick-up is
    // destroyed in mid-fall.
    eng::Ref<eng::Transform> ref(t);
    eng::Ref<PopUpItem> item(go->GetComponent<PopUpItem>());
    eng::Tweens::To<glm::vec3>([ref] { return ref ? ref->position() : glm::vec3(0.0f); },
                               [ref](glm::vec3 v) {
                                   if (ref) {
                                       ref->SetPosition(v);
                                   }
                               },
                               glm::vec3(pos.x, kLandingHeight, pos.z), kDropTime)
        .SetTarget(t)
        .OnComplete([item] {
            if (PopUpItem* landed = item.Get()) {
                landed->StartAnim();
            }
        });
}

void BuffManager::ShowPopUp(PopUpItem& popUpItem) {
    if (BoosterScreen::ShowPopUp) {
        BoosterScreen::ShowPopUp(popUpItem);
    }
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register([] {
    // Has to run before the new run's manager is created, or it would wipe the seams that OnCreate
    // has just installed.
    BuffManager::ResetStatics();
    BoosterState::Reset();
    BoosterScreen::Reset();
});
