#pragma once
// One physical piece of the level key. The hole pulls it in like any other object; once it has
// sunk below the level it stays counted as under the level, whatever happens to it afterwards,
// so the key can tell when every piece is gone.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/vec3.hpp>

namespace eng {
class Rigidbody;
}

class LevelKeyPiece : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "LevelKeyPiece"; }

    // Height below which a piece has left the level (the eatables' eat depth).
    static constexpr float kUnderLevelDepth = -3.0f;

    bool isUnderLevel = false; // latches: never false again once set

    // Lets the piece fall (clears the kinematic flag) and adds force as a continuous force.
    void ApplyForce(const glm::vec3& force);

    void OnEnable() override;
    void OnFrame() override;

private:
    eng::Ref<eng::Rigidbody> _rigidbody;
};
