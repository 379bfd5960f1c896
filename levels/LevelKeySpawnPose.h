#pragma once
// Marks where a level's key is placed; the hole returns over it when the level is complete.
#include "framework/MurnMonoBehaviour.h"

class LevelKeySpawnPose : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "LevelKeySpawnPose"; }
};
