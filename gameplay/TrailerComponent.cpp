/*
 * Keeps a heading vector that follows the direction to the parent at a limited rate. OnStart
 * points it straight at the parent, so the trailer does not begin with a swing. Each after-frame
 * call shows the heading first and turns it afterwards, so a turn becomes visible one frame later.
 */
#include "gameplay/TrailerComponent.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/HoleController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

glm::vec3 TrailerComponent::TowardsCar() const {
    const eng::Transform* car = transform().parent();
    if (!car) {
        // Without a parent the heading is its own target, so it stays as it is.
        return _direction;
    }
    glm::vec3 d = SafeNormalize(car->position() - transform().position());
    d.y = 0.0f;
    return d;
}

void TrailerComponent::OnStart() {
    _direction = TowardsCar();
}

void TrailerComponent::OnAfterFrame() {
    if (glm::length(_direction) > 0.00001f) {
        transform().SetRotation(glm::quatLookAtLH(glm::normalize(_direction), glm::vec3(0, 1, 0)));
    }
    const glm::vec3 target = TowardsCar();
    const float maxStep = moveTowardValue * eng::Time::deltaTime();
    const glm::vec3 delta = target - _direction;
    const float dist = glm::length(delta);
    _direction = dist <= maxStep || dist == 0.0f ? target : _direction + delta / dist * maxStep;
}

void TrailerComponent::OnTriggerEnter(eng::Collider& other) {
    if (!FindOnCollider<HoleController>(other)) {
        return;
    }
    transform().SetParent(nullptr, true);
    eng::Engine::Current()->Destroy(this);
}
