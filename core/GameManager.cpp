#include "core/GameManager.h"

#include <cassert>

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"

void GameManager::OnCreate() {
    assert(setting && "the game scene must give GameManager its settings");
    Setting::Instance = setting;
    eng::Engine::Current()->targetFrameRate = 60;
    Murn::DataManager::Load();
    CurrentLevel = Murn::DataManager::GameData->level;
}

void GameManager::OnStart() { OnGameInit(); }

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        Murn::DataManager::Save();
    }
}

void GameManager::OnLevelSuccess() {
    LevelSuccessEvent.Invoke();
    Murn::Data& data = *Murn::DataManager::GameData;
    data.grinderMoney = BigMoney();
    data.currentStats.capacityIndex = 1;
    data.currentStats.speedIndex = 1;
    data.currentStats.radiusIndex = 1;
    data.currentStats.radius = Setting::Instance->startRadius;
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
