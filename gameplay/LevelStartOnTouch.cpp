/*
 * A flag raised by the level-load event and lowered by the level-start event decides whether a
 * pointer press found after the frame starts the level.
 */
#include "gameplay/LevelStartOnTouch.h"

#include "core/GameManager.h"
#include "engine/input/Input.h"

void LevelStartOnTouch::OnEnable() {
    GameManager::LevelLoadEvent.Add(this, &LevelStartOnTouch::LevelLoaded);
    GameManager::LevelStartEvent.Add(this, &LevelStartOnTouch::LevelStarted);
}

void LevelStartOnTouch::OnDisable() {
    GameManager::LevelLoadEvent.Remove(this, &LevelStartOnTouch::LevelLoaded);
    GameManager::LevelStartEvent.Remove(this, &LevelStartOnTouch::LevelStarted);
}

void LevelStartOnTouch::OnAfterFrame() {
    if (!_waiting) {
        return;
    }
    for (const eng::PointerEvent& e : eng::Input::Get().pointerEvents()) {
        if (e.phase == eng::PointerPhase::Began) {
            // Lowered before the call, so code run by the start already finds it down.
            _waiting = false;
            GameManager::OnLevelStart();
            return;
        }
    }
}
