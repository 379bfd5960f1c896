#pragma once
// Smooth motion at 60 frames a second from a physics world that steps 50 times a second.
//
// It sits between the engine and the physics world (as the engine's physics hook): after each
// step it records the pose of every tracked transform, so that it always knows the poses of
// the last two steps. At draw time a tracked object is drawn between those two poses, at the
// fraction of a step that game time has run past the last step. The picture is thus up to one
// step behind the simulation, but never judders.
//
// The renderer tracks what moves in physics steps: the transforms that carry a Rigidbody and
// the camera (which follows the hole in the physics step). A transform that game code moved
// after the last step (a teleport, a tween) no longer matches its recorded pose and is drawn
// where it is.
#include "engine/Engine.h"
#include "engine/Transform.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <unordered_map>

namespace eng::render {

class MotionInterpolator final : public PhysicsHook {
public:
    // Wraps the engine's current physics hook (which may be null) and installs itself in its
    // place; the destructor puts the wrapped hook back.
    explicit MotionInterpolator(Engine& engine);
    ~MotionInterpolator() override;
    MotionInterpolator(const MotionInterpolator&) = delete;
    MotionInterpolator& operator=(const MotionInterpolator&) = delete;

    void Step(float dt) override;

    // Asks for the transform's pose to be recorded from the next step on.
    void Track(const Transform& transform);
    // Share of a physics step that game time has run past the last step, in [0, 1].
    [[nodiscard]] float Alpha() const;
    // The rigid motion that takes the transform from where it is now to where it is drawn
    // (identity when it is not tracked, not yet stepped twice, or moved since the last step).
    // Apply it to the world matrices of the transform and of everything it carries.
    [[nodiscard]] glm::mat4 DrawOffset(const Transform& transform) const;
    // The pose to draw, position and rotation.
    void DrawPose(const Transform& transform, glm::vec3& position, glm::quat& rotation) const;

    [[nodiscard]] std::size_t trackedCount() const { return _poses.size(); }

private:
    struct History {
        Ref<Transform> transform;
        glm::vec3 prevPosition{0.0f}, currPosition{0.0f};
        glm::quat prevRotation{1, 0, 0, 0}, currRotation{1, 0, 0, 0};
        uint64_t currStep = 0; // step of the current pose; 0 = none yet
        bool hasPrev = false;
    };
    [[nodiscard]] const History* Interpolable(const Transform& transform) const;

    Engine& _engine;
    PhysicsHook* _inner;
    uint64_t _steps = 0;
    std::unordered_map<uint64_t, History> _poses; // by slot index and generation
};

} // namespace eng::render
