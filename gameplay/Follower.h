#pragma once
// Pins its object to a target's position, each frame after every other update.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

class Follower : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "Follower"; }

    eng::Ref<eng::Transform> target;

    void OnAfterFrame() override {
        if (const eng::Transform* t = target.Get()) {
            transform().SetPosition(t->position());
        }
    }
};
