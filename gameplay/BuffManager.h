#pragma once
// The three boosters that change the hole for a while: size (a larger visual radius), capacity
// (the hole never fills) and sell (money pays more). It keeps their flags and timers, answers
// the ratios the hole asks for through BoosterState, counts the timers down each frame in game
// time and tells the in-game screen the remaining time and the end of each booster. It also
// drops the booster pick-ups that collected booster objects leave behind.
//
// One instance lives for the whole run (it survives level changes), so a booster that runs at
// the end of a level keeps running in the next one.
#include "engine/Event.h"
#include "framework/Singleton.h"
#include "framework/Timer.h"
#include "gameplay/PopUpType.h"

#include <glm/vec3.hpp>
#include <string_view>

class PopUpItem;

// Which booster an event speaks of.
enum class BuffKind { Sell, Size, Capacity };
// "sell", "size", "capacity".
[[nodiscard]] std::string_view ToString(BuffKind kind);

class BuffManager : public Murn::Singleton<BuffManager> {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "BuffManager"; }

    // Raised on every start of a booster (a second start too) with the timer's new length in
    // seconds, and when a booster's timer has run out.
    static inline eng::Event<BuffKind, float> BuffStartedEvent;
    static inline eng::Event<BuffKind> BuffEndedEvent;

    bool sellBuffActive = false;
    bool sizeBuffActive = false;
    bool capacityBuffActive = false;
    float currentSellBuff = 1.0f; // the sell ratio while the sell booster runs
    float currentSizeBuff = 1.0f; // the size ratio while the size booster runs
    // Sell starts in the current run: 0 idle, 1 first stage, 2 second stage.
    int currentSellBuffLevel = 0;
    Murn::Timer sellBuffTimer;
    Murn::Timer sizeBuffTimer;
    Murn::Timer capacityTimer;

    // currentSizeBuff while the size booster runs, else 1.
    [[nodiscard]] float GetSizeBuffRatio() const { return sizeBuffActive ? currentSizeBuff : 1.0f; }
    // currentSellBuff while the sell booster runs, else 1.
    [[nodiscard]] float GetSellBuffRatio() const { return sellBuffActive ? currentSellBuff : 1.0f; }
    [[nodiscard]] bool IsSellBuffActive() const { return sellBuffActive; }
    [[nodiscard]] bool IsSizeBuffActive() const { return sizeBuffActive; }
    [[nodiscard]] bool IsCapacityBuffActive() const { return capacityBuffActive; }
    [[nodiscard]] int GetSellBuffLevel() const { return currentSellBuffLevel; }

    // Starts the booster for its tuned time, or adds that time to what is left when it runs.
    void ActiveSizeBuff();
    void ActiveCapacityBuff();
    // Starts or restarts the booster with exactly `time` seconds, whatever was left.
    void ActiveSizeBuff(float time);
    void ActiveCapacityBuff(float time);
    // The next sell stage: the first runs sellBuffTime[0], a second start during it restarts
    // the clock with sellBuffTime[1]; further starts are ignored until the run ends.
    void ActiveSellBuff();

    // Drops a pick-up of `popUpType` from the sky onto the ground under `pos`.
    void SpawnBuff(glm::vec3 pos, PopUpType popUpType);
    // The hole touched the pick-up: the in-game screen offers its booster.
    void ShowPopUp(PopUpItem& popUpItem);

    // Advances the running boosters by deltaTime seconds (sell, size, capacity), reports their
    // remaining time to the screen and ends those whose time is up.
    void Tick(float deltaTime);

    // Takes the ratios from the settings and installs the hole's booster seams.
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    // Drops every subscriber of the two events: a new run of the game.
    static void ResetStatics();

private:
    void StartSize(float duration);
    void StartCapacity(float duration);
};
