#pragma once
// The grinder's pop-up. It only ever hides: when the grinder comes to life, and when the hole
// leaves the pop-up's own trigger while it is shown.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

class Grinder;

class GrinderPopUp : public Murn::MurnMonoBehaviour {
public:
    // Driven by triggers and calls only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "GrinderPopUp"; }

    eng::Ref<Grinder> grinder;
    eng::Ref<eng::GameObject> popUpObject;

    void ClosePopUp();
    void OnTriggerExit(eng::Collider& other) override;
};
