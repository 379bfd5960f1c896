/*
 * Play appends particles in a cone around the object's up axis, adding to those still in the list.
 * OnFrame calls Step before it sizes them by their remaining life.
 */
#include "gameplay/ParticleBurst.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

void ParticleBurst::Play() {
    ++_playCount;
    const glm::vec3 origin = transform().position();
    const glm::vec3 up = transform().up();
    // Near vertical, the cross product with the y axis shrinks towards zero and cannot be
    // normalised reliably, so the x axis is used instead.
    const glm::vec3 side =
        std::abs(up.y) < 0.9f ? glm::normalize(glm::cross(up, glm::vec3(0, 1, 0))) : glm::vec3(1, 0, 0);
    const glm::vec3 other = glm::cross(up, side);
    for (int i = 0; i < count; ++i) {
        const float tilt = glm::radians(eng::Random::Range(0.0f, coneAngle));
        const float turn = glm::radians(eng::Random::Range(0.0f, 360.0f));
        const glm::vec3 dir =
            up * std::cos(tilt) + (side * std::cos(turn) + other * std::sin(turn)) * std::sin(tilt);
        particles.push_back(
            {origin, dir * speed * eng::Random::Range(0.6f, 1.0f), size, startColor, lifetime});
    }
}

void ParticleBurst::OnFrame() {
    if (particles.empty()) {
        return;
    }
    Step(eng::Time::deltaTime(), gravity);
    for (Particle& p : particles) {
        // At half its lifetime a particle has half the starting size; overrun life gives zero, not
        // a negative size.
        p.size = size * std::max(0.0f, p.remainingLife / lifetime);
    }
}
