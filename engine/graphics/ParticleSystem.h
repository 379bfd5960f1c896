#pragma once
// Live particles as data for the renderer: each a small camera-facing square of its own size
// and colour. Emitting and moving them is the owner's job (Step is the plain ballistic move most
// owners want); the renderer only reads `particles`.
#include "engine/Component.h"
#include "engine/EnabledSet.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

class ParticleSystem : public Behaviour {
public:
    // Read by the renderer; it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "ParticleSystem"; }
    // Every enabled one on an active object, for the renderer's walk.
    static EnabledSet<ParticleSystem>& Enabled() { return EnabledSet<ParticleSystem>::OfType(); }

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float size = 0.0f; // edge length in world units
        glm::vec4 color{1.0f};
        float remainingLife = 0.0f; // seconds
    };

    std::vector<Particle> particles;

    // Moves every particle by dt under `gravity` (m/s² downwards), ages it and drops those
    // whose life ran out.
    void Step(float dt, float gravity);
    void Clear() { particles.clear(); }

protected:
    void OnEnabledStateChanged(bool enabled) final {
        if (enabled) {
            Enabled().Add(*this);
        } else {
            Enabled().Remove(*this);
        }
    }
};

} // namespace eng
