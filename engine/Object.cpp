#include "engine/Object.h"

#include <cassert>

namespace eng {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

uint32_t ObjectRegistry::Register(Object* object, uint32_t& generationOut) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    generationOut = slots[index].generation;
    return index;
}

void ObjectRegistry::Unregister(uint32_t index) {
    auto& slots = Slots();
    assert(index < slots.size());
    slots[index].object = nullptr;
    // Generation 0 is reserved for "never set", so skip it on wrap-around.
    if (++slots[index].generation == 0) {
        slots[index].generation = 1;
    }
    FreeList().push_back(index);
}

Object* ObjectRegistry::Resolve(uint32_t index, uint32_t generation) {
    const auto& slots = Slots();
    if (index >= slots.size() || slots[index].generation != generation) {
        return nullptr;
    }
    return slots[index].object;
}

std::size_t ObjectRegistry::LiveCount() {
    return Slots().size() - FreeList().size();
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

}  // namespace eng
