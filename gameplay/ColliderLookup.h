#pragma once
// The behaviour a collider stands for: on the collider's own object, else on the object of the
// body it belongs to (a collider on a child of a composite object). Triggers ask this for every
// overlap in every physics step, so ColliderKinds remembers the answer per collider.
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

// GetComponent<T>, for a behaviour type passing over the components that are no behaviour (the
// transform, colliders, bodies) with one virtual call each instead of a failed dynamic_cast.
template <class T> [[nodiscard]] T* FindComponentOf(const eng::GameObject& go) {
    if constexpr (std::is_base_of_v<eng::Behaviour, T>) {
        for (const auto& c : go.components()) {
            eng::Behaviour* b = c->AsBehaviour();
            if (!b) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(b); t && !c->IsDestroyRequested()) {
                return t;
            }
        }
        return nullptr;
    } else {
        return go.GetComponent<T>();
    }
}

template <class T> [[nodiscard]] T* FindOnCollider(const eng::Collider& collider) {
    eng::GameObject* go = collider.gameObject();
    if (!go) {
        return nullptr;
    }
    if (T* found = FindComponentOf<T>(*go)) {
        return found;
    }
    eng::Rigidbody* body = collider.attachedRigidbody();
    if (body && body->gameObject() != go) {
        return FindComponentOf<T>(*body->gameObject());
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
// A trigger holds a few dozen entries at most and asks for one at every step of every overlap:
// they sit in instance id order in one array, which a search walks without chasing nodes.
template <class... Kinds> class ColliderKinds {
public:
    struct Entry {
        std::tuple<eng::Ref<Kinds>...> refs;
        template <class T> [[nodiscard]] T* Get() const { return std::get<eng::Ref<T>>(refs).Get(); }
    };

    // A copy: the caller may reach another Of or Forget through what it then calls.
    [[nodiscard]] Entry Of(const eng::Collider& collider) {
        const int32_t id = collider.GetInstanceID();
        const auto at = std::lower_bound(_ids.begin(), _ids.end(), id);
        const auto index = static_cast<std::size_t>(at - _ids.begin());
        if (at != _ids.end() && *at == id) {
            return _entries[index];
        }
        Entry entry{std::tuple<eng::Ref<Kinds>...>(eng::Ref<Kinds>(FindOnCollider<Kinds>(collider))...)};
        _ids.insert(at, id);
        _entries.insert(_entries.begin() + static_cast<std::ptrdiff_t>(index), entry);
        return entry;
    }
    void Forget(const eng::Collider& collider) {
        const auto at = std::lower_bound(_ids.begin(), _ids.end(), collider.GetInstanceID());
        if (at != _ids.end() && *at == collider.GetInstanceID()) {
            _entries.erase(_entries.begin() + (at - _ids.begin()));
            _ids.erase(at);
        }
    }

private:
    std::vector<int32_t> _ids; // ascending, one per entry
    std::vector<Entry> _entries;
};
