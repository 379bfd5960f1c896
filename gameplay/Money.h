#pragma once
// A money object thrown out by the grinder. It rests in the pile until the hole swallows it;
// once it has fallen below the pay depth it frees its slot, pays its worth to the hole and goes
// back to its pool, after every other update of that frame. Taken from and returned to the
// pool of the settings' money template; every tween on it ends when it goes back.
#include "core/BigMoney.h"
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/ext/vector_int3.hpp>
#include <glm/vec3.hpp>

namespace eng {
class Rigidbody;
}
class Grinder;
class HoleController;

class Money : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "Money"; }

    static constexpr float kPayDepth = -5.0f;

    eng::Ref<Grinder> grinder;
    glm::ivec3 index{0};
    BigMoney addAmount;
    bool isConnectedToGrinder = false;

    // Clears the kinematic flag and adds a continuous force.
    void ApplyForce(const glm::vec3& force);

    // Every enabled one, in the order they were enabled (the bot's look around the town).
    [[nodiscard]] static std::vector<Money*> Enabled();

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

private:
    eng::Ref<eng::Transform> _transform;
    eng::Ref<eng::Rigidbody> _rigidbody;
    eng::Ref<HoleController> _holeController;
};
