/*
 * Ties a run of the game to its saved record. The tuning asset is installed first, then the record
 * is loaded and supplies the current level; pausing or winning a level writes the record back.
 * Level number, events and hooks are static, so ResetStatics has to put them back between runs.
 */
#include "core/GameManager.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/Setting.h"
#include "core/UpgradeKind.h"
#include "engine/Engine.h"
#include "engine/RunState.h"

#include <cassert>

void GameManager::OnCreate() {
    assert(setting && "the game scene must give GameManager its settings");
    Setting::Instance = setting;
    eng::Engine::Current()->targetFrameRate = 60;
    Murn::DataManager::Load();
    CurrentLevel = Murn::DataManager::GameData->level;
}

void GameManager::OnStart() {
    OnGameInit();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        Murn::DataManager::Save();
    }
}

void GameManager::OnLevelSuccess() {
    LevelSuccessEvent.Invoke();
    Murn::Data& data = *Murn::DataManager::GameData;
    data.grinderMoney = BigMoney();
    // Every ladder of the next level starts at rung 1; the counts of rungs ever bought stay.
    HoleStats& stats = Murn::DataManager::LiveStats();
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        // info.index is a pointer to a member of HoleStats, so one loop reaches the rung field of
        // each kind in the table.
        stats.*info.index = 1;
    }
    stats.radius = Setting::Instance->startRadius;
    // An empty std::function throws when called, hence the test. The hook still sees the number of
    // the level just won, because CurrentLevel moves on below.
    if (RateUsTriggerRequest) {
        RateUsTriggerRequest();
    }
    CurrentLevel = Murn::NextLevel(CurrentLevel);
    Murn::DataManager::LevelUp();
    Murn::DataManager::Save();
}

void GameManager::OnLevelEnd() {
    if (FakeMenuTurnOn) {
        FakeMenuTurnOn();
    }
    LevelEndEvent.Invoke();
}

void GameManager::ResetStatics() {
    GameInitEvent.Clear();
    LevelLoadEvent.Clear();
    LevelStartEvent.Clear();
    LevelFailEvent.Clear();
    LevelSuccessEvent.Clear();
    LevelEndEvent.Clear();
    CurrentLevel = 0;
    VibrationOn = true;
    RateUsTriggerRequest = nullptr;
    FakeMenuTurnOn = nullptr;
    EventManager::ClearAll();
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&GameManager::ResetStatics);
