#pragma once
// Spins its object at a constant rate about an axis of its own frame.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class RotationComponent : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "RotationComponent"; }

    glm::vec3 direction{0.0f, 1.0f, 0.0f}; // axis in the object's own frame
    float speed = 0.0f;                    // degrees per second

    void OnFrame() override {
        const float length = glm::length(direction);
        if (length <= 0.00001f) {
            return;
        }
        const float angle = glm::radians(speed * eng::Time::deltaTime());
        transform().SetLocalRotation(transform().localRotation() * glm::angleAxis(angle, direction / length));
    }
};
