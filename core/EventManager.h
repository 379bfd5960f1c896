#pragma once
// The five gameplay events. A static hub: it is never instantiated and knows nothing of its
// subscribers. Raising an event nobody listens to does nothing.
#include "engine/Event.h"

namespace eng {
class GameObject;
}

class EventManager {
public:
    EventManager() = delete;

    static inline eng::Event<> MoneyUpdateEvent;
    static inline eng::Event<> HoleRadiusUpgradeEvent;
    static inline eng::Event<> HoleSpeedUpgradeEvent;
    static inline eng::Event<> HoleCapacityUpgradeEvent;
    static inline eng::Event<eng::GameObject*> HoleEatObjectEvent;

    static void OnMoneyUpdate() { MoneyUpdateEvent.Invoke(); }
    static void OnHoleRadiusUpgrade() { HoleRadiusUpgradeEvent.Invoke(); }
    static void OnHoleSpeedUpgrade() { HoleSpeedUpgradeEvent.Invoke(); }
    static void OnHoleCapacityUpgrade() { HoleCapacityUpgradeEvent.Invoke(); }
    static void OnHoleEatObject(eng::GameObject* gameObject) { HoleEatObjectEvent.Invoke(gameObject); }

    // Drops every subscriber; a new game run (a new engine) starts from empty events.
    static void ClearAll() {
        MoneyUpdateEvent.Clear();
        HoleRadiusUpgradeEvent.Clear();
        HoleSpeedUpgradeEvent.Clear();
        HoleCapacityUpgradeEvent.Clear();
        HoleEatObjectEvent.Clear();
    }
};
