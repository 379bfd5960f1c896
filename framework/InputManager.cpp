#include "framework/InputManager.h"

#include "engine/RunState.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "framework/Extension.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace Murn {

namespace {
// Lengths up to this normalise to zero, as everywhere in the game.
constexpr float kNormalizeEpsilon = 0.00001f;

// Screen point (y up) back in the engine's input space (y down).
glm::vec2 ToEngineScreen(glm::vec3 screen) {
    return {screen.x, eng::Input::kLogicalSize.y - screen.y};
}
} // namespace

glm::vec3 InputManager::PointerPosition() {
    const glm::vec2 p = eng::Input::Get().pointerPosition();
    return {p.x, eng::Input::kLogicalSize.y - p.y, 0.0f};
}

void InputManager::ResetStatics() {
    swipeDirection = glm::vec2(0.0f);
    mouseDelta = glm::vec3(0.0f);
    _lastMousePosition = glm::vec3(0.0f);
    SwipeEvent.Clear();
    CameraSource = nullptr;
}

glm::vec3 InputManager::PlanePoint(glm::vec3 screen, float y) {
    const eng::Camera* camera = CameraSource ? CameraSource() : eng::Camera::Current();
    if (!camera) {
        throw std::logic_error("InputManager: no current camera to project the pointer through; the scene "
                               "needs an enabled camera");
    }
    Ray ray;
    camera->ScreenPointToRay(ToEngineScreen(screen), ray.origin, ray.direction);
    return Extension::RayToPointAtY(ray, y);
}

glm::vec3 InputManager::GetWorldPosition(float y) {
    return PlanePoint(PointerPosition(), y);
}

glm::vec3 InputManager::GetWorldPositionDelta(float y) {
    const glm::vec3 pointer = PointerPosition();
    return PlanePoint(pointer, y) - PlanePoint(pointer - mouseDelta, y);
}

glm::vec3 InputManager::GetWorldPositionSlide(glm::vec3 currentPosition, float min, float max) {
    // The lower bound wins when the bounds are crossed, as in the framework's other clamps.
    const float x = std::max(min, std::min(GetWorldPosition(currentPosition.y).x, max));
    return {x, currentPosition.y, currentPosition.z};
}

glm::vec3 InputManager::GetWorldPositionDeltaSlide(glm::vec3 currentPosition, float min, float max,
                                                   float multiplier, float y) {
    const float moved = currentPosition.x + GetWorldPositionDelta(y).x * multiplier;
    const float x = std::max(min, std::min(moved, max));
    return {x, currentPosition.y, currentPosition.z};
}

glm::vec2 InputManager::Classify(glm::vec2 swipe, glm::vec2 otherwise) {
    // Within 30 degrees of an axis: the other component of the unit vector is below sin 30.
    glm::vec2 direction = otherwise;
    if (swipe.y > 0.0f && swipe.x > -0.5f && swipe.x < 0.5f) {
        direction = {0.0f, 1.0f};
    }
    if (swipe.y < 0.0f && swipe.x > -0.5f && swipe.x < 0.5f) {
        direction = {0.0f, -1.0f};
    }
    if (swipe.x < 0.0f && swipe.y > -0.5f && swipe.y < 0.5f) {
        direction = {-1.0f, 0.0f};
    }
    if (swipe.x > 0.0f && swipe.y > -0.5f && swipe.y < 0.5f) {
        direction = {1.0f, 0.0f};
    }
    return direction;
}

void InputManager::OnEnable() {
    _following = false;
}

void InputManager::OnFrame() {
    const eng::Input& input = eng::Input::Get();
    if (!_following) {
        // Coming to life with the pointer already down (and not pressed in this frame): that
        // press is followed to its release, whichever pointer made it.
        const auto& events = input.pointerEvents();
        const bool pressedNow = std::any_of(events.begin(), events.end(), [](const eng::PointerEvent& e) {
            return e.phase == eng::PointerPhase::Began;
        });
        _held = input.pointerDown() && !pressedNow;
        _heldId = kAnyPointer;
        _following = true;
    }

    // The primary pointer is the first one down until it is lifted; other fingers do not count.
    bool pressed = false;
    bool released = false;
    for (const eng::PointerEvent& e : input.pointerEvents()) {
        if (e.phase == eng::PointerPhase::Began && !_held) {
            _held = true;
            _heldId = e.id;
            pressed = true;
        } else if (e.phase == eng::PointerPhase::Ended && _held &&
                   (_heldId == e.id || _heldId == kAnyPointer)) {
            _held = false;
            _heldId = -1;
            released = true;
        }
    }
    if (_held != input.pointerDown()) {
        // An edge this instance never saw among the events (pushed after its frame step, as the
        // autoplay bot's taps may be, and forgotten with the frame): it counts one frame late.
        _held = input.pointerDown();
        _heldId = kAnyPointer;
        (_held ? pressed : released) = true;
    }

    const glm::vec3 pointer = PointerPosition();
    if (pressed) {
        _lastMousePosition = pointer;
    }
    if (_held || pressed) {
        mouseDelta = pointer - _lastMousePosition;
        _lastMousePosition = pointer;
    }

    if (pressed) {
        _firstPressPos = {pointer.x, pointer.y};
    }
    if (released) {
        _secondPressPos = {pointer.x, pointer.y};
        const glm::vec2 swipe = _secondPressPos - _firstPressPos;
        const float length = glm::length(swipe);
        _currentSwipe = length > kNormalizeEpsilon ? swipe / length : glm::vec2(0.0f);
        swipeDirection = Classify(_currentSwipe, swipeDirection);
        SwipeEvent.Invoke(swipeDirection);
    } else {
        swipeDirection = glm::vec2(0.0f);
    }
}

} // namespace Murn

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&Murn::InputManager::ResetStatics);
