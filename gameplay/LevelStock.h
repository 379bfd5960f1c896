#pragma once
// What the objects of a level share with the level they belong to: its hole, its remaining
// eatables (smallest first) and their number at the start, whether its key has been placed,
// and its minimum money. The level loader above this layer (LevelManager) is the stock of the
// loaded level; the hole, the eatables, the key and the shop reach it here without knowing
// the loader.
#include "core/BigMoney.h"
#include "engine/GameObject.h"

#include <cstdint>
#include <vector>

class HoleController;

class LevelStock {
public:
    eng::Ref<HoleController> holeController;              // the current level's hole, set by the hole
    std::vector<eng::Ref<eng::GameObject>> levelEatables; // remaining objects, smallest first
    int32_t levelEatableCount = 0;
    bool levelKeySpawned = false;
    BigMoney levelMinMoney;

    // Drops the object from the remaining ones; nothing when it is not listed.
    void RemoveEatable(eng::GameObject* eatable);

    // Number of level scenes in the loop.
    [[nodiscard]] virtual int GetLevelCount() const = 0;
    // Takes stock of the level's objects; the level's hole calls it on its first frame.
    virtual void AfterLevelLoad() = 0;

    // The loaded level's stock, made when none exists yet (as the loader's own Instance does);
    // null while no engine runs or when no loader is linked into the program.
    [[nodiscard]] static LevelStock* Current();
    // Installed by the loader's translation unit: finds or makes the loader.
    static inline LevelStock* (*Find)() = nullptr;

protected:
    LevelStock() = default;
    ~LevelStock() = default;
    LevelStock(const LevelStock&) = default;
    LevelStock& operator=(const LevelStock&) = default;
};
