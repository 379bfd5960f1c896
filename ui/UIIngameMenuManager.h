#pragma once
// The heads-up display while a level is played: level number, progress bar, the joystick, the
// restart with its confirmation, the settings panel with the haptics switch, and the controls
// that raise level events (the player's "give up", and with --dev success, money and key).
// It shows when a level starts and hides when it succeeds or fails; the component itself stays
// enabled while its panel is hidden, so its operations keep working.
#include "engine/GameObject.h"
#include "core/BigMoney.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Singleton.h"
#include "gameplay/UpgradeLadder.h"

#include <cstdint>
#include <string>

class UIIngameMenuManager : public Murn::Singleton<UIIngameMenuManager>, public Murn::IUIManager {
public:
    [[nodiscard]] const char* TypeName() const override { return "UIIngameMenuManager"; }

    eng::Ref<eng::GameObject> parent;
    eng::Ref<eng::GameObject> upgradeMenuParent;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::GameObject> sureParent;
    eng::Ref<eng::Text> resetText;
    eng::Ref<eng::Joystick> joystick; // read by the hole's movement
    eng::Ref<eng::Slider> progressBar;
    eng::Ref<eng::GameObject> settingButton; // carries the Animator that opens the settings panel
    eng::Ref<eng::GameObject> hapticLine;
    bool isSettingOpened = false;
    int32_t currentPopUpCount = 0;

    // The upgrade shop (UIIngameMenuManagerShop.cpp): three buttons, each with a money face
    // (price or "MAX") and an advert face, and a caption with the number of upgrades bought.
    eng::Ref<eng::Button> speedButton;
    eng::Ref<eng::Button> radiusButton;
    eng::Ref<eng::Button> capacityButton;
    eng::Ref<eng::Text> speedButtonMoneyText;
    eng::Ref<eng::Text> radiusButtonMoneyText;
    eng::Ref<eng::Text> capacityButtonMoneyText;
    eng::Ref<eng::Text> speedButtonLevelText;
    eng::Ref<eng::Text> radiusButtonLevelText;
    eng::Ref<eng::Text> capacityButtonLevelText;
    eng::Ref<eng::GameObject> speedButtonMoneyVersion;
    eng::Ref<eng::GameObject> radiusButtonMoneyVersion;
    eng::Ref<eng::GameObject> capacityButtonMoneyVersion;
    eng::Ref<eng::GameObject> speedButtonRewardedVersion;
    eng::Ref<eng::GameObject> radiusButtonRewardedVersion;
    eng::Ref<eng::GameObject> capacityButtonRewardedVersion;

    void TurnOn() override;
    void TurnOff() override;
    void UpdateLevelText();
    void ResetBar();
    void UpdateProgressBar(float normalizedValue);
    // Shows the confirmation panel with `text`, growing it in; nothing when it is already open.
    void OpenRestartSure(const std::string& text);
    void CloseRestartSure();
    // Reloads the level (no LevelEndEvent: the HUD stays) and closes the confirmation.
    void Restart();
    void SettingButton();
    void VibrationButton();
    void SuccessButton();
    void FailureButton();
    // Money becomes 3 x money + 1.
    void AddMoney();
    void SpawnKey();

    // Shows the upgrade menu with fresh button states (the hole entered the upgrade area).
    void TurnOnUpgradeMenu();
    void TurnOffUpgradeMenu();
    // Captions, faces, prices and which buttons react, from the money and rungs of this moment.
    void UpdateButtons();
    [[nodiscard]] BigMoney GetSpeedCost() const;
    [[nodiscard]] BigMoney GetRadiusCost() const;
    [[nodiscard]] BigMoney GetCapacityCost() const;
    // A button's click: pays with money when it suffices, else asks for a rewarded advert whose
    // completion applies the upgrade; nothing at the ladder's end.
    void UpgradeSpeed();
    void UpgradeRadius();
    void UpgradeCapacity();
    // Rewarded-advert rewards: the upgrade without money (nothing once the ladder has ended).
    void OnUpgradeSpeedSuccess();
    void OnUpgradeRadiusSucces();
    void OnUpgradeCapacitySuccess();

    // Installs the progress bar's seam for the eatables (GameplayHooks::UpdateProgressBar).
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    // Escape (Android's back) opens and closes the settings panel while the HUD shows.
    void OnFrame() override;

private:
    void BuyUpgrade(UpgradeKind kind);
    // `paid` is what the rung cost in money (zero for an advert's reward), for the books.
    void ApplyUpgrade(UpgradeKind kind, const BigMoney& paid);
    void UpdateButton(UpgradeKind kind, const BigMoney& money);
};
