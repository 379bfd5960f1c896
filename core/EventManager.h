#pragma once
// The gameplay events. A static hub: it is never instantiated and knows nothing of its
// subscribers. Raising an event nobody listens to does nothing.
//
// The three hole events say "the hole's stats changed, read them again": they are raised for a
// purchase, and also at the hole's start and when a booster starts and ends. Whoever counts
// purchases (analytics, the event lines) listens to UpgradePurchasedEvent instead, which is
// raised exactly once per rung bought or won and carries what happened.
#include "core/BigMoney.h"
#include "core/UpgradeKind.h"
#include "engine/Event.h"

#include <cstdint>

namespace eng {
class GameObject;
}

// One rung bought with money or won with an advert.
struct UpgradePurchased {
    UpgradeKind kind = UpgradeKind::Speed;
    int32_t newIndex = 0; // the kind's rung after the purchase
    int32_t newCount = 0; // the kind's rungs ever bought, this one included
    BigMoney paid;        // zero for an advert's reward
    PurchaseSource source = PurchaseSource::Money;
};

class EventManager {
public:
    EventManager() = delete;

    static inline eng::Event<> MoneyUpdateEvent;
    static inline eng::Event<> HoleRadiusUpgradeEvent;
    static inline eng::Event<> HoleSpeedUpgradeEvent;
    static inline eng::Event<> HoleCapacityUpgradeEvent;
    static inline eng::Event<eng::GameObject*> HoleEatObjectEvent;
    static inline eng::Event<const UpgradePurchased&> UpgradePurchasedEvent;

    static void OnMoneyUpdate() { MoneyUpdateEvent.Invoke(); }
    static void OnHoleRadiusUpgrade() { HoleRadiusUpgradeEvent.Invoke(); }
    static void OnHoleSpeedUpgrade() { HoleSpeedUpgradeEvent.Invoke(); }
    static void OnHoleCapacityUpgrade() { HoleCapacityUpgradeEvent.Invoke(); }
    static void OnHoleEatObject(eng::GameObject* gameObject) { HoleEatObjectEvent.Invoke(gameObject); }
    static void OnUpgradePurchased(const UpgradePurchased& purchase) {
        UpgradePurchasedEvent.Invoke(purchase);
    }

    // Drops every subscriber; a new game run (a new engine) starts from empty events.
    static void ClearAll() {
        MoneyUpdateEvent.Clear();
        HoleRadiusUpgradeEvent.Clear();
        HoleSpeedUpgradeEvent.Clear();
        HoleCapacityUpgradeEvent.Clear();
        HoleEatObjectEvent.Clear();
        UpgradePurchasedEvent.Clear();
    }
};
