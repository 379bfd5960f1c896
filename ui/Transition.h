#pragma once
// The start-up scene's one behaviour: it replaces every loaded scene with the scene that
// follows the active one in the build order.
#include "engine/Component.h"

class Transition : public eng::Behaviour {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "Transition"; }

    void OnStart() override;
};
