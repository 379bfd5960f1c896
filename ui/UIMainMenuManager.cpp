#include "ui/UIMainMenuManager.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "ui/UIPanel.h"

void UIMainMenuManager::OnEnable() {
    GameManager::LevelLoadEvent.Add(this, &UIMainMenuManager::LevelLoad);
    GameManager::LevelEndEvent.Add(this, &UIMainMenuManager::TurnOn);
}

void UIMainMenuManager::OnDisable() {
    GameManager::LevelLoadEvent.Remove(this, &UIMainMenuManager::LevelLoad);
    GameManager::LevelEndEvent.Remove(this, &UIMainMenuManager::TurnOn);
}

void UIMainMenuManager::OnAfterFrame() {
    // The level's scene comes at the end of the frame in which it was asked for; a press in that
    // frame (the quick tap on Continue that asked for it) would start a level that is not there.
    if (_levelStarted || eng::Time::frameCount() == _loadFrame) {
        return;
    }
    for (const eng::PointerEvent& e : eng::Input::Get().pointerEvents()) {
        if (e.phase == eng::PointerPhase::Began) {
            TapToPlay();
            return;
        }
    }
}

void UIMainMenuManager::TapToPlay() {
    GameManager::OnLevelStart();
    TurnOff();
    _levelStarted = true;
}

void UIMainMenuManager::LevelLoad() {
    _levelStarted = false;
    _loadFrame = eng::Time::frameCount();
}

void UIMainMenuManager::TurnOn() {
    SetPanelActive(parent, true);
}

void UIMainMenuManager::TurnOff() {
    SetPanelActive(parent, false);
}
