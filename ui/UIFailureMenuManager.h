#pragma once
// The level-failed panel and its try-again control, which ends the level and so reloads it.
#include "engine/GameObject.h"
#include "framework/Singleton.h"

class UIFailureMenuManager : public Murn::Singleton<UIFailureMenuManager>, public Murn::IUIManager {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "UIFailureMenuManager"; }

    eng::Ref<eng::GameObject> parent;

    void TurnOn() override;
    void TurnOff() override;
    void TryAgainButton();

    void OnEnable() override;
    void OnDisable() override;
};
