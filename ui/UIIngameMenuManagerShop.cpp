// The upgrade-shop operations of the in-game HUD. The menu opens while the hole stands in the
// level's upgrade area (UpgradeArea) and shows one button per ladder. A button reads "MAX" at its
// ladder's end; otherwise it shows the price when the money pays for it, the advert face when it
// does not and an advert may still win the rung, and the price on a dead button once the
// advert limit of the level is used up. The states are computed when the menu opens and after
// each upgrade, not when money changes while it is open.
//
// Every upgrade is saved at once and announced through EventManager, which resizes the hole,
// speeds up its movement and reaches analytics. A rewarded upgrade lands whenever the advert
// completes, also after the hole has left the area or the ladder has been finished with money
// meanwhile; the reward never climbs past the ladder's end.
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/Setting.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "services/AdManager.h"
#include "ui/UIIngameMenuManager.h"

namespace {

struct ButtonRefs {
    eng::Ref<eng::Button>& button;
    eng::Ref<eng::Text>& moneyText;
    eng::Ref<eng::Text>& levelText;
    eng::Ref<eng::GameObject>& moneyVersion;
    eng::Ref<eng::GameObject>& rewardedVersion;
};

ButtonRefs RefsOf(UIIngameMenuManager& m, UpgradeKind kind) {
    switch (kind) {
    case UpgradeKind::Speed:
        return {m.speedButton, m.speedButtonMoneyText, m.speedButtonLevelText, m.speedButtonMoneyVersion,
                m.speedButtonRewardedVersion};
    case UpgradeKind::Radius:
        return {m.radiusButton, m.radiusButtonMoneyText, m.radiusButtonLevelText, m.radiusButtonMoneyVersion,
                m.radiusButtonRewardedVersion};
    case UpgradeKind::Capacity:
        break;
    }
    return {m.capacityButton, m.capacityButtonMoneyText, m.capacityButtonLevelText,
            m.capacityButtonMoneyVersion, m.capacityButtonRewardedVersion};
}

RewardImpressionType ImpressionOf(UpgradeKind kind) {
    switch (kind) {
    case UpgradeKind::Speed:
        return RewardImpressionType::rw_upgradeSpeed;
    case UpgradeKind::Radius:
        return RewardImpressionType::rw_upgradeSize;
    case UpgradeKind::Capacity:
        break;
    }
    return RewardImpressionType::rw_upgradeCapacity;
}

void RaiseUpgradeEvent(UpgradeKind kind) {
    switch (kind) {
    case UpgradeKind::Speed:
        EventManager::OnHoleSpeedUpgrade();
        return;
    case UpgradeKind::Radius:
        EventManager::OnHoleRadiusUpgrade();
        return;
    case UpgradeKind::Capacity:
        EventManager::OnHoleCapacityUpgrade();
        return;
    }
}

// The button reacts to touches, with its image catching them, or neither.
void SetLive(eng::Button* button, bool live) {
    if (!button) {
        return;
    }
    button->interactable = live;
    if (auto* image = button->gameObject()->GetComponent<eng::Image>()) {
        image->raycastTarget = live;
    }
}

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (eng::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (eng::Text* t = text.Get()) {
        t->text = value;
    }
}

void ShowMoneyFace(const ButtonRefs& refs, const std::string& moneyText) {
    SetActive(refs.rewardedVersion, false);
    SetActive(refs.moneyVersion, true);
    SetText(refs.moneyText, moneyText);
}

} // namespace

void UIIngameMenuManager::TurnOnUpgradeMenu() {
    SetActive(upgradeMenuParent, true);
    UpdateButtons();
}

void UIIngameMenuManager::TurnOffUpgradeMenu() {
    SetActive(upgradeMenuParent, false);
}

BigMoney UIIngameMenuManager::GetSpeedCost() const {
    return UpgradeLadder::CurrentCost(UpgradeKind::Speed);
}
BigMoney UIIngameMenuManager::GetRadiusCost() const {
    return UpgradeLadder::CurrentCost(UpgradeKind::Radius);
}
BigMoney UIIngameMenuManager::GetCapacityCost() const {
    return UpgradeLadder::CurrentCost(UpgradeKind::Capacity);
}

void UIIngameMenuManager::UpdateButtons() {
    const BigMoney money = Murn::DataManager::GameData->money;
    const HoleStats& stats = Murn::DataManager::GameData->currentStats;
    SetText(radiusButtonLevelText, "Level " + std::to_string(stats.radiusUpgradeCount + 1));
    SetText(speedButtonLevelText, "Level " + std::to_string(stats.speedUpgradeCount + 1));
    SetText(capacityButtonLevelText, "Level " + std::to_string(stats.capacityUpgradeCount + 1));
    UpdateButton(UpgradeKind::Radius, money);
    UpdateButton(UpgradeKind::Speed, money);
    UpdateButton(UpgradeKind::Capacity, money);
}

void UIIngameMenuManager::UpdateButton(UpgradeKind kind, const BigMoney& money) {
    const ButtonRefs refs = RefsOf(*this, kind);
    if (UpgradeLadder::CurrentIsMax(kind)) {
        // "MAX" is written on the money face, so that face comes up whichever was up before.
        // The image keeps its touch flag: a dead button still takes the press, which would
        // otherwise fall through to the joystick and steer the hole.
        if (eng::Button* button = refs.button.Get()) {
            button->interactable = false;
        }
        ShowMoneyFace(refs, "MAX");
        return;
    }
    SetLive(refs.button.Get(), true);
    const BigMoney cost = UpgradeLadder::CurrentCost(kind);
    // The same test as the purchase: with money equal to the price, a tap pays.
    if (money < cost && UpgradeLadder::CurrentRewardedAllowed(kind)) {
        SetActive(refs.rewardedVersion, true);
        SetActive(refs.moneyVersion, false);
        return;
    }
    if (money < cost) {
        SetLive(refs.button.Get(), false); // the level's advert upgrades are used up
    }
    ShowMoneyFace(refs, cost.ToString());
}

void UIIngameMenuManager::UpgradeSpeed() {
    BuyUpgrade(UpgradeKind::Speed);
}
void UIIngameMenuManager::UpgradeRadius() {
    BuyUpgrade(UpgradeKind::Radius);
}
void UIIngameMenuManager::UpgradeCapacity() {
    BuyUpgrade(UpgradeKind::Capacity);
}

void UIIngameMenuManager::OnUpgradeSpeedSuccess() {
    ApplyUpgrade(UpgradeKind::Speed, BigMoney());
}
void UIIngameMenuManager::OnUpgradeRadiusSucces() {
    ApplyUpgrade(UpgradeKind::Radius, BigMoney());
}
void UIIngameMenuManager::OnUpgradeCapacitySuccess() {
    ApplyUpgrade(UpgradeKind::Capacity, BigMoney());
}

void UIIngameMenuManager::BuyUpgrade(UpgradeKind kind) {
    if (UpgradeLadder::CurrentIsMax(kind)) {
        return;
    }
    const BigMoney cost = UpgradeLadder::CurrentCost(kind);
    if (Murn::DataManager::GameData->money >= cost) {
        Murn::DataManager::LoseMoney(cost);
        ApplyUpgrade(kind, cost);
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        return;
    }
    // The reward may come after this HUD is gone (the game quits under the advert).
    const eng::Ref<UIIngameMenuManager> self(this);
    auto reward = [self, kind] {
        if (UIIngameMenuManager* hud = self.Get()) {
            hud->ApplyUpgrade(kind, BigMoney());
        }
    };
    (void)ads->ShowRewarded(reward, nullptr, ImpressionOf(kind));
}

void UIIngameMenuManager::ApplyUpgrade(UpgradeKind kind, const BigMoney& paid) {
    if (!UpgradeLadder::Step(kind, Murn::DataManager::GameData->currentStats, *Setting::Instance)) {
        eng::Log::Info(std::string(ToString(kind)) + " upgrade reward dropped: the ladder has already ended");
        UpdateButtons();
        return;
    }
    Murn::DataManager::SaveSoon();
    RaiseUpgradeEvent(kind);
    UpgradeLadder::UpgradeBoughtEvent.Invoke(kind, paid);
    UpdateButtons();
}
