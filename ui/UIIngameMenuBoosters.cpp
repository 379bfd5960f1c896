// The booster side of the in-game HUD: the three booster buttons (each bought with a rewarded
// advert), the pop-up of a booster pick-up (free in the first levels, for an advert later) and
// the double pop-up that follows every few accepted pick-ups and gives both the capacity and
// the size booster a fixed, longer time. The booster state itself is BuffManager's; these
// operations show it and turn the player's choices into calls on it.
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "framework/MurnCoroutine.h"
#include "gameplay/BoosterScreen.h"
#include "gameplay/BuffManager.h"
#include "gameplay/PopUpItem.h"
#include "services/AdManager.h"
#include "ui/UIIngameMenuManager.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

// The double pop-up waits this long after the accepted pop-up, and grows in over as long.
constexpr float kDoublePopUpDelay = 0.5f;
constexpr float kDoublePopUpGrowTime = 0.5f;

// Null is ignored, so a control that the content leaves unset does not stop the steps that follow.
void SetActive(eng::GameObject* go, bool active) {
    if (go) {
        go->SetActive(active);
    }
}

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    SetActive(go.Get(), active);
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (eng::Text* t = text.Get()) {
        t->text = value;
    }
}

// With inChildren the Animator is looked up through the object's children, as the booster buttons
// need; otherwise it must sit on the object itself. Without an object or an Animator nothing
// happens.
void Play(eng::GameObject* go, const std::string& state, bool inChildren) {
    if (!go) {
        return;
    }
    eng::Animator* animator =
        inChildren ? go->GetComponentInChildren<eng::Animator>(true) : go->GetComponent<eng::Animator>();
    if (animator) {
        animator->Play(state);
    }
}

eng::GameObject* ButtonObject(const eng::Ref<eng::Button>& button) {
    return button ? button->gameObject() : nullptr;
}

// Tweens the scale from its present value to 1, so a caller that wants growth from nothing sets it
// to zero first. The elastic ease overshoots 1 before it settles.
void GrowIn(eng::GameObject* go, float duration) {
    if (!go) {
        return;
    }
    eng::Transform* t = &go->transform();
    // The tween runs on after this call returns, so its callbacks hold a Ref: once the transform
    // is gone the getter answers 1 and the setter does nothing.
    eng::Ref<eng::Transform> ref(t);
    eng::Tweens::To<glm::vec3>([ref] { return ref ? ref->localScale() : glm::vec3(1.0f); },
                               [ref](glm::vec3 v) {
                                   if (ref) {
                                       ref->SetLocalScale(v);
                                   }
                               },
                               glm::vec3(1.0f), duration)
        .SetEase(eng::Ease::OutElastic)
        .SetTarget(t);
}

BuffManager* Buffs() {
    return BuffManager::Instance();
}

// The reward lives entirely in `watched`, which is handed to the AdManager. Without an AdManager
// nothing is shown and no reward is given.
void ShowRewarded(std::function<void()> watched, RewardImpressionType type) {
    if (AdManager* ads = AdManager::Instance()) {
        (void)ads->ShowRewarded(std::move(watched), nullptr, type);
    }
}

} // namespace

// `stage` is a zero-based index into sellBuffTime, while the error message counts from one. Throws
// when there is no Setting or no entry for the stage, rather than showing an offer without a
// duration.
std::string UIIngameMenuManager::SellOfferText(int stage) {
    const Setting* setting = Setting::Instance;
    const auto index = static_cast<std::size_t>(stage);
    if (!setting || stage < 0 || index >= setting->sellBuffTime.size()) {
        throw std::logic_error("UIIngameMenuManager: Setting.sellBuffTime has no entry for sell stage " +
                               std::to_string(stage + 1) + "; give it at least two durations in seconds");
    }
    // Whole minutes, halves to the even neighbour (the default rounding mode).
    const double minutes = std::nearbyint(static_cast<double>(setting->sellBuffTime[index]) / 60.0);
    // Ties show the rounding: 150 seconds are 2.5 minutes and read "FOR 2MIN", 210 seconds are 3.5
    // minutes and read "FOR 4MIN".
    return "FOR " + std::to_string(static_cast<long long>(minutes)) + "MIN";
}

std::string UIIngameMenuManager::DoublePopUpOfferText() {
    char buffer[32];
    // to_chars writes the shortest form and ignores the locale, so a time of 30 reads "30" without
    // trailing decimals.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof(buffer), RemoteManager::DoublePopUpRewardTime);
    // to_chars adds no terminating zero, so `end` marks where the text stops; a failed conversion
    // shows a question mark instead.
    const std::string seconds = error == std::errc() ? std::string(buffer, end) : std::string("?");
    return "Increase booster durations to " + seconds + " seconds";
}

// Fills the BoosterScreen callbacks through which booster state reaches the HUD. Each holds a Ref
// and looks the HUD up at call time, so a call after the HUD is gone does nothing. OnDestroy
// resets them.
void UIIngameMenuManager::InstallBoosterScreen() {
    eng::Ref<UIIngameMenuManager> self(this);
    // Turns a method without arguments into a callback; `text` below does the same for the methods
    // that take a timer string.
    auto on = [self](void (UIIngameMenuManager::*method)()) {
        return [self, method] {
            if (UIIngameMenuManager* hud = self.Get()) {
                (hud->*method)();
            }
        };
    };
    auto text = [self](void (UIIngameMenuManager::*method)(const std::string&)) {
        return [self, method](const std::string& time) {
            if (UIIngameMenuManager* hud = self.Get()) {
                (hud->*method)(time);
            }
        };
    };
    BoosterScreen::UpdateSellBuffTimer = text(&UIIngameMenuManager::UpdateSellBuffTimer);
    BoosterScreen::UpdateSizeBuffTimer = text(&UIIngameMenuManager::UpdateSizeBuffTimer);
    BoosterScreen::UpdateCapacityBuffTimer = text(&UIIngameMenuManager::UpdateCapacityBuffTimer);
    BoosterScreen::ResetSellBuff = on(&UIIngameMenuManager::ResetSellBuff);
    BoosterScreen::DeactiveSizeBuffButton = on(&UIIngameMenuManager::DeactiveSizeBuffButton);
    BoosterScreen::DeactiveCapacityBuffButton = on(&UIIngameMenuManager::DeactiveCapacityBuffButton);
    BoosterScreen::ClosePopUp = on(&UIIngameMenuManager::ClosePopUp);
    BoosterScreen::ShowPopUp = [self](PopUpItem& item) {
        if (UIIngameMenuManager* hud = self.Get()) {
            hud->ShowPopUp(item);
        }
    };
}

// ---- booster buttons

void UIIngameMenuManager::CloseButtons() {
    // Clearing the flag lets BoosterButtonsFrame count again, and the new Timer makes it wait the
    // full BoosterButtonsOpenTime.
    isButtonOpened = false;
    SetActive(ButtonObject(capacityBuffButton), false);
    SetActive(ButtonObject(sizeBuffButton), false);
    SetActive(sellButton, false);
    buttonAnimationTimer = Murn::Timer(RemoteManager::BoosterButtonsOpenTime);
}

void UIIngameMenuManager::BoosterButtonsFrame() {
    // The flag is tested first, so the timer stands still once the buttons are open, whether the
    // delay or a started booster opened them.
    if (!isButtonOpened && buttonAnimationTimer.Update(eng::Time::deltaTime())) {
        OpenButtons();
    }
}

void UIIngameMenuManager::OpenButtons() {
    isButtonOpened = true;
    eng::GameObject* buttons[] = {ButtonObject(capacityBuffButton), ButtonObject(sizeBuffButton),
                                  sellButton.Get()};
    for (eng::GameObject* go : buttons) {
        if (go) {
            go->SetActive(true);
            // The buttons start at zero scale because GrowIn tweens from the current scale; left
            // at 1 they would appear at once with no growth.
            go->transform().SetLocalScale(glm::vec3(0.0f));
        }
    }
    // Without a Setting the growth gets a duration of zero.
    const float time = Setting::Instance ? Setting::Instance->boosterButtonsAnimTime : 0.0f;
    for (eng::GameObject* go : buttons) {
        GrowIn(go, time);
    }
}

// Swaps the idle image for the running one and opens the timer display. It changes the look only;
// the callers start the booster through BuffManager.
void UIIngameMenuManager::ShowRunningLook(eng::Button* button, eng::GameObject* active,
                                          eng::GameObject* passive) {
    SetActive(active, true);
    SetActive(passive, false);
    Play(button ? button->gameObject() : nullptr, "OpenTimerAnim", true);
}

// The click only asks for the advert; the booster starts in ActivateCapacityBuff once the advert
// reports it was watched. The Ref covers a HUD that goes away in the meantime.
void UIIngameMenuManager::CapacityBuffButton() {
    const BuffManager* buffs = Buffs();
    if (buffs && buffs->capacityBuffActive) {
        return;
    }
    eng::Ref<UIIngameMenuManager> self(this);
    ShowRewarded(
        [self] {
            if (self) {
                self->ActivateCapacityBuff();
            }
        },
        RewardImpressionType::rw_capacityBuff);
}

void UIIngameMenuManager::SizeBuffButton() {
    const BuffManager* buffs = Buffs();
    if (buffs && buffs->sizeBuffActive) {
        return;
    }
    eng::Ref<UIIngameMenuManager> self(this);
    ShowRewarded(
        [self] {
            if (self) {
                self->ActivateSizeBuff();
            }
        },
        RewardImpressionType::rw_sizeBuff);
}

void UIIngameMenuManager::SellBuffButton() {
    const BuffManager* buffs = Buffs();
    // Unlike the other two boosters, a running sell booster does not block the click by itself: at
    // level 1 the player can still buy the second stage, and only a running booster at level 2 or
    // above refuses.
    if (buffs && buffs->currentSellBuffLevel >= 2 && buffs->sellBuffActive) {
        return;
    }
    eng::Ref<UIIngameMenuManager> self(this);
    ShowRewarded(
        [self] {
            if (self) {
                self->ActivateSellBuff();
            }
        },
        RewardImpressionType::rw_sellBuff);
}

void UIIngameMenuManager::ActivateCapacityBuff() {
    // A pop-up can start the booster before the opening delay has passed, and the running look
    // would then be put on a hidden button.
    if (!isButtonOpened) {
        OpenButtons();
    }
    ShowRunningLook(capacityBuffButton.Get(), activeCapacityBuffButtonImage.Get(),
                    passiveCapacityBuffButtonImage.Get());
    if (BuffManager* buffs = Buffs()) {
        buffs->ActiveCapacityBuff();
    }
}

void UIIngameMenuManager::ActivateSizeBuff() {
    if (!isButtonOpened) {
        OpenButtons();
    }
    ShowRunningLook(sizeBuffButton.Get(), activeSizeBuffButtonImage.Get(), passiveSizeBuffButtonImage.Get());
    if (BuffManager* buffs = Buffs()) {
        buffs->ActiveSizeBuff();
    }
}

void UIIngameMenuManager::ActivateSellBuff() {
    BuffManager* buffs = Buffs();
    if (!buffs) {
        return;
    }
    // Read before ActiveSellBuff, so the choices below go by the level from before this purchase
    // even if that call changes it.
    const int stage = buffs->currentSellBuffLevel;
    if (stage == 0) {
        // Only the first stage opens the timer display; a second purchase finds it open already.
        Play(sellTimerObject.Get(), "SellTimerOpen", false);
    }
    buffs->ActiveSellBuff();
    if (stage <= 0) {
        // The button stays and now offers the second stage.
        SetText(sellButtonText, SellOfferText(stage + 1));
    } else {
        // From level 1 on there is no further stage to offer, so the passive view takes the
        // button's place until ResetSellBuff swaps them back.
        SetActive(sellButton, false);
        SetActive(sellPassiveView, true);
    }
}

void UIIngameMenuManager::UpdateCapacityBuffTimer(const std::string& time) {
    SetText(capacityBuffTimerText, time);
}

void UIIngameMenuManager::UpdateSizeBuffTimer(const std::string& time) {
    SetText(sizeBuffTimerText, time);
}

void UIIngameMenuManager::UpdateSellBuffTimer(const std::string& time) {
    SetText(sellTimerText, time);
}

void UIIngameMenuManager::DeactiveCapacityBuffButton() {
    Play(ButtonObject(capacityBuffButton), "CloseTimerAnim", true);
    SetActive(activeCapacityBuffButtonImage, false);
    SetActive(passiveCapacityBuffButtonImage, true);
}

void UIIngameMenuManager::DeactiveSizeBuffButton() {
    Play(ButtonObject(sizeBuffButton), "CloseTimerAnim", true);
    SetActive(activeSizeBuffButtonImage, false);
    SetActive(passiveSizeBuffButtonImage, true);
}

// Undoes both outcomes of ActivateSellBuff: the button returns, the timer display closes and the
// offer goes back to the first stage, index 0.
void UIIngameMenuManager::ResetSellBuff() {
    SetActive(sellButton, true);
    SetActive(sellPassiveView, false);
    Play(sellTimerObject.Get(), "SellTimerClose", false);
    SetText(sellButtonText, SellOfferText(0));
}

// ---- pick-up pop-up

void UIIngameMenuManager::ShowPopUp(PopUpItem& popUpItem) {
    // A pick-up that arrives while a pop-up is open is ignored, so currentPopUpItem stays the one
    // the player is deciding on.
    if (popUpActive) {
        return;
    }
    currentPopUpItem = &popUpItem;
    popUpActive = true;
    PopUpOpenedEvent.Invoke();
    Play(popUpParent.Get(), "PopUpOpen", false);
    if (popUpItem.popUpType == PopUpType::Radius) {
        SetActive(sizePopUpParent, true);
        SetActive(capacityPopUpParent, false);
    } else if (popUpItem.popUpType == PopUpType::Capacity) {
        SetActive(sizePopUpParent, false);
        SetActive(capacityPopUpParent, true);
    }
    // With FreePopUpLevel at 3, levels up to 3 show the free buttons and level 4 is the first to
    // show the advert ones. The pop-up's button handlers test the same limit and must agree with
    // it.
    const bool rewarded = RemoteManager::FreePopUpLevel < GameManager::CurrentLevel;
    for (const auto& go : freeButtonVersion) {
        SetActive(go, !rewarded);
    }
    for (const auto& go : rewardedButtonVersion) {
        SetActive(go, rewarded);
    }
}

// The common end of the free and the advert path: starts the booster, closes the pop-up, consumes
// the pick-up and counts the acceptance towards the double pop-up.
void UIIngameMenuManager::AcceptPopUp(bool capacity) {
    if (capacity) {
        ActivateCapacityBuff();
    } else {
        ActivateSizeBuff();
    }
    ClosePopUp();
    // ClosePopUp leaves currentPopUpItem set, which is why the pick-up can still be reached here.
    // If it no longer exists, only Eat is skipped.
    if (PopUpItem* item = currentPopUpItem.Get()) {
        item->Eat();
    }
    PopUpComplete();
}

void UIIngameMenuManager::PopUpCapacityButton() {
    if (RemoteManager::FreePopUpLevel >= GameManager::CurrentLevel) {
        AcceptPopUp(true);
        return;
    }
    eng::Ref<UIIngameMenuManager> self(this);
    ShowRewarded(
        [self] {
            if (self) {
                self->AcceptPopUp(true);
            }
        },
        RewardImpressionType::rw_capacityPopup);
}

void UIIngameMenuManager::PopUpRadiusButton() {
    if (RemoteManager::FreePopUpLevel >= GameManager::CurrentLevel) {
        AcceptPopUp(false);
        return;
    }
    eng::Ref<UIIngameMenuManager> self(this);
    ShowRewarded(
        [self] {
            if (self) {
                self->AcceptPopUp(false);
            }
        },
        RewardImpressionType::rw_radiusPopup);
}

// Declining dissolves the pick-up instead of eating it, starts no booster and does not count
// towards the double pop-up.
void UIIngameMenuManager::NoThanksButton() {
    if (PopUpItem* item = currentPopUpItem.Get()) {
        item->Disolve();
    }
    ClosePopUp();
}

void UIIngameMenuManager::ClosePopUp() {
    Play(popUpParent.Get(), "PopUpClose", false);
    // Clearing the flag here is what lets ShowPopUp accept the next pick-up.
    popUpActive = false;
}

// ---- double pop-up

void UIIngameMenuManager::PopUpComplete() {
    ++currentPopUpCount;
    const int32_t every = RemoteManager::DoublePopUpShowCount;
    // A count of zero switches the double pop-up off and must be tested first, as the remainder by
    // zero is undefined. With a count of 3, the 3rd, 6th and 9th acceptances lead to it.
    if (every == 0 || currentPopUpCount % every != 0) {
        return;
    }
    eng::Ref<UIIngameMenuManager> self(this);
    StartRoutine(Murn::MurnCoroutine::Wait(kDoublePopUpDelay, [self] {
        if (self) {
            self->ShowDoublePopUp();
        }
    }));
}

void UIIngameMenuManager::ShowDoublePopUp() {
    PopUpOpenedEvent.Invoke();
    SetActive(darkBackGround, true);
    SetActive(doublePopUpParent, true);
    if (eng::GameObject* go = doublePopUpParent.Get()) {
        // GrowIn starts from the current scale, so without this reset a second showing would begin
        // at full size.
        go->transform().SetLocalScale(glm::vec3(0.0f));
        GrowIn(go, kDoublePopUpGrowTime);
    }
    SetText(doublePopUpText, DoublePopUpOfferText());
    // The way to decline is held back until NoThanksOpenTime has passed; hiding it here also
    // covers a button left visible by an earlier showing.
    SetActive(doublePopUpNoThanksButton, false);
    eng::Ref<eng::GameObject> noThanks = doublePopUpNoThanksButton;
    StartRoutine(Murn::MurnCoroutine::Wait(RemoteManager::NoThanksOpenTime,
                                           [noThanks] { SetActive(noThanks, true); }));
}

void UIIngameMenuManager::DoublePopUpButton() {
    eng::Ref<UIIngameMenuManager> self(this);
    ShowRewarded(
        [self] {
            if (self) {
                self->DoublePopUpSuccess();
            }
        },
        RewardImpressionType::rw_sellBuff);
}

// Gives both boosters without going through the single activations, because those start them with
// no duration argument while this reward passes DoublePopUpRewardTime.
void UIIngameMenuManager::DoublePopUpSuccess() {
    DoublePopUpClose();
    if (!isButtonOpened) {
        // As in the single activations, the buttons must be up before they show a running booster.
        OpenButtons();
    }
    ShowRunningLook(capacityBuffButton.Get(), activeCapacityBuffButtonImage.Get(),
                    passiveCapacityBuffButtonImage.Get());
    ShowRunningLook(sizeBuffButton.Get(), activeSizeBuffButtonImage.Get(), passiveSizeBuffButtonImage.Get());
    if (BuffManager* buffs = Buffs()) {
        buffs->ActiveCapacityBuff(RemoteManager::DoublePopUpRewardTime);
        buffs->ActiveSizeBuff(RemoteManager::DoublePopUpRewardTime);
    }
}

void UIIngameMenuManager::DoublePopUpClose() {
    SetActive(darkBackGround, false);
    SetActive(doublePopUpParent, false);
}
