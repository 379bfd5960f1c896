#pragma once
// Seams between the hole gameplay and the parts of the game that are written beside it: the
// in-game HUD (progress bar, the still picture of a level change), the upgrade shop's area and
// the arrows on the hole. Each seam has a default that keeps the game playable headless and is
// replaced by the owning layer when it exists. The money events report money to whoever keeps
// the books (the app's event lines, tests); the moment events tell the sound layer what to play.
#include "core/BigMoney.h"
#include "engine/Event.h"

#include <functional>

namespace eng {
class GameObject;
class Transform;
} // namespace eng

struct GameplayHooks {
    GameplayHooks() = delete;

    // The HUD's progress bar, 0 to 1 (UIIngameMenuManager::UpdateProgressBar).
    static inline std::function<void(float progress)> UpdateProgressBar;
    // Hides the still picture that covers the screen during a level change (UIFakeMenu::TurnOff).
    static inline std::function<void()> FakeMenuTurnOff;
    // The transform of the level's upgrade area. Default: the active root object named
    // "UpgradeArea" of the loaded scenes, or null.
    static inline std::function<eng::Transform*()> FindUpgradeArea;

    // The arrows on the hole. Default: an arrow shows its children while active and keeps its
    // target; the indicator behaviour replaces this when it turns the arrow.
    static inline std::function<void(eng::GameObject* arrow, eng::Transform* target)> ActivateIndicator;
    static inline std::function<void(eng::GameObject* arrow)> DeactivateIndicator;
    static inline std::function<bool(eng::GameObject* arrow)> IsIndicatorActive;

    // Raised by the hole each time it earns the money gathered since its last money text
    // (amount, number of money objects in it); the sum of these is every grinder payment.
    static inline eng::Event<const BigMoney&, int> MoneyEarnedEvent;
    // Raised by the grinder for every money object it makes (its worth).
    static inline eng::Event<const BigMoney&> MoneyCreatedEvent;
    // Raised by the hole for every money object it swallows (its worth, boosters not applied).
    static inline eng::Event<const BigMoney&> MoneyPickedUpEvent;

    // Moments without an event of their own elsewhere: the hole became full (once, until it is
    // not full any more), the grinder burst an object into money, the bridge began to rise, a
    // piece of the level key went under the level, and the whole key is in (the level is won).
    static inline eng::Event<> HoleFullEvent;
    static inline eng::Event<> GrinderWorkEvent;
    static inline eng::Event<> BridgeRisingEvent;
    static inline eng::Event<> KeyPieceSunkEvent;
    static inline eng::Event<> KeyCompleteEvent;

    // Calls through the seams, falling back to the defaults.
    static void ProgressBar(float progress);
    static void TurnOffFakeMenu();
    [[nodiscard]] static eng::Transform* UpgradeAreaTransform();
    static void Activate(eng::GameObject* arrow, eng::Transform* target);
    static void Deactivate(eng::GameObject* arrow);
    [[nodiscard]] static bool IsActive(eng::GameObject* arrow);
    // The target the default arrow keeps.
    [[nodiscard]] static eng::Transform* IndicatorTarget(eng::GameObject* arrow);

    // Every seam and subscriber back to empty: a new run of the game.
    static void Reset();
};
