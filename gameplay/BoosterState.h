#pragma once
// What the hole asks of the booster state: the size and sell ratios, whether the capacity
// booster runs, and the pick-up that a collected object leaves behind. The booster manager
// installs these when it exists; until then no booster is ever running (ratios 1, capacity
// booster off, no pick-ups).
#include "gameplay/PopUpType.h"

#include <functional>
#include <glm/vec3.hpp>

struct BoosterState {
    BoosterState() = delete;

    static inline std::function<float()> SizeBuffRatio;
    static inline std::function<float()> SellBuffRatio;
    static inline std::function<bool()> CapacityBuffActive;
    static inline std::function<void(glm::vec3 position, PopUpType type)> SpawnBuff;

    [[nodiscard]] static float GetSizeBuffRatio() { return SizeBuffRatio ? SizeBuffRatio() : 1.0f; }
    [[nodiscard]] static float GetSellBuffRatio() { return SellBuffRatio ? SellBuffRatio() : 1.0f; }
    [[nodiscard]] static bool capacityBuffActive() {
        return CapacityBuffActive ? CapacityBuffActive() : false;
    }
    static void Spawn(glm::vec3 position, PopUpType type) {
        if (SpawnBuff) {
            SpawnBuff(position, type);
        }
    }
    static void Reset() {
        SizeBuffRatio = nullptr;
        SellBuffRatio = nullptr;
        CapacityBuffActive = nullptr;
        SpawnBuff = nullptr;
    }
};
