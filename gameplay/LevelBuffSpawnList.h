#pragma once
// The booster objects placed in a level scene; the level manager trims them to the remote
// maximum when the level starts.
#include <vector>

#include "engine/Object.h"
#include "framework/MurnMonoBehaviour.h"
#include "gameplay/Eatable.h"

class LevelBuffSpawnList : public Murn::MurnMonoBehaviour {
public:
    // Driven by triggers and calls only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "LevelBuffSpawnList"; }
    std::vector<eng::Ref<Eatable>> spawnBuffEatables;
};
