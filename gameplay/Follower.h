#pragma once
// Pins its object to a target's position, each frame after every other update.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

class Follower : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "Follower"; }

    eng::Ref<eng::Transform> target;

    void OnAfterFrame() override {
        if (const eng::Transform* t = target.Get()) {
            transform().SetPosition(t->position());
        }
    }
};
