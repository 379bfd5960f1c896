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

class Collider;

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

private:
    enum class Kind : uint8_t { Exit, LeftExit, Enter, Stay };
    struct Overlap {
        int32_t idA, idB; // idA < idB
        Ref<Collider> a, b;
    };
    struct PendingExit {
        int32_t idA, idB;
        int32_t exitingId;
        Ref<Collider> exiting, survivor;
    };
    struct Event {
        int32_t idA, idB;
        Kind kind;
        Ref<Collider> a, b; // LeftExit: a is the survivor, b the collider that left
    };

    enum class Call : uint8_t { Enter, Stay, Exit };
    static void Send(Call call, const Ref<Collider>& self, const Ref<Collider>& other);

    std::vector<Overlap> _current;  // pairs of the last delivery, sorted by (idA, idB)
    std::vector<Overlap> _reported; // pairs of this step
    std::vector<PendingExit> _pending;
    std::vector<Event> _events;
};

} // namespace eng
