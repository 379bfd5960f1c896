#pragma once
// A car driving along a path at the car speed, looping at the path's end. It keeps its distance:
// while something solid stands in the stretch of road ahead (the car in front, a car the hole
// stopped) it brakes, and it drives on once the road is clear. Its body is kinematic while it
// drives; when the hole reaches it, it stops driving and keeps only gravity, so it stays where it
// was touched until the hole accepts it as an eatable and wakes it.
#include "engine/Object.h"
#include "framework/MurnMonoBehaviour.h"

namespace eng {
class BoxCollider;
class Collider;
class Rigidbody;
} // namespace eng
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

    // Road kept free in front of the bumper, metres.
    static constexpr float kGap = 2.0f;
    // Braking and pulling away, m/s^2.
    static constexpr float kBrake = 12.0f;
    static constexpr float kAccelerate = 4.0f;

    [[nodiscard]] float speed() const { return _speed; }
    // Something solid in the road ahead, within kGap of the front of the car.
    [[nodiscard]] bool BlockedAhead() const;

private:
    eng::Ref<Murn::PathCreation::PathPositioner> _pathPositioner;
    eng::Ref<eng::Rigidbody> _rigidbody;
    // The car's own collider, found once (a car does not change its colliders), and whether it
    // is a box, so the look ahead each step needs neither a search nor a cast.
    mutable eng::Ref<eng::Collider> _ownCollider;
    mutable const eng::BoxCollider* _ownBox = nullptr;
    bool _stopped = false;
    float _speed = -1.0f; // set to the car speed on the first step
};
