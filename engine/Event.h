#pragma once
// Multicast callback list with the semantics game code relies on: callbacks run in
// subscription order; removing a callback removes the most recently added equal one (same
// method on the same object, or the same token) and does nothing when there is none; a raise
// walks a snapshot, so callbacks may subscribe or unsubscribe while it runs; raising an empty
// event does nothing. Subscribing and unsubscribing take constant time (on average), however
// many subscribers there are.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

template <class... Args> class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Subscribe a member function; it is later removed with the same object and method.
    template <class C> void Add(C* object, void (C::*method)(Args...)) {
        Append({{object, KeyOf(method)}, [object, method](Args... args) { (object->*method)(args...); }});
    }
    template <class C> void Remove(C* object, void (C::*method)(Args...)) {
        RemoveKey(object, KeyOf(method));
    }

    // Subscribe any callable under an identity token (usually the subscriber's address).
    void Add(const void* token, Fn fn) {
        if (fn) {
            Append({{token, {}}, std::move(fn)});
        }
    }
    void Remove(const void* token) { RemoveKey(token, {}); }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot =
            _list; // keeps the list as it is while callbacks change the event
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : snapshot->entries) {
            if (entry.fn) {
                entry.fn(args...);
            }
        }
    }

    [[nodiscard]] std::size_t Count() const { return _list ? _list->live : 0; }
    [[nodiscard]] bool Empty() const { return Count() == 0; }
    void Clear() { _list.reset(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Id {
        const void* object;
        Key key;
        bool operator==(const Id&) const = default;
    };
    struct IdHash {
        std::size_t operator()(const Id& id) const {
            std::array<char, sizeof(void*) + sizeof(Key)> bytes{};
            std::memcpy(bytes.data(), &id.object, sizeof(void*));
            std::memcpy(bytes.data() + sizeof(void*), id.key.data(), sizeof(Key));
            return std::hash<std::string_view>{}(std::string_view(bytes.data(), bytes.size()));
        }
    };
    struct Entry {
        Id id;
        Fn fn; // empty once removed
    };
    // Entries in subscription order; a removal empties its entry and the list closes up once
    // half of it is empty, so removing takes constant time on average. `places` finds the live
    // entries of an identity, oldest first, so the most recent one goes without a search.
    struct List {
        std::vector<Entry> entries;
        std::unordered_map<Id, std::vector<std::size_t>, IdHash> places;
        std::size_t live = 0;

        void CloseUp() {
            std::size_t write = 0;
            for (Entry& e : entries) {
                if (e.fn) {
                    entries[write++] = std::move(e);
                }
            }
            entries.resize(write);
            places.clear();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                places[entries[i].id].push_back(i);
            }
        }
    };

    template <class M> static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large for an event key");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    // Copy on write: the list is copied only while a raise still walks it (its snapshot shares
    // it); otherwise it changes in place, so a thousand subscribers cost a thousand pushes,
    // not a thousand copies of a growing list.
    List& Writable() {
        if (!_list) {
            _list = std::make_shared<List>();
        } else if (_list.use_count() > 1) {
            _list = std::make_shared<List>(*_list);
        }
        return *_list;
    }

    void Append(Entry entry) {
        List& list = Writable();
        list.places[entry.id].push_back(list.entries.size());
        list.entries.push_back(std::move(entry));
        ++list.live;
    }

    void RemoveKey(const void* object, const Key& key) {
        if (!_list) {
            return;
        }
        const Id id{object, key};
        if (!_list->places.contains(id)) {
            return;
        }
        List& list = Writable();
        auto found = list.places.find(id);
        const std::size_t index = found->second.back();
        found->second.pop_back();
        if (found->second.empty()) {
            list.places.erase(found);
        }
        list.entries[index].fn = nullptr;
        if (--list.live == 0) {
            _list.reset();
        } else if (list.entries.size() > 2 * list.live) {
            list.CloseUp();
        }
    }

    std::shared_ptr<List> _list;
};

} // namespace eng
