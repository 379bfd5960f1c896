#pragma once
// The start panel of a level: it waits for the first touch anywhere on the screen, which
// starts the level (not a press in the very frame the level was asked for). The panel is a child of the
// manager's object, so hiding it leaves the manager enabled and listening.
#include "engine/GameObject.h"
#include "framework/Singleton.h"

class UIMainMenuManager : public Murn::Singleton<UIMainMenuManager>, public Murn::IUIManager {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "UIMainMenuManager"; }

    eng::Ref<eng::GameObject> parent;

    void TurnOn() override;
    void TurnOff() override;
    // Starts the level: LevelStartEvent, panel off, later touches ignored until the next load.
    void TapToPlay();
    void LevelLoad();
    [[nodiscard]] bool levelStarted() const { return _levelStarted; }

    void OnEnable() override;
    void OnDisable() override;
    // A touch (or mouse press) anywhere, the first of a level, starts it. Looked for after the
    // frame step, so a press fed at any point of the frame is seen.
    void OnAfterFrame() override;

private:
    bool _levelStarted = false;
    int64_t _loadFrame = -1; // the frame of the last level load
};
