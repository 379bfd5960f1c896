#pragma once
// Flies small interface images (coins) from one element to another: each image first scatters
// to a random point around the origin, then flies to the target. Arrivals are reported once
// per frame, after the frame's regular work, through a per-arrival callback (so a counter can
// count up as they land) and a callback for the end of the batch. At most maxCount images fly;
// the rest of a batch arrives as plain waits. Images come from a pool and go back to it.
#include "engine/GameObject.h"
#include "engine/content/Template.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>

class UIParticle : public eng::Behaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "UIParticle"; }

    const eng::Template* particlePrefab = nullptr;
    eng::Ref<eng::Transform> parent;
    eng::Ref<eng::RectTransform> originGameObject;
    eng::Ref<eng::RectTransform> targetGameObject;
    float spread = 0.0f; // half-width of the scatter square, in canvas pixels
    int32_t maxCount = 0;
    glm::vec2 spreadTime{0.4f, 0.8f};
    glm::vec2 moveTime{0.5f, 0.7f};

    using Callback = std::function<void()>;
    void CreateParticle(int32_t count, Callback Completed, Callback eachOneCompleted);
    void CreateParticle(int32_t count, eng::RectTransform* origin, Callback Completed,
                        Callback eachOneCompleted);
    // A new batch replaces the callbacks and the expected count of one still in flight.
    void CreateParticle(int32_t count, eng::RectTransform* origin, eng::RectTransform* target,
                        Callback Completed, Callback eachOneCompleted);
    // The form a control binds to in content: the default origin and target, no callbacks.
    void CreateParticle(int32_t count) { CreateParticle(count, nullptr, nullptr); }

    [[nodiscard]] int32_t remainingCount() const { return _remainingCount; }

    void OnCreate() override;
    void OnAfterFrame() override;

private:
    void Arrive();

    int32_t _count = 0;
    bool _isUpdate = false;
    int32_t _remainingCount = 0;
    Callback _eachOneCompleted;
    Callback _completed;
};
