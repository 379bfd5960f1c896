#include "engine/Event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnRaise() { log->push_back(name); }
    void Other() { log->push_back(name + "-other"); }
};

TEST(Event, RaisesInOrderAndRemovesTheMostRecentEqualCallback) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    eng::Event<> event;
    event.Add(&a, &Listener::OnRaise);
    event.Add(&b, &Listener::OnRaise);
    event.Add(&a, &Listener::OnRaise);
    event.Add(&a, &Listener::Other);
    event.Remove(&a, &Listener::OnRaise); // the third subscription goes, the first stays
    event.Remove(&b, &Listener::Other);   // never added: nothing happens
    event.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a-other"}));
}

TEST(Event, RaiseWalksASnapshotSoCallbacksMayChangeTheList) {
    eng::Event<int> event;
    std::vector<int> seen;
    int token = 0;
    event.Add(&token, [&](int v) {
        seen.push_back(v);
        event.Remove(&token);
        event.Add(&seen, [&](int w) { seen.push_back(w * 10); });
    });
    event.Invoke(1); // the callback added during the raise runs from the next raise on
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 20}));
    eng::Event<> empty;
    empty.Invoke(); // no subscribers: nothing happens
    EXPECT_TRUE(empty.Empty());
}

} // namespace
