#include "gameplay/TrailerComponent.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/HoleController.h"

#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

glm::vec3 TrailerComponent::TowardsCar() const {
    const eng::Transform* car = transform().parent();
    if (!car) {
        return _direction;
    }
    glm::vec3 d = SafeNormalize(car->position() - transform().position());
    d.y = 0.0f;
    return d;
}

void TrailerComponent::OnStart() {
    _direction = TowardsCar();
}

void TrailerComponent::Face() {
    eng::Transform& t = transform();
    const eng::Transform* car = t.parent();
    const glm::quat carRotation = car ? car->rotation() : glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    if (SameBits(_direction, _facedDirection) && SameBits(carRotation, _facedCarRotation) &&
        SameBits(t.localRotation(), _facedRotation)) {
        // Mostly so on a straight road. The rotation is already what turning would store; the
        // change is still announced as turning announces it, for whatever follows the trailer.
        t.SetLocalPosition(t.localPosition());
        return;
    }
    t.SetRotation(glm::quatLookAtLH(glm::normalize(_direction), glm::vec3(0, 1, 0)));
    _facedDirection = _direction;
    _facedCarRotation = carRotation;
    _facedRotation = t.localRotation();
}

void TrailerComponent::OnAfterFrame() {
    if (glm::length(_direction) > 0.00001f) {
        Face();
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
