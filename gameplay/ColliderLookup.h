#pragma once
// The behaviour a collider stands for: on the collider's own object, else on the object of the
// body it belongs to (a collider on a child of a composite object).
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

template <class T>
[[nodiscard]] T* FindOnCollider(const eng::Collider& collider) {
    eng::GameObject* go = collider.gameObject();
    if (!go) {
        return nullptr;
    }
    if (T* found = go->GetComponent<T>()) {
        return found;
    }
    eng::Rigidbody* body = collider.attachedRigidbody();
    if (body && body->gameObject() != go) {
        return body->gameObject()->GetComponent<T>();
    }
    return nullptr;
}

// Normalises a vector; a length of 0.00001 or less gives the zero vector.
[[nodiscard]] inline glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    return length <= 0.00001f ? glm::vec3(0.0f) : v / length;
}
