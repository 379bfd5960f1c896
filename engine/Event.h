#pragma once
// Multicast callback list with the semantics game code relies on: callbacks run in
// subscription order; removing a callback removes the most recently added equal one (same
// method on the same object, or the same token) and does nothing when there is none; a raise
// walks a snapshot, so callbacks may subscribe or unsubscribe while it runs; raising an empty
// event does nothing.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Subscribe a member function; it is later removed with the same object and method.
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        Entry entry{object, KeyOf(method), [object, method](Args... args) { (object->*method)(args...); }};
        Mutate([&](std::vector<Entry>& list) { list.push_back(std::move(entry)); });
    }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        RemoveKey(object, KeyOf(method));
    }

    // Subscribe any callable under an identity token (usually the subscriber's address).
    void Add(const void* token, Fn fn) {
        Entry entry{token, {}, std::move(fn)};
        Mutate([&](std::vector<Entry>& list) { list.push_back(std::move(entry)); });
    }
    void Remove(const void* token) { RemoveKey(token, {}); }

    void Invoke(Args... args) const {
        std::shared_ptr<const std::vector<Entry>> snapshot = _entries;  // keeps the list as it is while callbacks change the event
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            entry.fn(args...);
        }
    }

    [[nodiscard]] std::size_t Count() const { return _entries ? _entries->size() : 0; }
    [[nodiscard]] bool Empty() const { return Count() == 0; }
    void Clear() { _entries.reset(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* object;
        Key key;
        Fn fn;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large for an event key");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    // Copy on write: the list is copied only while a raise still walks it (its snapshot shares
    // it); otherwise it changes in place, so a thousand subscribers cost a thousand pushes,
    // not a thousand copies of a growing list.
    template <class F>
    void Mutate(F&& change) {
        if (!_entries) {
            _entries = std::make_shared<std::vector<Entry>>();
        } else if (_entries.use_count() > 1) {
            _entries = std::make_shared<std::vector<Entry>>(*_entries);
        }
        change(*_entries);
        if (_entries->empty()) {
            _entries.reset();
        }
    }

    void RemoveKey(const void* object, const Key& key) {
        if (!_entries) {
            return;
        }
        for (auto it = _entries->rbegin(); it != _entries->rend(); ++it) {
            if (it->object == object && it->key == key) {
                const auto index = static_cast<std::size_t>(std::distance(it, _entries->rend()) - 1);
                Mutate([index](std::vector<Entry>& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(index)); });
                return;
            }
        }
    }

    std::shared_ptr<std::vector<Entry>> _entries;
};

}  // namespace eng
