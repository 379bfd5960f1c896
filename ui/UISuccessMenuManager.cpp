/*
 * Shows the level-complete panel on level success and hides it on level load or level end,
 * listening only while enabled.
 */
#include "ui/UISuccessMenuManager.h"

#include "core/GameManager.h"
#include "ui/UIPanel.h"

void UISuccessMenuManager::OnEnable() {
    GameManager::LevelSuccessEvent.Add(this, &UISuccessMenuManager::TurnOn);
    GameManager::LevelLoadEvent.Add(this, &UISuccessMenuManager::TurnOff);
    GameManager::LevelEndEvent.Add(this, &UISuccessMenuManager::TurnOff);
}

// Mirrors OnEnable pair by pair; an event added there must be removed here too.
void UISuccessMenuManager::OnDisable() {
    GameManager::LevelSuccessEvent.Remove(this, &UISuccessMenuManager::TurnOn);
    GameManager::LevelLoadEvent.Remove(this, &UISuccessMenuManager::TurnOff);
    GameManager::LevelEndEvent.Remove(this, &UISuccessMenuManager::TurnOff);
}

void UISuccessMenuManager::TurnOn() {
    SetPanelActive(parent, true);
}

void UISuccessMenuManager::TurnOff() {
    SetPanelActive(parent, false);
}

// Leaves the panel alone; hiding it is the job of TurnOff, through the level events.
void UISuccessMenuManager::ContinueButton() {
    GameManager::OnLevelEnd();
}
