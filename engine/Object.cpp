/*
 * Gives each Object a slot in a shared table when it is constructed and frees the slot when it is
 * destroyed. Freed slots are reused, last freed first, so the index alone does not identify an
 * object.
 */
#include "engine/Object.h"

#include <cassert>

namespace eng {

uint32_t ObjectRegistry::Register(Object* object, uint32_t& generationOut) {
    auto& slots = s_slots;
    auto& freeList = s_freeList;
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    // A new slot starts at generation 1; after one Unregister its next object gets 2, so a Ref
    // still holding 1 resolves to null.
    generationOut = slots[index].generation;
    return index;
}

void ObjectRegistry::Unregister(uint32_t index) {
    auto& slots = s_slots;
    assert(index < slots.size());
    slots[index].object = nullptr;
    // Generation 0 is reserved for "never set", so skip it on wrap-around.
    if (++slots[index].generation == 0) {
        slots[index].generation = 1;
    }
    s_freeList.push_back(index);
}

std::size_t ObjectRegistry::LiveCount() {
    return s_slots.size() - s_freeList.size();
}

namespace {
int32_t g_nextInstanceId = 1;
}

Object::Object() : _instanceId(g_nextInstanceId++) {
    _slot = ObjectRegistry::Register(this, _generation);
}

Object::~Object() {
    ObjectRegistry::Unregister(_slot);
}

} // namespace eng
