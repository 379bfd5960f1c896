/*
 * Shows the failure panel when a level fails and hides it when one loads or ends, by listening to
 * GameManager's events while enabled.
 */
#include "ui/UIFailureMenuManager.h"

#include "core/GameManager.h"
#include "ui/UIPanel.h"

void UIFailureMenuManager::OnEnable() {
    GameManager::LevelFailEvent.Add(this, &UIFailureMenuManager::TurnOn);
    GameManager::LevelLoadEvent.Add(this, &UIFailureMenuManager::TurnOff);
    GameManager::LevelEndEvent.Add(this, &UIFailureMenuManager::TurnOff);
}

// Mirrors OnEnable pair by pair, so a disabled component keeps no handler on the static events.
void UIFailureMenuManager::OnDisable() {
    GameManager::LevelFailEvent.Remove(this, &UIFailureMenuManager::TurnOn);
    GameManager::LevelLoadEvent.Remove(this, &UIFailureMenuManager::TurnOff);
    GameManager::LevelEndEvent.Remove(this, &UIFailureMenuManager::TurnOff);
}

void UIFailureMenuManager::TurnOn() {
    SetPanelActive(parent, true);
}

void UIFailureMenuManager::TurnOff() {
    SetPanelActive(parent, false);
}

void UIFailureMenuManager::TryAgainButton() {
    GameManager::OnLevelEnd();
}
