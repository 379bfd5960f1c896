// The upgrade-shop operations of the in-game HUD. The menu opens while the hole stands in the
// level's upgrade area (UpgradeArea) and shows one button per ladder. A button reads "MAX" at its
// ladder's end; otherwise it shows the price when the money pays for it, the advert face when it
// does not and an advert may still win the rung, and the price on a dead button once the
// advert limit of the level is used up. The states are computed when the menu opens and after
// each upgrade, not when money changes while it is open.
//
// Every upgrade is saved at once and announced twice through EventManager: the kind's refresh
// event makes the hole and its followers read their stats again, and UpgradePurchasedEvent, once
// per rung, tells who keeps the books (analytics, the event lines) what was bought and how. A rewarded
// upgrade lands whenever the advert completes, also after the hole has left the area or the ladder has been
// finished with money meanwhile; the reward never climbs past the ladder's end.
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/Setting.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "services/AdManager.h"
#include "ui/UIIngameMenuManager.h"

namespace {

using ButtonRefs = UIIngameMenuManager::UpgradeButton;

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

UIIngameMenuManager::UpgradeButton& UIIngameMenuManager::upgradeButton(UpgradeKind kind) {
    const auto& kinds = UpgradeKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].kind == kind) {
            return upgradeButtons[i];
        }
    }
    return upgradeButtons.front();
}

void UIIngameMenuManager::TurnOnUpgradeMenu() {
    SetActive(upgradeMenuParent, true);
    UpdateButtons();
}

void UIIngameMenuManager::TurnOffUpgradeMenu() {
    SetActive(upgradeMenuParent, false);
}

void UIIngameMenuManager::UpdateButtons() {
    const BigMoney money = Murn::DataManager::GameData->money;
    const HoleStats& stats = Murn::DataManager::LiveStats();
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        SetText(upgradeButton(info.kind).levelText, "Level " + std::to_string(stats.*info.count + 1));
    }
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        UpdateButton(info.kind, money);
    }
}

void UIIngameMenuManager::UpdateButton(UpgradeKind kind, const BigMoney& money) {
    const ButtonRefs& refs = upgradeButton(kind);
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

void UIIngameMenuManager::BuyUpgrade(UpgradeKind kind) {
    if (UpgradeLadder::CurrentIsMax(kind)) {
        return;
    }
    const BigMoney cost = UpgradeLadder::CurrentCost(kind);
    if (Murn::DataManager::GameData->money >= cost) {
        Murn::DataManager::LoseMoney(cost);
        ApplyUpgrade(kind, cost, PurchaseSource::Money);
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
            hud->ApplyUpgrade(kind, BigMoney(), PurchaseSource::Advert);
        }
    };
    (void)ads->ShowRewarded(reward, nullptr, InfoOf(kind).impression);
}

void UIIngameMenuManager::ApplyUpgrade(UpgradeKind kind, const BigMoney& paid, PurchaseSource source) {
    HoleStats& stats = Murn::DataManager::LiveStats();
    if (!UpgradeLadder::Step(kind, stats, *Setting::Instance)) {
        eng::Log::Info(std::string(ToString(kind)) + " upgrade reward dropped: the ladder has already ended");
        UpdateButtons();
        return;
    }
    Murn::DataManager::SaveSoon();
    InfoOf(kind).refreshEvent->Invoke();
    EventManager::OnUpgradePurchased(
        {kind, UpgradeLadder::Index(kind, stats), UpgradeLadder::Count(kind, stats), paid, source});
    UpdateButtons();
}
