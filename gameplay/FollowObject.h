#pragma once
// Keeps its object (the camera) at an offset from a target (the hole). The offset is a start
// offset per unit of the saved hole radius, times the settings' zoom factor: the view zooms out
// as the hole is upgraded, but not for a size booster. It moves once per frame, per physics
// step or after all updates, by a lerp, a capped step or at once; locked axes keep their
// coordinate. When a level loads it jumps to the offset taken as a world position.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <glm/vec3.hpp>

class FollowObject : public eng::Behaviour {
public:
    // All three: its update type, which a test or a level may change, picks the one it moves in.
    [[nodiscard]] uint8_t Phases() const override { return kAllPhases; }
    [[nodiscard]] const char* TypeName() const override { return "FollowObject"; }

    enum class UpdateType { EveryFrame = 0, EveryPhysicsStep = 1, AfterAllUpdates = 2 };
    enum class MovementType { Lerp = 0, MoveTowards = 1, Instant = 2 };

    eng::Ref<eng::Transform> _objectToFollow;
    glm::vec3 _margin{0.0f};
    bool _x = false;
    bool _y = false;
    bool _z = false;
    UpdateType _updateType = UpdateType::EveryPhysicsStep;
    MovementType _movementType = MovementType::Lerp;
    float _movementMultiplier = 0.1f;
    glm::vec3 _distToObject{0.0f};
    glm::vec3 _startDist{0.0f};

    void SetTarget(eng::Transform* newTarget);
    // Recomputes the offset from the saved radius (radius event handler).
    void SetDistance();
    // Places the follower at the offset itself, as a world position (level-load handler).
    void MoveInstant();
    void SetMargin(const glm::vec3& newMargin) { _margin = newMargin; }
    // One move towards the desired position.
    void Move();

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;
};
