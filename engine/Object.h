#pragma once
// Every engine object that can be destroyed (game objects, components, templates) derives
// from Object. Code that must survive the object's destruction holds a Ref<T>: a slot index
// plus the generation of the slot at the time the Ref was taken. Once the object is gone the
// slot's generation moves on, so a stale Ref reads as null instead of dangling.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Object;

// Process-wide table of live objects. Main thread only, like the rest of the engine.
class ObjectRegistry {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Register(Object* object, uint32_t& generationOut);
    static void Unregister(uint32_t index);
    // Inline: every handle dereference comes here, thousands of times a frame.
    [[nodiscard]] static Object* Resolve(uint32_t index, uint32_t generation) {
        return index < s_slots.size() && s_slots[index].generation == generation ? s_slots[index].object
                                                                                 : nullptr;
    }
    [[nodiscard]] static std::size_t LiveCount();

private:
    // Constant-initialised, so they are there before any object and outlive every one.
    static inline std::vector<Slot> s_slots;
    static inline std::vector<uint32_t> s_freeList;
};

class Object {
public:
    Object();
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the whole process, never reused (pools key templates by it).
    [[nodiscard]] int32_t GetInstanceID() const { return _instanceId; }
    [[nodiscard]] uint32_t SlotIndex() const { return _slot; }
    [[nodiscard]] uint32_t SlotGeneration() const { return _generation; }
    // True once Destroy was requested; the object stays usable until the end of the frame.
    [[nodiscard]] bool IsDestroyRequested() const { return _destroyRequested; }

protected:
    // A copy is another object: its own slot and instance id (components copied from a
    // prepared template). Types that must never be copied delete their own copy constructor.
    Object(const Object& /*other*/) : Object() {}

    friend class Engine;
    friend class GameObject;
    bool _destroyRequested = false;

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    int32_t _instanceId = 0;
};

// Generation-checked reference. A destroyed object counts as null.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { // NOLINT: implicit on purpose, like taking a pointer
        if (object) {
            _index = object->SlotIndex();
            _generation = object->SlotGeneration();
        }
    }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    [[nodiscard]] T* Get() const {
        if (_generation == 0) {
            return nullptr;
        }
        return static_cast<T*>(ObjectRegistry::Resolve(_index, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    [[nodiscard]] bool IsSet() const { return _generation != 0; }
    bool operator==(const Ref& other) const {
        return _index == other._index && _generation == other._generation;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

// A raw pointer test that treats destroyed objects as null, for code that holds pointers
// only within a frame.
[[nodiscard]] inline bool IsAlive(const Object* object) {
    return object != nullptr &&
           ObjectRegistry::Resolve(object->SlotIndex(), object->SlotGeneration()) == object;
}

} // namespace eng
