/*
 * Turns the overlaps of each physics step into enter, stay and exit callbacks by comparing two
 * lists of collider pairs sorted by id. Report gathers the pairs of the running step; Deliver
 * sorts them, merges them with the pairs of the last delivery, makes them the current ones and
 * then calls the behaviours. ColliderRemoved turns the current pairs of a leaving collider into
 * pending exits, which go out with the next Deliver or through DeliverExitsOf, whichever comes
 * first. Callbacks all leave through Send, which checks both colliders and picks the receivers.
 */
#include "engine/physics/TriggerTracker.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <tuple>

namespace eng {

namespace {

// The one order of pairs used here. The merge in Deliver works only while both of its lists are
// sorted by it.
template <class T> bool KeyLess(const T& x, const T& y) {
    return std::tie(x.idA, x.idB) < std::tie(y.idA, y.idB);
}

// Behaviours of an object, taken before any of them runs: a callback may add or remove
// components. Small objects fit the inline buffer.
struct Receivers {
    static constexpr std::size_t kInline = 8;
    Ref<Behaviour> inlineRefs[kInline];
    std::vector<Ref<Behaviour>> more;
    std::size_t count = 0;

    // Skips the Transform and the two physics components already known, which spares most
    // objects every dynamic_cast.
    void Collect(GameObject& go, const Component* skipA, const Component* skipB) {
        const Component* transform = &go.transform();
        for (const auto& component : go.components()) {
            Component* c = component.get();
            if (c == transform || c == skipA || c == skipB) {
                continue;
            }
            if (auto* b = c->AsBehaviour()) {
                if (count < kInline) {
                    inlineRefs[count] = b;
                } else {
                    more.emplace_back(b);
                }
                ++count;
            }
        }
    }
    // Needs i < count. With ten behaviours, indices 8 and 9 read more[0] and more[1].
    [[nodiscard]] Behaviour* At(std::size_t i) const {
        return i < kInline ? inlineRefs[i].Get() : more[i - kInline].Get();
    }
};

} // namespace

void TriggerTracker::Report(Collider& a, Collider& b) {
    if (&a == &b) {
        return;
    }
    Collider* first = &a;
    Collider* second = &b;
    // Lower id first, so a pair reported as (a, b) and again as (b, a) gets the same key and is
    // merged in Deliver.
    if (second->GetInstanceID() < first->GetInstanceID()) {
        std::swap(first, second);
    }
    _reported.push_back({first->GetInstanceID(), second->GetInstanceID(), first, second});
}

void TriggerTracker::Deliver() {
    // Sorting comes first because std::unique drops only neighbouring duplicates.
    std::sort(_reported.begin(), _reported.end(), KeyLess<Overlap>);
    _reported.erase(
        std::unique(_reported.begin(), _reported.end(),
                    [](const Overlap& x, const Overlap& y) { return x.idA == y.idA && x.idB == y.idB; }),
        _reported.end());

    _events.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both sorted lists at once. With current (1,2), (3,4) and reported (1,2), (2,5) it
    // yields Stay for (1,2), Enter for (2,5) and Exit for (3,4).
    while (i < _current.size() || j < _reported.size()) {
        if (j == _reported.size() || (i < _current.size() && KeyLess(_current[i], _reported[j]))) {
            const Overlap& o = _current[i++];
            _events.push_back({o.idA, o.idB, Kind::Exit, o.a, o.b});
        } else if (i == _current.size() || KeyLess(_reported[j], _current[i])) {
            const Overlap& o = _reported[j++];
            _events.push_back({o.idA, o.idB, Kind::Enter, o.a, o.b});
        } else {
            const Overlap& o = _reported[j++];
            ++i;
            _events.push_back({o.idA, o.idB, Kind::Stay, o.a, o.b});
        }
    }
    if (!_pending.empty()) {
        for (const PendingExit& p : _pending) {
            _events.push_back({p.idA, p.idB, Kind::LeftExit, p.survivor, p.exiting});
        }
        _pending.clear();
        // The pending exits were appended out of order. Kind is part of the key because a collider
        // that left and came back between two deliveries has both a LeftExit and an Enter for the
        // same pair; the enum's order puts the exit first.
        std::stable_sort(_events.begin(), _events.end(), [](const Event& x, const Event& y) {
            return std::tie(x.idA, x.idB, x.kind) < std::tie(y.idA, y.idB, y.kind);
        });
    }
    // Done before the first callback, so a collider removed inside one finds the new pairs in
    // _current and its exits are queued for later.
    _current.swap(_reported);
    _reported.clear();

    // Callbacks may remove colliders (which edits _current and _pending) but never deliver
    // again, so walking _events is safe.
    for (const Event& e : _events) {
        switch (e.kind) {
        case Kind::Enter:
            Send(Call::Enter, e.a, e.b);
            Send(Call::Enter, e.b, e.a);
            break;
        case Kind::Stay:
            Send(Call::Stay, e.a, e.b);
            Send(Call::Stay, e.b, e.a);
            break;
        case Kind::Exit:
            Send(Call::Exit, e.a, e.b);
            Send(Call::Exit, e.b, e.a);
            break;
        case Kind::LeftExit:
            Send(Call::Exit, e.a, e.b);
            break;
        }
    }
    _events.clear();
}

void TriggerTracker::ColliderRemoved(const Collider& collider) {
    const int32_t id = collider.GetInstanceID();
    // Nobody is left to tell about the exits this collider was waiting for.
    std::erase_if(_pending,
                  [&](const PendingExit& p) { return p.exitingId != id && (p.idA == id || p.idB == id); });
    // The predicate also queues the exit; std::erase_if runs it once per element, so each pair is
    // queued once.
    std::erase_if(_current, [&](const Overlap& o) {
        if (o.idA != id && o.idB != id) {
            return false;
        }
        const bool leftIsA = o.idA == id;
        _pending.push_back({o.idA, o.idB, id, leftIsA ? o.a : o.b, leftIsA ? o.b : o.a});
        return true;
    });
    // Pairs already reported in this step go too, or the next delivery would announce an enter for
    // a collider that has left.
    std::erase_if(_reported, [&](const Overlap& o) { return o.idA == id || o.idB == id; });
}

void TriggerTracker::DeliverExitsOf(const Collider& collider, bool quitting) {
    const int32_t id = collider.GetInstanceID();
    std::vector<PendingExit> due;
    // The due exits move to a local list first: a callback below may remove another collider and
    // so change _pending.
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
    std::sort(due.begin(), due.end(), KeyLess<PendingExit>);
    for (const PendingExit& p : due) {
        Send(Call::Exit, p.survivor, p.exiting);
    }
}

void TriggerTracker::Clear() {
    _current.clear();
    _reported.clear();
    _pending.clear();
    _events.clear();
}

void TriggerTracker::Send(Call call, const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* s = self.Get();
    Collider* o = other.Get();
    // An exit may name a collider that has already left the world; enter and stay need both still
    // registered.
    if (!s || !o || !s->isRegistered() || (call != Call::Exit && !o->isRegistered())) {
        return;
    }
    GameObject* go = s->gameObject();
    Rigidbody* rb = s->attachedRigidbody();
    Receivers receivers;
    receivers.Collect(*go, s, rb);
    // The first call already skipped the Rigidbody if it sits on the collider's own object; a
    // second object is searched only when it differs.
    if (rb && rb->gameObject() != go) {
        receivers.Collect(*rb->gameObject(), rb, nullptr);
    }
    for (std::size_t k = 0; k < receivers.count; ++k) {
        Behaviour* b = receivers.At(k);
        if (!b || !b->isActiveAndEnabled() || b->IsDestroyRequested() ||
            b->gameObject()->IsDestroyRequested()) {
            continue;
        }
        // An earlier callback of this loop may have destroyed the other collider, which ends the
        // calls for this side.
        if (!IsAlive(o)) {
            return;
        }
        switch (call) {
        case Call::Enter:
            b->OnTriggerEnter(*o);
            break;
        case Call::Stay:
            b->OnTriggerStay(*o);
            break;
        case Call::Exit:
            b->OnTriggerExit(*o);
            break;
        }
    }
}

} // namespace eng
