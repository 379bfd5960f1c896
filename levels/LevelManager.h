#pragma once
#include <cstdint>
// Loads the level scene for the current level beside the persistent game scene, replaces it
// at level end, loops the level list while scaling its money, and takes stock of a level's
// objects when its hole comes to life.
#include "core/BigMoney.h"
#include "engine/GameObject.h"
#include "framework/Singleton.h"
#include "gameplay/LevelStock.h"

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

struct LevelList;
class HoleController;

// The level's stock (hole, remaining eatables, key, minimum money) is LevelStock's, which the
// gameplay objects reach without knowing this loader.
class LevelManager : public Murn::Singleton<LevelManager>, public LevelStock {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "LevelManager"; }

    LevelList* levelList = nullptr;
    bool isTest = false;

    [[nodiscard]] int GetLevelCount() const override;
    [[nodiscard]] int GetLevelIndex() const;
    void LoadLevel();
    void ResetLevel() { UnLoadLevel(); }
    void AfterLevelLoad() override;
    void SpawnKey();
    [[nodiscard]] int GetLevelEatableCounts() const { return static_cast<int>(levelEatables.size()); }
    [[nodiscard]] float GetMinRadiusNeeded() const;
    [[nodiscard]] const std::string& lastLevel() const { return _lastLevel; }

    // Minimum money of a level: the base entry of its scene, times (lastLoopMultiplier × last
    // entry) once per completed loop, with the money arithmetic's three-digit shortening.
    [[nodiscard]] static BigMoney ComputeLevelMinMoney(int currentLevel, int sceneCount);
    // BigMoney(1, 0) multiplied by `factor` `loops` times, in at most about a thousand steps
    // whatever `loops` is; equal to the plain loop in every bit.
    [[nodiscard]] static BigMoney LoopScale(const BigMoney& factor, int64_t loops);

    void OnEnable() override;
    void OnDisable() override;

private:
    void UnLoadLevel();
    void LevelLoadComplete();
    std::vector<std::string> _levels;
    std::string _lastLevel;
};
