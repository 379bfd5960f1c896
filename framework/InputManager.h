#pragma once
// The framework's pointer tracker for one-finger games. Placed on a scene object, it follows the
// primary pointer (the mouse, or the first finger down) once per frame: it keeps the pointer's
// movement since the previous held frame, recognises four-way swipes when the pointer is lifted
// and announces each release through SwipeEvent. Its static operations turn the pointer, or its
// last movement, into points on a horizontal world plane seen through the game camera.
//
// Positions here are screen pixels of the logical picture with the origin at the bottom-left
// and y growing upwards (the engine's input has y growing downwards; it is turned over on
// reading), so that a swipe up the screen is (0, 1). The third component is always 0.
//
// The hole is steered with the joystick, so the game itself reads none of this; the component
// works on its own wherever a scene holds one. Main thread only.
#include "engine/Event.h"
#include "framework/MurnMonoBehaviour.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {
class Camera;
}

namespace Murn {

class InputManager : public MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "InputManager"; }

    // The direction recognised in this frame: (0, 1), (0, -1), (-1, 0), (1, 0) or (0, 0).
    static inline glm::vec2 swipeDirection{0.0f};
    // Pointer movement between the last two frames in which it was held; kept after release.
    static inline glm::vec3 mouseDelta{0.0f};
    // Raised at every release of the pointer with swipeDirection, also when it is (0, 0).
    static inline eng::Event<glm::vec2> SwipeEvent;

    // Where the game camera comes from. The game points it at its current camera; unset, the
    // engine's current camera serves.
    static inline std::function<eng::Camera*()> CameraSource;

    // Where the ray from the game camera through the pointer meets the plane at height y. A ray
    // parallel to the plane gives infinite or NaN components. Throws std::logic_error when
    // there is no camera.
    [[nodiscard]] static glm::vec3 GetWorldPosition(float y);
    // The world movement on the plane at height y that matches the last pointer movement.
    [[nodiscard]] static glm::vec3 GetWorldPositionDelta(float y);
    // currentPosition with x replaced by the pointer's plane x (at currentPosition.y), clamped
    // into [min, max].
    [[nodiscard]] static glm::vec3 GetWorldPositionSlide(glm::vec3 currentPosition, float min, float max);
    // currentPosition with x moved by the plane movement's x (at height y) times multiplier,
    // clamped into [min, max].
    [[nodiscard]] static glm::vec3 GetWorldPositionDeltaSlide(glm::vec3 currentPosition, float min, float max,
                                                              float multiplier, float y);

    // The primary pointer's position, y up (see above).
    [[nodiscard]] static glm::vec3 PointerPosition();
    // Back to the start of a run: zero directions and movement, no subscribers.
    static void ResetStatics();

    void OnEnable() override;
    void OnFrame() override;

private:
    // The four-way test of a normalised swipe; (0, 0) when it lies near no axis.
    [[nodiscard]] static glm::vec2 Classify(glm::vec2 swipe, glm::vec2 otherwise);
    [[nodiscard]] static glm::vec3 PlanePoint(glm::vec3 screen, float y);

    static inline glm::vec3 _lastMousePosition{0.0f};

    glm::vec2 _firstPressPos{0.0f};
    glm::vec2 _secondPressPos{0.0f};
    glm::vec2 _currentSwipe{0.0f};

    // The primary pointer as this instance follows it from the frame's pointer events.
    static constexpr int kAnyPointer = -2; // held since before this instance looked
    bool _following = false;
    bool _held = false;
    int _heldId = -1;
};

} // namespace Murn
