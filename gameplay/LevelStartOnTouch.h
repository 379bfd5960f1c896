#pragma once
// Starts a loaded level on the player's first touch: after each level load, the first pointer
// press raises GameManager::OnLevelStart(). It stands in for the start menu, which takes this
// over (and this component leaves the game scene) once it exists; a level started some other
// way is not started twice.
#include "framework/MurnMonoBehaviour.h"

class LevelStartOnTouch : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "LevelStartOnTouch"; }

    [[nodiscard]] bool waiting() const { return _waiting; }

    void OnEnable() override;
    void OnDisable() override;
    // After every frame step, so a press fed at any point of the frame is seen.
    void OnAfterFrame() override;

private:
    void LevelLoaded() { _waiting = true; }
    void LevelStarted() { _waiting = false; }
    bool _waiting = false;
};
