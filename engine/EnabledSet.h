#pragma once
// The enabled instances of one behaviour type, kept by the type's OnEnable/OnDisable, for
// searches that run often. A search of the loaded objects looks at every component of every
// object (thousands in a level); this list holds only what is enabled. Handles make an entry
// of a destroyed instance read as gone, so a list left from an earlier engine run is harmless.
//
// Adding and removing take constant time: an entry's place is found from its object's slot in
// the object registry. A removal leaves a hole that the next walk closes in the same pass, so
// the order stays the order of enabling.
#include "engine/Object.h"

#include <cstdint>
#include <vector>

namespace eng {

template <class T> class EnabledSet {
public:
    // The one set of the type, for the whole process.
    static EnabledSet& OfType() {
        static EnabledSet set;
        return set;
    }

    void Add(T& item) {
        const Ref<T> ref(&item);
        const uint32_t slot = item.SlotIndex();
        if (slot < _place.size() && _place[slot] < _items.size() && _items[_place[slot]] == ref) {
            return; // already in
        }
        if (slot >= _place.size()) {
            _place.resize(static_cast<std::size_t>(slot) + 1, kNowhere);
        }
        _place[slot] = static_cast<uint32_t>(_items.size());
        _items.push_back(ref);
    }
    void Remove(const T& item) {
        const uint32_t slot = item.SlotIndex();
        if (slot >= _place.size() || _place[slot] >= _items.size()) {
            return;
        }
        Ref<T>& entry = _items[_place[slot]];
        if (entry.Get() == &item) {
            entry = nullptr;
            _place[slot] = kNowhere;
        }
    }

    // Calls fn(T&) for every enabled instance not being destroyed, in the order they were
    // enabled, and closes the holes left by removals as it goes. fn may add or remove items:
    // an item added during the walk is walked too.
    template <class Fn> void ForEach(Fn&& fn) {
        std::size_t write = 0;
        for (std::size_t read = 0; read < _items.size(); ++read) {
            T* t = _items[read].Get();
            if (!t) {
                continue;
            }
            if (write != read) {
                _items[write] = _items[read];
                _items[read] = nullptr;
                _place[t->SlotIndex()] = static_cast<uint32_t>(write);
            }
            ++write;
            if (!t->IsDestroyRequested() && !t->gameObject()->IsDestroyRequested()) {
                fn(*t);
            }
        }
        _items.resize(write);
    }
    // The same instances as a list, for callers that keep them across changes to the set.
    [[nodiscard]] std::vector<T*> Items() {
        std::vector<T*> out;
        out.reserve(_items.size());
        ForEach([&out](T& t) { out.push_back(&t); });
        return out;
    }
    // Entries held, holes not yet closed included (for tests of the bookkeeping).
    [[nodiscard]] std::size_t capacityInUse() const { return _items.size(); }

private:
    static constexpr uint32_t kNowhere = UINT32_MAX;
    std::vector<Ref<T>> _items;
    std::vector<uint32_t> _place; // by object slot: the entry's index in _items
};

} // namespace eng
