#pragma once
// The heads-up display while a level is played: level number, progress bar, the joystick, the
// restart with its confirmation, the settings panel with the haptics switch, and the controls
// that raise level events (the player's "give up", and with --dev success, money and key).
// It shows when a level starts and hides when it succeeds or fails; the component itself stays
// enabled while its panel is hidden, so its operations keep working.
#include "core/BigMoney.h"
#include "engine/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Singleton.h"
#include "framework/Timer.h"
#include "gameplay/UpgradeLadder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Button;
}
class BuffManager;
class PopUpItem;

class UIIngameMenuManager : public Murn::Singleton<UIIngameMenuManager>, public Murn::IUIManager {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "UIIngameMenuManager"; }

    eng::Ref<eng::GameObject> parent;
    eng::Ref<eng::GameObject> upgradeMenuParent;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::GameObject> sureParent;
    eng::Ref<eng::GameObject> giveUpSureParent; // "Give up this level?" with yes and no
    eng::Ref<eng::Text> resetText;
    eng::Ref<eng::Joystick> joystick; // read by the hole's movement
    eng::Ref<eng::Slider> progressBar;
    eng::Ref<eng::GameObject> settingButton; // carries the Animator that opens the settings panel
    eng::Ref<eng::GameObject> hapticLine;
    bool isSettingOpened = false;
    int32_t currentPopUpCount = 0;

    // The upgrade shop (UIIngameMenuManagerShop.cpp): one button per upgrade kind, each with a
    // money face (price or "MAX") and an advert face, and a caption with the number of upgrades
    // bought. Content names them by the kind's prefix: "speedButton", "speedButtonMoneyText",
    // "speedButtonLevelText", "speedButtonMoneyVersion", "speedButtonRewardedVersion".
    struct UpgradeButton {
        eng::Ref<eng::Button> button;
        eng::Ref<eng::Text> moneyText;
        eng::Ref<eng::Text> levelText;
        eng::Ref<eng::GameObject> moneyVersion;
        eng::Ref<eng::GameObject> rewardedVersion;
    };
    std::array<UpgradeButton, kUpgradeKindCount> upgradeButtons; // in the order of UpgradeKinds()
    [[nodiscard]] UpgradeButton& upgradeButton(UpgradeKind kind);
    // Booster buttons and pop-ups (UIIngameMenuBoosters.cpp).
    eng::Ref<BuffManager> _buffManager;
    eng::Ref<eng::GameObject> darkBackGround; // dims the game behind the double pop-up
    eng::Ref<eng::Button>
        capacityBuffButton; // each has an Animator in its children: "OpenTimerAnim", "CloseTimerAnim"
    eng::Ref<eng::Button> sizeBuffButton;
    eng::Ref<eng::GameObject> activeCapacityBuffButtonImage;
    eng::Ref<eng::GameObject> passiveCapacityBuffButtonImage;
    eng::Ref<eng::GameObject> activeSizeBuffButtonImage;
    eng::Ref<eng::GameObject> passiveSizeBuffButtonImage;
    eng::Ref<eng::Text> capacityBuffTimerText;
    eng::Ref<eng::Text> sizeBuffTimerText;
    eng::Ref<eng::GameObject> sellButton;
    eng::Ref<eng::GameObject> sellPassiveView; // shown when no further sell stage can be bought
    eng::Ref<eng::GameObject> sellTimerObject; // Animator: "SellTimerOpen", "SellTimerClose"
    eng::Ref<eng::Text> sellTimerText;
    eng::Ref<eng::Text> sellButtonText;    // "FOR " + minutes + "MIN" of the stage on offer
    eng::Ref<eng::GameObject> popUpParent; // Animator: "PopUpOpen", "PopUpClose"
    std::vector<eng::Ref<eng::GameObject>> freeButtonVersion;
    std::vector<eng::Ref<eng::GameObject>> rewardedButtonVersion;
    eng::Ref<eng::GameObject> sizePopUpParent;
    eng::Ref<eng::GameObject> capacityPopUpParent;
    eng::Ref<PopUpItem> currentPopUpItem; // the pick-up whose pop-up opened last
    bool popUpActive = false;
    eng::Ref<eng::GameObject> doublePopUpParent;
    eng::Ref<eng::Text> doublePopUpText;
    eng::Ref<eng::GameObject> doublePopUpNoThanksButton;
    Murn::Timer buttonAnimationTimer; // delay before the booster buttons come up
    bool isButtonOpened = false;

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
    // Giving up asks first: the settings' give-up control opens the question, its yes fails the
    // level, its no closes it.
    void OpenGiveUpSure();
    void CloseGiveUpSure();
    void ConfirmGiveUp();
    void SettingButton();
    void VibrationButton();
    void SuccessButton();
    void FailureButton();
    // Money becomes 3 x money + 1.
    void AddMoney();
    void SpawnKey();

    // Raised when a pick-up pop-up, the double pop-up or the restart confirmation opens (its sound).
    static inline eng::Event<> PopUpOpenedEvent;

    // Shows the upgrade menu with fresh button states (the hole entered the upgrade area).
    void TurnOnUpgradeMenu();
    void TurnOffUpgradeMenu();
    // Captions, faces, prices and which buttons react, from the money and rungs of this moment.
    void UpdateButtons();
    // A button's click: pays with money when it suffices, else asks for a rewarded advert whose
    // completion applies the upgrade (nothing once the ladder has ended by then); nothing at the
    // ladder's end. Content calls it as "UIIngameMenuManager.Upgrade" + the kind's name.
    void BuyUpgrade(UpgradeKind kind);
    // Booster buttons: hidden until their delay has passed or a booster starts.
    void CloseButtons();
    void OpenButtons();
    // Clicks on the booster buttons: each asks for a rewarded advert unless its booster runs.
    void CapacityBuffButton();
    void SizeBuffButton();
    void SellBuffButton();
    // Starts the booster and shows it on its button (advert rewards and pop-ups).
    void ActivateCapacityBuff();
    void ActivateSizeBuff();
    void ActivateSellBuff();
    void UpdateCapacityBuffTimer(const std::string& time);
    void UpdateSizeBuffTimer(const std::string& time);
    void UpdateSellBuffTimer(const std::string& time);
    // The booster's timer has run out: the button goes back to its idle look.
    void DeactiveCapacityBuffButton();
    void DeactiveSizeBuffButton();
    void ResetSellBuff();
    // Opens the pick-up pop-up for `popUpItem` unless one is open; free or for an advert by level.
    void ShowPopUp(PopUpItem& popUpItem);
    void PopUpCapacityButton();
    void PopUpRadiusButton();
    void NoThanksButton();
    void ClosePopUp();
    // Counts an accepted pop-up; every DoublePopUpShowCount-th leads to the double pop-up.
    void PopUpComplete();
    void ShowDoublePopUp();
    void DoublePopUpButton();
    void DoublePopUpSuccess();
    void DoublePopUpClose();
    // "FOR " + sellBuffTime[stage] / 60 rounded half to even + "MIN".
    [[nodiscard]] static std::string SellOfferText(int stage);
    // "Increase booster durations to " + DoublePopUpRewardTime + " seconds".
    [[nodiscard]] static std::string DoublePopUpOfferText();

    // Installs the progress bar's seam for the eatables (GameplayHooks::UpdateProgressBar).
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    // Escape (Android's back) opens and closes the settings panel while the HUD shows.
    void OnFrame() override;

private:
    // `paid` is what the rung cost in money (zero for an advert's reward), for the books.
    void ApplyUpgrade(UpgradeKind kind, const BigMoney& paid, PurchaseSource source);
    void UpdateButton(UpgradeKind kind, const BigMoney& money);
    void InstallBoosterScreen();
    void BoosterButtonsFrame();
    void ShowRunningLook(eng::Button* button, eng::GameObject* active, eng::GameObject* passive);
    void AcceptPopUp(bool capacity);
};
