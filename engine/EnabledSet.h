#pragma once
// The enabled instances of one behaviour type, kept by the type's OnEnable/OnDisable, for
// searches that run often. A search of the loaded objects looks at every component of every
// object (thousands in a level); this list holds only what is enabled. Handles make an entry
// of a destroyed instance read as gone, so a list left from an earlier engine run is harmless.
#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace eng {

template <class T>
class EnabledSet {
public:
    // The one set of the type, for the whole process.
    static EnabledSet& OfType() {
        static EnabledSet set;
        return set;
    }

    void Add(T& item) {
        Remove(item);
        _items.emplace_back(&item);
    }
    void Remove(const T& item) {
        std::erase_if(_items, [&item](const Ref<T>& r) { return !r || r.Get() == &item; });
    }
    // Enabled instances not being destroyed, in the order they were enabled.
    [[nodiscard]] std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(_items.size());
        for (const Ref<T>& r : _items) {
            T* t = r.Get();
            if (t && !t->IsDestroyRequested() && !t->gameObject()->IsDestroyRequested()) {
                out.push_back(t);
            }
        }
        return out;
    }

private:
    std::vector<Ref<T>> _items;
};

}  // namespace eng
