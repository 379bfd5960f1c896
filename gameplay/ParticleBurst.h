#pragma once
// A burst of small particles (the grinder's spray): Play throws `count` particles from the
// object's position in random directions within a cone around its up axis; they fly under
// gravity, shrink and vanish after their lifetime. The renderer draws `particles()`; the
// simulation runs headless too, on scaled time.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "framework/MurnMonoBehaviour.h"

class ParticleBurst : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "ParticleBurst"; }

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float size = 0.0f;
    };

    int count = 12;
    float speed = 6.0f;
    float coneAngle = 35.0f;  // degrees from the up axis
    float lifetime = 0.8f;
    float size = 0.25f;
    float gravity = 9.81f;
    glm::vec4 startColor{1.0f};

    void Play();
    [[nodiscard]] const std::vector<Particle>& particles() const { return _particles; }
    [[nodiscard]] int playCount() const { return _playCount; }

    void OnFrame() override;
    void OnDisable() override { _particles.clear(); }

private:
    std::vector<Particle> _particles;
    int _playCount = 0;
};
