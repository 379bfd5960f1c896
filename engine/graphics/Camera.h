#pragma once
// A perspective camera; the current one (the first enabled) is used for drawing and for every
// screen projection. The view looks along the object's forward (+z) axis.
#include "engine/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

class Camera : public Behaviour {
public:
    // Read by other systems (drawing, hit tests); it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "Camera"; }

    float fieldOfView = 50.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 300.0f;
    glm::vec4 backgroundColor{0.53f, 0.76f, 0.93f, 1.0f};

    [[nodiscard]] static Camera* Current();
    void OnEnable() override;
    void OnDisable() override;

    // Screen space is the logical 540x960 picture, origin top-left, y down.
    [[nodiscard]] glm::mat4 ViewMatrix() const;
    [[nodiscard]] glm::mat4 ProjectionMatrix(float aspect) const;
    // Projection (of the logical picture's aspect) times view: what the picture shows, the same
    // headless and in the window.
    [[nodiscard]] glm::mat4 ViewProjectionMatrix() const;
    // x, y in logical pixels; z = distance along the view (negative: behind the camera).
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the camera through a screen point.
    void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;
};

} // namespace eng
