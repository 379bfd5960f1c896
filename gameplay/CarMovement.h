#pragma once
// A car driving along a path at the car speed, looping at the path's end. Its body is kinematic
// while it drives; when the hole reaches it, it stops driving and keeps only gravity, so it
// stays where it was touched until the hole accepts it as an eatable and wakes it.
#include "engine/Object.h"
#include "framework/MurnMonoBehaviour.h"

namespace eng {
class Rigidbody;
}
namespace Murn::PathCreation {
class PathPositioner;
}

class CarMovement : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kPhysicsPhase; }
    [[nodiscard]] const char* TypeName() const override { return "CarMovement"; }

    void OnEnable() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Ref<Murn::PathCreation::PathPositioner> _pathPositioner;
    eng::Ref<eng::Rigidbody> _rigidbody;
    bool _stopped = false;
};
