/*
 * Tracks the current camera and converts between world space and the logical picture.
 * ViewProjectionMatrix joins the object's pose to the lens fields at one fixed aspect;
 * WorldToScreenPoint applies that matrix and ScreenPointToRay inverts it, so a change to one
 * mapping must be mirrored in the other.
 */
#include "engine/graphics/Camera.h"

#include "engine/GameObject.h"
#include "engine/input/Input.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {
Ref<Camera> g_current;
constexpr float kAspect = Input::kLogicalSize.x / Input::kLogicalSize.y;
} // namespace

Camera* Camera::Current() {
    return g_current.Get();
}

void Camera::OnEnable() {
    // A camera enabled later does not take over. Once the holder is disabled the slot stays empty
    // until some camera's next OnEnable.
    if (!g_current) {
        g_current = this;
    }
}

void Camera::OnDisable() {
    if (g_current.Get() == this) {
        g_current = nullptr;
    }
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    const glm::quat rotation = t.rotation();
    // The world is left-handed (x right, y up, z forward), so are view and projection.
    return glm::lookAtLH(eye, eye + rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::ViewProjectionMatrix() const {
    return ProjectionMatrix(kAspect) * ViewMatrix();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    const glm::vec3 toPoint = world - transform().position();
    const float depth = glm::dot(toPoint, transform().forward());
    // A point level with the eye has no projection, and dividing by w would give infinities.
    if (clip.w == 0.0f) {
        return {0.0f, 0.0f, depth};
    }
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // The y axis flips here: ndc (0, 0) becomes (270, 480), and ndc y = 1 becomes 0, the top edge.
    return {(ndc.x * 0.5f + 0.5f) * Input::kLogicalSize.x, (0.5f - ndc.y * 0.5f) * Input::kLogicalSize.y,
            depth};
}

void Camera::ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    const glm::vec2 ndc{screen.x / Input::kLogicalSize.x * 2.0f - 1.0f,
                        1.0f - screen.y / Input::kLogicalSize.y * 2.0f};
    const glm::mat4 inv = glm::inverse(ViewProjectionMatrix());
    // Depth -1 is the near plane and 1 the far plane, so the ray starts on the near plane, not at
    // the eye.
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    origin = glm::vec3(nearPoint);
    direction = glm::normalize(glm::vec3(farPoint - nearPoint));
}

} // namespace eng
