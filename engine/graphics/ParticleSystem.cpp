/*
 * Ages and moves the particles one time step, then drops the expired ones.
 */
#include "engine/graphics/ParticleSystem.h"

namespace eng {

void ParticleSystem::Step(float dt, float gravity) {
    for (Particle& p : particles) {
        p.remainingLife -= dt;
        // Velocity changes first, so the move uses the new speed.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.remainingLife <= 0.0f; });
}

} // namespace eng
