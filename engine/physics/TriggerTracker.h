#pragma once
// Trigger bookkeeping between physics steps. After each step the world reports every pair of
// colliders that overlaps with a trigger among them; Deliver() compares the pairs with those of
// the previous step and calls the behaviours:
//   - one callback per pair and step: OnTriggerEnter (new pair), OnTriggerStay (still there)
//     or OnTriggerExit (gone);
//   - pairs in the order of the two colliders' creation (instance ids, lower pair first), and
//     within a pair the side of the older collider first;
//   - each side's callbacks go to the behaviours of its collider's object, then to those of its
//     Rigidbody's object when that is another one; only enabled behaviours of live objects that
//     are not being destroyed are called, each checked right before its call.
// A collider that leaves the world (disabled, deactivated, destroyed) while overlapping ends its
// pairs with an exit to the other side only: at the next delivery, or at the collider's
// destruction if that comes first, so the collider handed over is always a live one.
#include "engine/Object.h"

#include <cstdint>
#include <vector>

namespace eng {

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;

// The behaviours one collider's side of a pair calls, in call order, kept on the collider: a
// collider inside a trigger is asked for them at every step, and they change only with the
// components of its object or of its body's object, or when it moves to another body. Each
// entry keeps the callbacks its behaviour may have: a behaviour found to have no handler of its
// own for one (see Behaviour) is left out of that one.
struct TriggerReceivers {
    struct Entry {
        Ref<Behaviour> behaviour;
        uint8_t calls; // Behaviour::TriggerCall bits
    };
    std::vector<Entry> entries;
    uint8_t calls = 0; // union over the entries
    bool built = false;
    uint64_t version = 0; // the collider's object's componentsVersion when built
    const Rigidbody* body = nullptr;
    uint64_t bodyVersion = 0; // the body's object's, when that is another object
    // The process-wide counts (GameObject::lastComponentsVersion, TriggerTracker::bodyChanges)
    // when the list was last found right: while neither moved, no version or body it depends
    // on can have, and the list is taken without looking at its objects.
    uint64_t checkedComponents = 0;
    uint64_t checkedBodies = 0;
};

class TriggerTracker {
public:
    // One overlap found after a step; duplicates are merged.
    void Report(Collider& a, Collider& b);
    void Deliver();
    // The collider left the world.
    void ColliderRemoved(const Collider& collider);
    // The collider is about to be destroyed: its pending exits are delivered now (dropped when
    // the engine is quitting).
    void DeliverExitsOf(const Collider& collider, bool quitting);
    void Clear();
    [[nodiscard]] std::size_t overlapCount() const { return _current.size(); }
    // A physics world tells of every change of the body a collider belongs to (a collider
    // joining or leaving one, or waiting for one): the receivers lists made before it are
    // looked at again.
    static void BodyAssignmentChanged() { ++s_bodyChanges; }
    [[nodiscard]] static uint64_t bodyChanges() { return s_bodyChanges; }

private:
    enum class Kind : uint8_t { Exit, LeftExit, Enter, Stay };
    // The two colliders' instance ids, the lower first, in one number that sorts like the
    // pair (lower id, then higher).
    using PairKey = uint64_t;
    static PairKey Half(int32_t id) { return static_cast<uint32_t>(id) ^ 0x80000000u; } // signed order
    static PairKey KeyOf(int32_t low, int32_t high) { return Half(low) << 32 | Half(high); }
    static bool HasId(PairKey key, int32_t id) {
        return key >> 32 == Half(id) || (key & 0xffffffffu) == Half(id);
    }
    struct Overlap {
        PairKey key;
        Ref<Collider> a, b; // a has the lower id
    };
    struct PendingExit {
        PairKey key;
        int32_t exitingId;
        Ref<Collider> exiting, survivor;
    };
    struct Event {
        PairKey key;
        Kind kind;
        Ref<Collider> a, b; // LeftExit: a is the survivor, b the collider that left
    };

    using Call = uint8_t; // one Behaviour::TriggerCall
    static void Send(Call call, const Ref<Collider>& self, const Ref<Collider>& other);
    // The collider's receivers, made again first if its objects' components or its body changed.
    static TriggerReceivers& ReceiversOf(Collider& collider);
    static void Collect(TriggerReceivers& into, GameObject& go, const Object* skipA, const Object* skipB);
    // Drops the callbacks behaviours were found to have no handler for.
    static void Refilter(TriggerReceivers& receivers);

    std::vector<Overlap> _current;  // pairs of the last delivery, sorted by key
    std::vector<Overlap> _reported; // pairs of this step
    std::vector<PendingExit> _pending;
    std::vector<Event> _events;
    std::vector<Event> _leftExits, _merged; // kept for their capacity: a delivery allocates nothing
    // For the process, not a world: lists outlive worlds on colliders that move between them.
    static inline uint64_t s_bodyChanges = 0;
};

} // namespace eng
