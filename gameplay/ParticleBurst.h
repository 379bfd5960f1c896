#pragma once
// A burst of small particles (the grinder's spray): Play throws `count` particles from the
// object's position in random directions within a cone around its up axis; they fly under
// gravity, shrink and vanish after their lifetime. They live in the engine particle system it
// is, which the renderer draws; the simulation runs headless too, on scaled time.
#include "engine/graphics/ParticleSystem.h"

#include <glm/vec4.hpp>

class ParticleBurst : public eng::ParticleSystem {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "ParticleBurst"; }

    int count = 12;
    float speed = 6.0f;
    float coneAngle = 35.0f; // degrees from the up axis
    float lifetime = 0.8f;
    float size = 0.25f;
    float gravity = 9.81f;
    glm::vec4 startColor{1.0f};

    void Play();
    [[nodiscard]] int playCount() const { return _playCount; }

    void OnFrame() override;
    void OnDisable() override { Clear(); }

private:
    int _playCount = 0;
};
