#pragma once
// Marks where the hole ends its trip over the bridge when the level is complete: the start of
// the next level's area. Only its position is read.
#include "engine/Component.h"

class NextLevelTargetPos : public eng::Behaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "NextLevelTargetPos"; }
};
