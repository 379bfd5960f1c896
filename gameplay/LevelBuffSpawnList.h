#pragma once
// The booster objects placed in a level scene; the level manager trims them to the remote
// maximum when the level starts. FindSpawn is the designer's check of a scene: it lists every
// object of the scene that carries a pick-up, whether or not it is in the list above.
#include "engine/Object.h"
#include "framework/MurnMonoBehaviour.h"
#include "gameplay/Eatable.h"

#include <vector>

class LevelBuffSpawnList : public Murn::MurnMonoBehaviour {
public:
    // Driven by triggers and calls only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "LevelBuffSpawnList"; }
    std::vector<eng::Ref<Eatable>> spawnBuffEatables;
    // Filled by FindSpawn; nothing in play reads it.
    std::vector<eng::Ref<Eatable>> findAllSceneBuffs;

    // Edit-time: empties findAllSceneBuffs, then adds every Eatable of this object's scene
    // (active or not, in scene order) whose popUpType is not None.
    void FindSpawn();
};
