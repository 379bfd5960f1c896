/*
 * Removes eatables by object identity, keeping the order of the rest, and reaches the current
 * stock through a hook that may be unset.
 */
#include "gameplay/LevelStock.h"

#include <algorithm>

void LevelStock::RemoveEatable(eng::GameObject* eatable) {
    auto it = std::find_if(levelEatables.begin(), levelEatables.end(),
                           [&](const auto& r) { return r.Get() == eatable; });
    if (it != levelEatables.end()) {
        levelEatables.erase(it);
    }
}

LevelStock* LevelStock::Current() {
    return Find ? Find() : nullptr;
}
