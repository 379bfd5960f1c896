#pragma once
// Keeps the HUD's money text equal to the balance. However often the balance changes within
// a frame, the text is written at most once, after the frame's regular work. It listens from
// creation to destruction, so changes made while its panel is hidden are not missed.
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/MurnMonoBehaviour.h"

class UIMoneyMenuManager : public Murn::MurnMonoBehaviour, public Murn::IUIManager {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "UIMoneyMenuManager"; }

    eng::Ref<eng::GameObject> parent;
    eng::Ref<eng::Text> moneyText;

    void TurnOn() override;
    void TurnOff() override;
    void OnMoneyUpdate() { _moneyUpdate = true; }
    void MoneyUpdate();
    [[nodiscard]] bool moneyUpdatePending() const { return _moneyUpdate; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnAfterFrame() override;

private:
    bool _moneyUpdate = false;
};
