/*
 * Keeps the money label current. The _moneyUpdate flag defers the work to OnAfterFrame, so several
 * changes in one frame cost a single text write.
 */
#include "ui/UIMoneyMenuManager.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "ui/UIPanel.h"

void UIMoneyMenuManager::OnCreate() {
    // Subscribed from creation to destruction, not by enabling, so disabling the component does
    // not drop these subscriptions.
    EventManager::MoneyUpdateEvent.Add(this, &UIMoneyMenuManager::OnMoneyUpdate);
    GameManager::GameInitEvent.Add(this, &UIMoneyMenuManager::OnMoneyUpdate);
}

void UIMoneyMenuManager::OnDestroy() {
    EventManager::MoneyUpdateEvent.Remove(this, &UIMoneyMenuManager::OnMoneyUpdate);
    GameManager::GameInitEvent.Remove(this, &UIMoneyMenuManager::OnMoneyUpdate);
}

void UIMoneyMenuManager::OnAfterFrame() {
    if (_moneyUpdate) {
        MoneyUpdate();
        _moneyUpdate = false;
    }
}

void UIMoneyMenuManager::MoneyUpdate() {
    // GameData is checked as well as the label, so a null one leaves the old text.
    if (eng::Text* t = moneyText.Get(); t && Murn::DataManager::GameData) {
        t->text = Murn::DataManager::GameData->money.ToString();
    }
}

void UIMoneyMenuManager::TurnOn() {
    SetPanelActive(parent, true);
}

void UIMoneyMenuManager::TurnOff() {
    SetPanelActive(parent, false);
}
