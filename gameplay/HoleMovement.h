#pragma once
// Moves the hole across the level from the joystick, once per physics step: any deflection
// drives at full speed in its direction, 1.5 times faster while the hole is full. The hole's
// height never changes (the stick's vertical axis is the world's z axis). Houses and borders on
// the "Wall" layer stop it: a move that would bring the hole's disk into a wall slides along
// the free axis instead, and a hole that grew into a wall may slide along it or back out but
// never deeper, so the hole cannot leave the town however it grows.
#include "engine/Object.h"
#include "framework/MurnMonoBehaviour.h"

#include <functional>
#include <glm/vec3.hpp>

namespace eng {
class Joystick;
class Rigidbody;
} // namespace eng
class HoleController;

class HoleMovement : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kPhysicsPhase; }
    [[nodiscard]] const char* TypeName() const override { return "HoleMovement"; }

    bool isActive = false;
    float speed = 0.0f; // distance per second at full deflection
    eng::Ref<HoleController> holeController;

    // Speed event handler: the speed of the saved speed rung.
    void SetSpeed();
    [[nodiscard]] float speedMultiplier() const { return _speedMultiplier; }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    // Where the hole may go from `from` towards `to` without its disk entering a wall, or, for a
    // hole that already overlaps one, without going deeper into it.
    [[nodiscard]] glm::vec3 Unblocked(const glm::vec3& from, const glm::vec3& to) const;
    // How far the free space around p reaches, in whole clearance steps of fixed length, up to
    // `radius`.
    [[nodiscard]] static int ClearanceSteps(const glm::vec3& p, float radius,
                                            const std::function<bool(const glm::vec3&, float)>& touches);

    float _speedMultiplier = 1.0f;
    eng::Ref<eng::Joystick> _joystick;
    eng::Ref<eng::Rigidbody> _rigidbody;
};
