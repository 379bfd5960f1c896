#include "engine/Engine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::Engine;
using eng::GameObject;

// Shared by the spies of all objects, which is what makes the order between objects visible. It
// outlives a test, so SetUp clears it.
std::vector<std::string> g_log;

// Records every callback with the owner's name.
class Spy : public eng::Behaviour {
public:
    // Optional hook that runs after "frame" is logged, so whatever it triggers appears behind that
    // entry. Hooks capture test locals by reference, so no frame may run once the test body has
    // ended.
    std::function<void(Spy&)> onFrame;
    std::function<void(Spy&)> onStart;
    void OnCreate() override { Rec("create"); }
    void OnEnable() override { Rec("enable"); }
    void OnStart() override {
        Rec("start");
        if (onStart) {
            onStart(*this);
        }
    }
    void OnPhysicsStep() override { Rec("physics"); }
    void OnFrame() override {
        Rec("frame");
        if (onFrame) {
            onFrame(*this);
        }
    }
    void OnAfterFrame() override { Rec("after"); }
    void OnDisable() override { Rec("disable"); }
    void OnDestroy() override { Rec("destroy"); }
    void OnApplicationPause(bool p) override { Rec(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { Rec("quit"); }

private:
    // Reads the owner's name at the time of the call, so the owner must still be reachable even in
    // OnDestroy.
    void Rec(const char* what) { g_log.push_back(gameObject()->name + ":" + what); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Engine engine;
    // One frame of exactly one physics step.
    void Step() { engine.Frame(0.02f); }
};

TEST_F(LifecycleTest, OneBehaviourRunsItsCallbacksInTheDocumentedOrder) {
    GameObject* a = engine.CreateGameObject("a");
    a->AddComponent<Spy>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:create", "a:enable"}));
    Step();
    Step();
    a->SetActive(false);
    a->SetActive(true);
    engine.Destroy(a); // between frames: takes effect at once
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:physics", "a:frame",
                                               "a:after", "a:physics", "a:frame", "a:after", "a:disable",
                                               "a:enable", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedDuringAFrame) {
    GameObject* a = engine.CreateGameObject("a");
    Spy* spy = a->AddComponent<Spy>();
    eng::Ref<GameObject> child;
    spy->onFrame = [&](Spy&) {
        if (engine.frameCount() == 1) {
            GameObject* b = engine.CreateGameObject("b");
            b->AddComponent<Spy>();
            child = b;
        } else if (engine.frameCount() == 2) {
            engine.Destroy(a);
            EXPECT_TRUE(a->IsDestroyRequested());
            EXPECT_TRUE(child); // still there until the end of the frame
        }
    };
    Step();
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "a:create", "a:enable", "a:start", "a:physics", "a:frame", "b:create", "b:enable",
                         "a:after", // b is not started yet: it skips the rest of its first frame
                         "b:start", "a:physics", "b:physics", "a:frame", "b:frame", "a:after", "b:after",
                         "a:disable", "a:destroy"}));
    EXPECT_TRUE(child); // b was not a child of a
    EXPECT_EQ(engine.behaviourCount(), 1u);
}

TEST_F(LifecycleTest, HandlesOfDestroyedObjectsReadAsNull) {
    GameObject* parent = engine.CreateGameObject("parent");
    // Created under parent's transform, so destroying the parent takes the kid and its Spy along.
    // All three handles must notice, although only parent is passed to Destroy.
    GameObject* kid = engine.CreateGameObject("kid", &parent->transform());
    Spy* spy = kid->AddComponent<Spy>();
    eng::Ref<GameObject> parentRef(parent), kidRef(kid);
    eng::Ref<Spy> spyRef(spy);
    engine.Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(spyRef);
    // A new object may reuse the slot; the old handle must still read as null.
    GameObject* fresh = engine.CreateGameObject("fresh");
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(eng::Ref<GameObject>(fresh).Get(), fresh);
}

TEST_F(LifecycleTest, DisabledBehaviourStartsWhenFirstEnabledAndInactiveObjectsWait) {
    GameObject* a = engine.CreateGameObject("a");
    a->SetActive(false);
    Spy* spy = a->AddComponent<Spy>();
    EXPECT_TRUE(g_log.empty()); // nothing runs on an inactive object
    spy->SetEnabled(false);
    a->SetActive(true);
    Step();
    spy->SetEnabled(true);
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:physics", "a:frame",
                                               "a:after"}));
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveBehaviours) {
    engine.CreateGameObject("a")->AddComponent<Spy>();
    GameObject* off = engine.CreateGameObject("off");
    off->AddComponent<Spy>();
    off->SetActive(false);
    g_log.clear();
    engine.SendApplicationPause(true);
    engine.Quit();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"a:pause", "a:quit", "a:disable", "a:destroy", "off:destroy"}));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeAndPhysicsSteps) {
    GameObject* a = engine.CreateGameObject("a");
    a->AddComponent<Spy>();
    // One frame at normal speed gives scaled time a value other than zero, so the check below can
    // tell stopped time from time that never ran.
    Step();
    engine.timeScale = 0.0f;
    g_log.clear();
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a:physics"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a:frame"), 5);
    // Scaled time keeps the 0.02 s of the first frame, while unscaled time adds up all six: 6 *
    // 0.02 = 0.12. Frame callbacks go on as well, so pausing this way does not silence OnFrame.
    EXPECT_NEAR(engine.time(), 0.02, 1e-9);
    EXPECT_NEAR(engine.unscaledTime(), 0.12, 1e-6);
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTimeAndCatchUpIsCapped) {
    engine.CreateGameObject("a")->AddComponent<Spy>();
    // The cases share one engine, so time left over from one would carry into the next. Each
    // therefore adds up to whole steps of 0.02 s, as in 3 * 0.04 = 0.12 s, which makes 6 steps.
    struct Case {
        float frame;
        int frames;
        int physicsSteps;
    };
    // 60 fps gives 5 steps per 6 frames; a 1 s hitch is capped at 0.1 s, i.e. 5 steps.
    for (const Case c : {Case{1.0f / 60.0f, 6, 5}, Case{1.0f, 1, 5}, Case{0.04f, 3, 6}}) {
        g_log.clear();
        for (int i = 0; i < c.frames; ++i) {
            engine.Frame(c.frame);
        }
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a:physics"), c.physicsSteps) << c.frame;
    }
}

// A behaviour with nothing to do leaves a phase's walk and joins it again at the end of the
// order; a leave or join in the middle of a walk takes effect without skipping or repeating
// anyone else.
TEST_F(LifecycleTest, BehavioursLeaveAndJoinAPhaseWalk) {
    Spy* a = engine.CreateGameObject("a")->AddComponent<Spy>();
    Spy* b = engine.CreateGameObject("b")->AddComponent<Spy>();
    Spy* c = engine.CreateGameObject("c")->AddComponent<Spy>();
    // Gets the start callbacks out of the way before the walks are compared.
    Step();
    // Runs one frame and returns the owners of its "frame" entries in call order. It leaves the
    // full log in place, so a test can look for other phases of the same frame afterwards.
    auto frames = [&] {
        g_log.clear();
        Step();
        std::vector<std::string> out;
        for (const std::string& line : g_log) {
            if (line.ends_with(":frame")) {
                out.push_back(line.substr(0, line.find(':')));
            }
        }
        return out;
    };
    using Names = std::vector<std::string>;
    // Called between frames, so it takes effect from the next walk on.
    a->SetTakesPart(eng::Behaviour::kFramePhase, false);
    EXPECT_FALSE(a->TakesPart(eng::Behaviour::kFramePhase));
    EXPECT_TRUE(a->TakesPart(eng::Behaviour::kPhysicsPhase)) << "the other phases stay";
    EXPECT_EQ(frames(), (Names{"b", "c"}));
    // Searches the log left by the last frames() call: a left the frame phase only and still gets
    // its physics step.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "a:physics"), g_log.end());

    a->SetTakesPart(eng::Behaviour::kFramePhase, true);
    EXPECT_EQ(frames(), (Names{"b", "c", "a"})) << "a joins at the end";

    // b takes c out and a out and back in during the walk: c is skipped, and a, now at the end,
    // waits for the next walk.
    b->onFrame = [&](Spy&) {
        c->SetTakesPart(eng::Behaviour::kFramePhase, false);
        a->SetTakesPart(eng::Behaviour::kFramePhase, false);
        a->SetTakesPart(eng::Behaviour::kFramePhase, true);
    };
    // The order before this walk is b, c, a. The hook on b runs first, so both others have left
    // their places before their turn comes.
    EXPECT_EQ(frames(), (Names{"b"}));
    // Without the hook nobody moves during the walk, and a, which rejoined last time, now has its
    // turn after b.
    b->onFrame = nullptr;
    EXPECT_EQ(frames(), (Names{"b", "a"}));

    engine.Destroy(c->gameObject());
    Step();
    // The Spy is gone with its object, so the pointer is cleared to keep it from being used again.
    c = nullptr;
    a->SetTakesPart(eng::Behaviour::kFramePhase, false);
    engine.Destroy(a->gameObject());
    EXPECT_EQ(frames(), (Names{"b"})) << "leaving, then being destroyed, leaves nothing behind";
}

// The walks pass disabled behaviours by from flags kept beside the lists, and the lists close
// their holes only now and then: through disables, enables during a walk, destroys of a few and
// of many, every walk still calls exactly the enabled behaviours, in the order they were made.
TEST_F(LifecycleTest, WalksCallTheEnabledInCreationOrderThroughDisablesAndDestroys) {
    std::vector<Spy*> spies;
    for (int i = 0; i < 40; ++i) {
        spies.push_back(engine.CreateGameObject("s" + std::to_string(i))->AddComponent<Spy>());
    }
    Step();
    using Names = std::vector<std::string>;
    const auto called = [&](const char* phase) {
        Names out;
        for (const std::string& line : g_log) {
            if (line.ends_with(std::string(":") + phase)) {
                out.push_back(line.substr(0, line.find(':')));
            }
        }
        return out;
    };
    const auto expected = [&](const std::vector<int>& skipped) {
        Names out;
        for (int i = 0; i < 40; ++i) {
            if (std::find(skipped.begin(), skipped.end(), i) == skipped.end()) {
                out.push_back("s" + std::to_string(i));
            }
        }
        return out;
    };
    std::vector<int> off = {3, 6, 9, 12};
    for (int i : off) {
        spies[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
    }
    engine.Destroy(spies[5]->gameObject()); // one hole: too few to close the list up
    g_log.clear();
    Step();
    std::vector<int> gone = off;
    gone.push_back(5);
    for (const char* phase : {"physics", "frame", "after"}) {
        EXPECT_EQ(called(phase), expected(gone)) << phase;
    }

    // Enabled during the walk: one still ahead of it is called in this walk, one behind it waits.
    spies[1]->onFrame = [&](Spy&) {
        spies[9]->gameObject()->SetActive(true);
        spies[0]->gameObject()->SetActive(true);
    };
    spies[0]->gameObject()->SetActive(false);
    g_log.clear();
    Step();
    spies[1]->onFrame = nullptr;
    EXPECT_EQ(called("frame"), expected({0, 3, 5, 6, 12}));
    g_log.clear();
    Step();
    EXPECT_EQ(called("frame"), expected({3, 5, 6, 12}));

    // Many destroyed at once (the lists close up), then one made: it comes last.
    gone = {3, 5, 6, 12};
    for (int i = 20; i < 32; ++i) {
        engine.Destroy(spies[static_cast<std::size_t>(i)]->gameObject());
        gone.push_back(i);
    }
    Step();
    engine.CreateGameObject("late")->AddComponent<Spy>();
    g_log.clear();
    Step();
    Names withLate = expected(gone);
    withLate.push_back("late");
    EXPECT_EQ(called("frame"), withLate);
    EXPECT_EQ(engine.behaviourCount(), withLate.size() + 3) << "the disabled ones are still there";
    g_log.clear();
    engine.SendApplicationPause(true);
    EXPECT_EQ(called("pause"), withLate) << "pause reaches the active ones, holes or not";
}

// The searches below an object find what is active in the hierarchy, depth first: an object
// active itself under an inactive parent is as hidden as the parent, unless inactive ones are
// asked for too; an object whose own parent is inactive finds nothing.
TEST_F(LifecycleTest, ChildSearchesSkipWhatIsNotActiveInTheHierarchy) {
    GameObject* root = engine.CreateGameObject("root");
    GameObject* a = engine.CreateGameObject("a", &root->transform());
    GameObject* hidden = engine.CreateGameObject("hidden", &a->transform());
    GameObject* under = engine.CreateGameObject("under", &hidden->transform()); // active itself
    GameObject* b = engine.CreateGameObject("b", &root->transform());
    GameObject* b1 = engine.CreateGameObject("b1", &b->transform());
    for (GameObject* go : {hidden, under, b1}) {
        go->AddComponent<Spy>();
    }
    hidden->SetActive(false);
    auto names = [](const std::vector<Spy*>& spies) {
        std::vector<std::string> out;
        for (const Spy* s : spies) {
            out.push_back(s->gameObject()->name);
        }
        return out;
    };
    using Names = std::vector<std::string>;
    struct Case {
        GameObject* from;
        bool includeInactive;
        Names all;
    };
    const Case cases[] = {
        {root, false, {"b1"}},    {root, true, {"hidden", "under", "b1"}},
        {a, false, {}},           {under, false, {}}, // its parent is inactive
        {under, true, {"under"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->name + (c.includeInactive ? " with inactive" : ""));
        std::vector<Spy*> found;
        c.from->GetComponentsInChildren<Spy>(found, c.includeInactive);
        EXPECT_EQ(names(found), c.all);
        Spy* first = c.from->GetComponentInChildren<Spy>(c.includeInactive);
        EXPECT_EQ(first ? first->gameObject()->name : std::string("none"),
                  c.all.empty() ? "none" : c.all.front());
    }
}

TEST_F(LifecycleTest, FindObjectsOfTypeWalksLoadedScenesInOrder) {
    engine.RegisterScene("Game", [&](eng::Scene& s) {
        auto* m = engine.CreateGameObjectForBuild("manager", s);
        m->AddComponent<Spy>();
        engine.FinishBuild({m});
    });
    engine.RegisterScene("Level", [&](eng::Scene& s) {
        auto* p = engine.CreateGameObjectForBuild("prop", s);
        p->AddComponent<Spy>();
        auto* hidden = engine.CreateGameObjectForBuild("hidden", s);
        hidden->AddComponent<Spy>();
        hidden->SetActive(false);
        engine.FinishBuild({p, hidden});
    });
    engine.LoadSceneAdditive("Game");
    engine.LoadSceneAdditive("Level");
    auto found = engine.FindObjectsOfType<Spy>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject()->name, "manager");
    EXPECT_EQ(found[1]->gameObject()->name, "prop");
    engine.DontDestroyOnLoad(found[1]->gameObject());
    EXPECT_EQ(engine.FindObjectOfType<Spy>()->gameObject()->name, "prop"); // the survivors come first
    engine.UnloadSceneAsync("Level");
    engine.UnloadSceneAsync("Game");
    EXPECT_EQ(engine.FindObjectsOfType<Spy>().size(), 1u);
    EXPECT_EQ(engine.loadedScenes().size(), 0u);
}

TEST_F(LifecycleTest, SceneLoadRequestedDuringAFrameCompletesBeforeTheNext) {
    engine.RegisterScene("Level", [&](eng::Scene& s) {
        auto* p = engine.CreateGameObjectForBuild("prop", s);
        p->AddComponent<Spy>();
        engine.FinishBuild({p});
    });
    GameObject* a = engine.CreateGameObject("a");
    Spy* spy = a->AddComponent<Spy>();
    std::shared_ptr<eng::AsyncOperation> op;
    spy->onFrame = [&](Spy&) {
        // The operation doubles as a flag, so the load is requested in the first frame only.
        if (!op) {
            op = engine.LoadSceneAdditive("Level");
            EXPECT_FALSE(op->isDone());
        }
    };
    Step();
    // The load was still open inside OnFrame and is finished by the time Step returns, so no extra
    // frame is needed to complete it.
    ASSERT_TRUE(op && op->isDone());
    // The loaded object gets its start callback in this next frame.
    Step();
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "prop:start"), g_log.end());
    EXPECT_NE(engine.GetSceneByName("Level"), nullptr);
}

} // namespace
