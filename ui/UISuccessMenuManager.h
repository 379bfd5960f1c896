#pragma once
// The level-complete panel and its continue control, which ends the level and so brings the
// next level's start panel.
#include "engine/GameObject.h"
#include "framework/Singleton.h"

class UISuccessMenuManager : public Murn::Singleton<UISuccessMenuManager>, public Murn::IUIManager {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "UISuccessMenuManager"; }

    eng::Ref<eng::GameObject> parent;

    void TurnOn() override;
    void TurnOff() override;
    void ContinueButton();

    void OnEnable() override;
    void OnDisable() override;
};
