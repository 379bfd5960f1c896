#pragma once
// The behaviour a collider stands for: on the collider's own object, else on the object of the
// body it belongs to (a collider on a child of a composite object). Triggers ask this for every
// overlap in every physics step, so ColliderKinds remembers the answer per collider.
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <tuple>
#include <unordered_map>

template <class T> [[nodiscard]] T* FindOnCollider(const eng::Collider& collider) {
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

// What the hole's triggers care about in a collider, looked up once per collider. Entries hold
// references, so a destroyed object reads as absent; Forget drops an entry when its overlap ends.
template <class... Kinds> class ColliderKinds {
public:
    struct Entry {
        std::tuple<eng::Ref<Kinds>...> refs;
        template <class T> [[nodiscard]] T* Get() const { return std::get<eng::Ref<T>>(refs).Get(); }
    };

    const Entry& Of(const eng::Collider& collider) {
        auto [it, inserted] = _entries.try_emplace(collider.GetInstanceID());
        if (inserted) {
            it->second.refs =
                std::tuple<eng::Ref<Kinds>...>(eng::Ref<Kinds>(FindOnCollider<Kinds>(collider))...);
        }
        return it->second;
    }
    void Forget(const eng::Collider& collider) { _entries.erase(collider.GetInstanceID()); }

private:
    std::unordered_map<int32_t, Entry> _entries;
};
