#pragma once
// Owns the pools of money objects and money texts, and takes every instance back at the end of
// each level.
#include "framework/PrefabPoolSystem.h"
#include "framework/Singleton.h"

class PoolManager : public Murn::Singleton<PoolManager> {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "PoolManager"; }

    Murn::Pool* moneyPool = nullptr;
    Murn::Pool* moneyTextPool = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnLevelComplete();
};
