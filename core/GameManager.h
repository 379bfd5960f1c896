#pragma once
// The spine of the game: installs the tuning asset, fixes the frame rate, loads the saved
// record at creation, owns the six level events, does the bookkeeping of a won level, and
// saves whenever the application goes to the background.
#include "engine/Event.h"
#include "framework/Singleton.h"

#include <cstdint>
#include <functional>

class Setting;

class GameManager : public Murn::Singleton<GameManager> {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "GameManager"; }

    Setting* setting = nullptr; // the tuning asset, assigned by the game scene

    static inline eng::Event<> GameInitEvent;
    static inline eng::Event<> LevelLoadEvent;
    static inline eng::Event<> LevelStartEvent;
    static inline eng::Event<> LevelFailEvent;
    static inline eng::Event<> LevelSuccessEvent;
    static inline eng::Event<> LevelEndEvent;

    // 1-based number of the level being played; 0 until start-up.
    static inline int32_t CurrentLevel = 0;
    static inline bool VibrationOn = true;

    // Seams to the layers above, installed by them when they exist: the review prompt
    // request of a won level, and the frozen picture that covers a level exchange.
    static inline std::function<void()> RateUsTriggerRequest;
    static inline std::function<void()> FakeMenuTurnOn;

    static void OnGameInit() { GameInitEvent.Invoke(); }
    static void OnLevelLoad() { LevelLoadEvent.Invoke(); }
    static void OnLevelStart() { LevelStartEvent.Invoke(); }
    static void OnLevelFail() { LevelFailEvent.Invoke(); }
    // Raises LevelSuccessEvent (subscribers still see the old level), then resets the hole's
    // upgrade state, advances the level and saves.
    static void OnLevelSuccess();
    // Covers the screen with a still picture, then raises LevelEndEvent.
    static void OnLevelEnd();

    // Drops every subscriber and restores the static defaults: a new run of the game.
    static void ResetStatics();

    void OnCreate() override;
    void OnStart() override;
    void OnApplicationPause(bool paused) override;
};
