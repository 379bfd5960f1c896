/*
 * Drives the HUD from three sides: level events, control clicks and a per-frame check. OnCreate
 * installs the callbacks through which gameplay reaches the HUD and OnDestroy clears them, while
 * OnEnable and OnDisable add and remove the level event handlers. Those handlers show or hide the
 * panel under `parent` and refresh the level number and bar. The confirmations and the settings
 * panel keep their state in the objects' active flags and in isSettingOpened, and their outcomes
 * go on to LevelManager or GameManager.
 */
#include "ui/UIIngameMenuManager.h"

#include "core/BigMoney.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "engine/RunState.h"
#include "engine/Tween.h"
#include "engine/input/Input.h"
#include "engine/ui/Animator.h"
#include "gameplay/BoosterScreen.h"
#include "gameplay/BuffManager.h"
#include "gameplay/GameplayHooks.h"
#include "levels/LevelManager.h"
#include "services/VibrationManager.h"
#include "ui/UpgradeArea.h"

void UIIngameMenuManager::OnCreate() {
    // The count towards the double pop-up starts over with each new HUD.
    currentPopUpCount = 0;
    // The eatables move the bar through the gameplay layer's seam.
    eng::Ref<UIIngameMenuManager> self(this);
    // The callback holds a Ref, so a progress report that comes after the HUD is gone is dropped.
    GameplayHooks::UpdateProgressBar = [self](float progress) {
        if (UIIngameMenuManager* hud = self.Get()) {
            hud->UpdateProgressBar(progress);
        }
    };
    InstallBoosterScreen();
}

void UIIngameMenuManager::OnDestroy() {
    GameplayHooks::UpdateProgressBar = nullptr;
    BoosterScreen::Reset();
}

// Each Add here needs its matching Remove in OnDisable; one left behind would stay registered for
// a disabled HUD, and be added again on the next enable.
void UIIngameMenuManager::OnEnable() {
    GameManager::LevelLoadEvent.Add(this, &UIIngameMenuManager::UpdateLevelText);
    GameManager::LevelStartEvent.Add(this, &UIIngameMenuManager::TurnOn);
    GameManager::LevelLoadEvent.Add(this, &UIIngameMenuManager::ResetBar);
    GameManager::LevelSuccessEvent.Add(this, &UIIngameMenuManager::TurnOff);
    GameManager::LevelFailEvent.Add(this, &UIIngameMenuManager::TurnOff);
    _buffManager = BuffManager::Instance();
    // Hides the booster buttons and restarts their opening delay whenever the component is
    // enabled.
    CloseButtons();
}

void UIIngameMenuManager::OnDisable() {
    GameManager::LevelLoadEvent.Remove(this, &UIIngameMenuManager::UpdateLevelText);
    GameManager::LevelStartEvent.Remove(this, &UIIngameMenuManager::TurnOn);
    GameManager::LevelLoadEvent.Remove(this, &UIIngameMenuManager::ResetBar);
    GameManager::LevelSuccessEvent.Remove(this, &UIIngameMenuManager::TurnOff);
    GameManager::LevelFailEvent.Remove(this, &UIIngameMenuManager::TurnOff);
}

void UIIngameMenuManager::OnFrame() {
    UpgradeArea::BindToLevel();
    const eng::GameObject* panel = parent.Get();
    // activeInHierarchy also covers hidden ancestors, so Escape does nothing while the panel is
    // out of sight.
    if (eng::Input::Get().GetKeyDown(eng::Key::Escape) && panel && panel->activeInHierarchy()) {
        SettingButton();
    }
    // Outside the panel check, so the booster delay keeps counting while the panel is hidden.
    BoosterButtonsFrame();
}

void UIIngameMenuManager::TurnOn() {
    if (eng::GameObject* p = parent.Get()) {
        p->SetActive(true);
    }
}

void UIIngameMenuManager::TurnOff() {
    if (eng::GameObject* p = parent.Get()) {
        p->SetActive(false);
    }
}

void UIIngameMenuManager::UpdateLevelText() {
    if (eng::Text* t = levelText.Get()) {
        t->text = std::to_string(GameManager::CurrentLevel);
    }
}

// Runs on level load, so the bar does not carry the last level's progress into the next.
void UIIngameMenuManager::ResetBar() {
    UpdateProgressBar(0.0f);
}

void UIIngameMenuManager::UpdateProgressBar(float normalizedValue) {
    if (eng::Slider* bar = progressBar.Get()) {
        bar->SetValue(normalizedValue);
    }
}

void UIIngameMenuManager::OpenRestartSure(const std::string& text) {
    eng::GameObject* sure = sureParent.Get();
    // A repeated call while the question is open returns early, which keeps the first text and
    // does not restart the growth or raise the event again.
    if (!sure || sure->activeSelf()) {
        return;
    }
    PopUpOpenedEvent.Invoke();
    eng::Transform* t = &sure->transform();
    eng::Ref<eng::Transform> ref(t);
    // The scale drops to zero before the panel is activated below, so it is not seen at full size
    // before it grows.
    t->SetLocalScale(glm::vec3(0.0f));
    eng::Tweens::To<glm::vec3>([ref] { return ref ? ref->localScale() : glm::vec3(1.0f); },
                               [ref](glm::vec3 v) {
                                   if (ref) {
                                       ref->SetLocalScale(v);
                                   }
                               },
                               glm::vec3(1.0f), 0.25f)
        .SetTarget(t);
    sure->SetActive(true);
    if (eng::Text* message = resetText.Get()) {
        message->text = text;
    }
}

// Deactivating the panel also re-arms OpenRestartSure, which tests activeSelf.
void UIIngameMenuManager::CloseRestartSure() {
    if (eng::GameObject* sure = sureParent.Get()) {
        sure->SetActive(false);
    }
}

void UIIngameMenuManager::Restart() {
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->ResetLevel();
    }
    CloseRestartSure();
}

void UIIngameMenuManager::OpenGiveUpSure() {
    if (eng::GameObject* sure = giveUpSureParent.Get(); sure && !sure->activeSelf()) {
        PopUpOpenedEvent.Invoke();
        sure->SetActive(true);
    }
}

void UIIngameMenuManager::CloseGiveUpSure() {
    if (eng::GameObject* sure = giveUpSureParent.Get()) {
        sure->SetActive(false);
    }
}

void UIIngameMenuManager::ConfirmGiveUp() {
    CloseGiveUpSure();
    // SettingButton is a toggle, so without this test it would open a closed settings panel just
    // as the level fails.
    if (isSettingOpened) {
        SettingButton();
    }
    FailureButton();
}

// The flag flips even when there is no Animator to play, so isSettingOpened follows the clicks and
// not the animation.
void UIIngameMenuManager::SettingButton() {
    auto* animator = settingButton ? settingButton->GetComponent<eng::Animator>() : nullptr;
    if (isSettingOpened) {
        if (animator) {
            animator->Play("SettingCloseAnim");
        }
        isSettingOpened = false;
    } else {
        if (animator) {
            animator->Play("SettingOpenAnim");
        }
        isSettingOpened = true;
    }
}

void UIIngameMenuManager::VibrationButton() {
    GameManager::VibrationOn = !GameManager::VibrationOn;
    Log(std::string("Haptic: ") + (GameManager::VibrationOn ? "True" : "False"));
    if (GameManager::VibrationOn) {
        // The switch is already on at this point, so the pulse confirms the new setting; switching
        // off gives none.
        VibrationManager::Haptic(HapticTypes::MediumImpact, 0.0f);
        if (eng::GameObject* line = hapticLine.Get()) {
            line->SetActive(false);
        }
    } else if (eng::GameObject* line = hapticLine.Get()) {
        // The line marks haptics as off, so it is shown exactly when the switch is off.
        line->SetActive(true);
    }
}

void UIIngameMenuManager::SuccessButton() {
    GameManager::OnLevelSuccess();
}

void UIIngameMenuManager::FailureButton() {
    GameManager::OnLevelFail();
}

void UIIngameMenuManager::AddMoney() {
    // Copied before earning, so the amount is worked out from the old balance: with 10 it earns
    // 21, which makes 31.
    const BigMoney m = Murn::DataManager::GameData->money;
    Murn::DataManager::EarnMoney(BigMoney(1, 0) + 2.0f * m);
}

void UIIngameMenuManager::SpawnKey() {
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->SpawnKey();
    }
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered =
    eng::RunState::Register([] { UIIngameMenuManager::PopUpOpenedEvent.Clear(); });
