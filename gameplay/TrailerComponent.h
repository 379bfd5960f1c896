#pragma once
// A trailer hitched to the car it is a child of. After every frame it looks along its heading
// and turns that heading towards the car by at most `moveTowardValue` per second, so it swings
// round behind a turning car with a lag. When the hole reaches it, it comes off the car and
// becomes an object of its own.
#include "framework/MurnMonoBehaviour.h"

#include <glm/vec3.hpp>

class TrailerComponent : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "TrailerComponent"; }

    float moveTowardValue = 1.0f; // heading-vector units per second

    [[nodiscard]] const glm::vec3& direction() const { return _direction; }

    void OnStart() override;
    void OnAfterFrame() override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    [[nodiscard]] glm::vec3 TowardsCar() const;

    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
};
