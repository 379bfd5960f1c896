#pragma once
// The wide pull around the hole: while the hole has room, eatables and money objects in this
// trigger that are still at ground level are drawn towards the area's centre (money with the
// square of the pull). It tests no minRadius and moves nothing that rests kinematic; what it
// draws in drops only when the hole's own trigger accepts it. It carries its own kinematic body
// so that its overlaps stay its own and never reach the hole's trigger handling.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"
#include "gameplay/ColliderLookup.h"

class Eatable;
class HoleController;
class Money;

class ForceArea : public Murn::MurnMonoBehaviour {
public:
    // Driven by triggers and calls only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "ForceArea"; }

    void OnEnable() override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override { _kinds.Forget(other); }

private:
    eng::Ref<HoleController> _holeController;
    ColliderKinds<Eatable, Money> _kinds;
};
