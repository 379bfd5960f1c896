#pragma once
// The start-up scene's one behaviour: it replaces every loaded scene with the scene that
// follows the active one in the build order.
#include "engine/Component.h"

class Transition : public eng::Behaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "Transition"; }

    void OnStart() override;
};
