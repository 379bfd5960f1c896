#include "engine/physics/TriggerTracker.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>

namespace eng {

namespace {

// The receivers of one call, taken before any of them runs: a callback may add or remove
// components, or destroy the collider whose list this came from. Small lists fit the inline
// buffer, which is left unset until used (a send usually has one receiver or none).
struct Snapshot {
    static constexpr std::size_t kInline = 8;
    static_assert(std::is_trivially_copyable_v<Ref<Behaviour>> &&
                  std::is_trivially_destructible_v<Ref<Behaviour>>);
    alignas(Ref<Behaviour>) unsigned char storage[kInline * sizeof(Ref<Behaviour>)];
    std::vector<Ref<Behaviour>> more;
    std::size_t count = 0;

    void Add(const Ref<Behaviour>& b) {
        if (count < kInline) {
            std::construct_at(reinterpret_cast<Ref<Behaviour>*>(storage) + count, b);
        } else {
            more.push_back(b);
        }
        ++count;
    }
    [[nodiscard]] const Ref<Behaviour>& At(std::size_t i) const {
        return i < kInline ? *std::launder(reinterpret_cast<const Ref<Behaviour>*>(storage) + i)
                           : more[i - kInline];
    }
};

} // namespace

void TriggerTracker::Report(Collider& a, Collider& b) {
    if (&a == &b) {
        return;
    }
    const int32_t ia = a.GetInstanceID();
    const int32_t ib = b.GetInstanceID();
    if (ia < ib) {
        _reported.push_back({KeyOf(ia, ib), &a, &b});
    } else {
        _reported.push_back({KeyOf(ib, ia), &b, &a});
    }
}

void TriggerTracker::Deliver() {
    // Bullet finds the pairs in nearly the same order at every step: the sort has little to do.
    std::sort(_reported.begin(), _reported.end(),
              [](const Overlap& x, const Overlap& y) { return x.key < y.key; });
    _reported.erase(std::unique(_reported.begin(), _reported.end(),
                                [](const Overlap& x, const Overlap& y) { return x.key == y.key; }),
                    _reported.end());

    _events.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _current.size() || j < _reported.size()) {
        if (j == _reported.size() || (i < _current.size() && _current[i].key < _reported[j].key)) {
            const Overlap& o = _current[i++];
            _events.push_back({o.key, Kind::Exit, o.a, o.b});
        } else if (i == _current.size() || _reported[j].key < _current[i].key) {
            const Overlap& o = _reported[j++];
            _events.push_back({o.key, Kind::Enter, o.a, o.b});
        } else {
            const Overlap& o = _reported[j++];
            ++i;
            _events.push_back({o.key, Kind::Stay, o.a, o.b});
        }
    }
    if (!_pending.empty()) {
        // The exits of colliders that left go in among the pairs' events: by pair, and within a
        // pair after the pair's own exit and before a new enter. The merge keeps the order of
        // each side for equal places, as a stable sort of both would.
        _leftExits.clear();
        for (const PendingExit& p : _pending) {
            Event e{p.key, Kind::LeftExit, p.survivor, p.exiting};
            auto at = _leftExits.end();
            while (at != _leftExits.begin() && e.key < (at - 1)->key) {
                --at;
            }
            _leftExits.insert(at, e);
        }
        _pending.clear();
        _merged.clear();
        std::merge(
            _events.begin(), _events.end(), _leftExits.begin(), _leftExits.end(), std::back_inserter(_merged),
            [](const Event& x, const Event& y) { return std::tie(x.key, x.kind) < std::tie(y.key, y.kind); });
        _events.swap(_merged);
    }
    _current.swap(_reported);
    _reported.clear();

    // Callbacks may remove colliders (which edits _current and _pending) but never deliver
    // again, so walking _events is safe.
    for (const Event& e : _events) {
        switch (e.kind) {
        case Kind::Enter:
            Send(Behaviour::kTriggerEnter, e.a, e.b);
            Send(Behaviour::kTriggerEnter, e.b, e.a);
            break;
        case Kind::Stay:
            Send(Behaviour::kTriggerStay, e.a, e.b);
            Send(Behaviour::kTriggerStay, e.b, e.a);
            break;
        case Kind::Exit:
            Send(Behaviour::kTriggerExit, e.a, e.b);
            Send(Behaviour::kTriggerExit, e.b, e.a);
            break;
        case Kind::LeftExit:
            Send(Behaviour::kTriggerExit, e.a, e.b);
            break;
        }
    }
    _events.clear();
}

void TriggerTracker::ColliderRemoved(const Collider& collider) {
    const int32_t id = collider.GetInstanceID();
    // Nobody is left to tell about the exits this collider was waiting for.
    std::erase_if(_pending, [&](const PendingExit& p) { return p.exitingId != id && HasId(p.key, id); });
    std::erase_if(_current, [&](const Overlap& o) {
        if (!HasId(o.key, id)) {
            return false;
        }
        const bool leftIsA = o.key >> 32 == Half(id);
        _pending.push_back({o.key, id, leftIsA ? o.a : o.b, leftIsA ? o.b : o.a});
        return true;
    });
    std::erase_if(_reported, [&](const Overlap& o) { return HasId(o.key, id); });
}

void TriggerTracker::DeliverExitsOf(const Collider& collider, bool quitting) {
    const int32_t id = collider.GetInstanceID();
    std::vector<PendingExit> due;
    std::erase_if(_pending, [&](const PendingExit& p) {
        if (p.exitingId != id) {
            return false;
        }
        due.push_back(p);
        return true;
    });
    if (quitting) {
        return;
    }
    std::sort(due.begin(), due.end(),
              [](const PendingExit& x, const PendingExit& y) { return x.key < y.key; });
    for (const PendingExit& p : due) {
        Send(Behaviour::kTriggerExit, p.survivor, p.exiting);
    }
}

void TriggerTracker::Clear() {
    _current.clear();
    _reported.clear();
    _pending.clear();
    _events.clear();
}

// Skips the Transform and the two physics components already known, which spares most
// objects every virtual cast.
void TriggerTracker::Collect(TriggerReceivers& into, GameObject& go, const Object* skipA,
                             const Object* skipB) {
    const Component* transform = &go.transform();
    for (const auto& component : go.components()) {
        Component* c = component.get();
        if (c == transform || c == skipA || c == skipB) {
            continue;
        }
        if (Behaviour* b = c->AsBehaviour()) {
            const auto calls = static_cast<uint8_t>(Behaviour::kAllTriggerCalls & ~b->triggerDefaults());
            if (calls != 0) {
                into.entries.push_back({b, calls});
                into.calls |= calls;
            }
        }
    }
}

TriggerReceivers& TriggerTracker::ReceiversOf(Collider& collider) {
    if (!collider._triggerReceivers) {
        collider._triggerReceivers = std::make_unique<TriggerReceivers>();
    }
    TriggerReceivers& r = *collider._triggerReceivers;
    // Most steps change no components and move no collider to another body: every list of the
    // last step still holds.
    const uint64_t components = GameObject::lastComponentsVersion();
    const uint64_t bodies = s_bodyChanges;
    if (r.built && r.checkedComponents == components && r.checkedBodies == bodies) {
        return r;
    }
    r.checkedComponents = components;
    r.checkedBodies = bodies;
    GameObject* go = collider.gameObject();
    Rigidbody* rb = collider.attachedRigidbody();
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    if (bodyObject == go) {
        bodyObject = nullptr;
    }
    // Components added to or removed from an ancestor move the version too, but the body is
    // compared as well: the world may not have moved the collider to its new body yet.
    if (r.built && r.version == go->componentsVersion() && r.body == rb &&
        (!bodyObject || r.bodyVersion == bodyObject->componentsVersion())) {
        return r;
    }
    r.entries.clear();
    r.calls = 0;
    r.built = true;
    r.version = go->componentsVersion();
    r.body = rb;
    r.bodyVersion = bodyObject ? bodyObject->componentsVersion() : 0;
    Collect(r, *go, &collider, rb);
    if (bodyObject) {
        Collect(r, *bodyObject, rb, nullptr);
    }
    return r;
}

void TriggerTracker::Refilter(TriggerReceivers& receivers) {
    receivers.calls = 0;
    std::erase_if(receivers.entries, [&](TriggerReceivers::Entry& e) {
        if (const Behaviour* b = e.behaviour.Get()) {
            e.calls = static_cast<uint8_t>(e.calls & ~b->triggerDefaults());
        }
        receivers.calls |= e.calls;
        return e.calls == 0;
    });
}

void TriggerTracker::Send(Call call, const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* s = self.Get();
    Collider* o = other.Get();
    if (!s || !o || !s->isRegistered() || (call != Behaviour::kTriggerExit && !o->isRegistered())) {
        return;
    }
    const TriggerReceivers& receivers = ReceiversOf(*s);
    if (!(receivers.calls & call)) {
        return;
    }
    Snapshot snapshot;
    for (const TriggerReceivers::Entry& e : receivers.entries) {
        if (e.calls & call) {
            snapshot.Add(e.behaviour);
        }
    }
    bool noHandler = false;
    for (std::size_t k = 0; k < snapshot.count; ++k) {
        const Ref<Behaviour>& ref = snapshot.At(k);
        Behaviour* b = ref.Get();
        if (!b || !b->isActiveAndEnabled() || b->IsDestroyRequested() ||
            b->gameObject()->IsDestroyRequested()) {
            continue;
        }
        if (b->triggerDefaults() & call) {
            noHandler = true; // found out through another collider's list
            continue;
        }
        if (!IsAlive(o)) {
            return;
        }
        switch (call) {
        case Behaviour::kTriggerEnter:
            b->OnTriggerEnter(*o);
            break;
        case Behaviour::kTriggerStay:
            b->OnTriggerStay(*o);
            break;
        default:
            b->OnTriggerExit(*o);
            break;
        }
        if (const Behaviour* after = ref.Get(); after && (after->triggerDefaults() & call)) {
            noHandler = true;
        }
    }
    if (noHandler && IsAlive(s) && s->_triggerReceivers) {
        Refilter(*s->_triggerReceivers);
    }
}

} // namespace eng
