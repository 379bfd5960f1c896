/*
 * Steps coroutine routines through engine frames by hand and reads from a log how far each one has
 * run. Script adds an entry after each wait, so the last entry names the wait that ended most
 * recently. The tests start Script on a Host component, call Engine::Frame with chosen deltas and
 * check the log between the calls.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::Engine;

class Host : public eng::Behaviour {};

// The coroutine holds `log` as a reference across its waits, so the vector has to be alive
// whenever a frame resumes it.
eng::Routine Script(std::vector<std::string>& log) {
    log.push_back("first");
    co_await eng::WaitForSeconds{0.0f};
    log.push_back("after0");
    co_await eng::WaitForSeconds{0.05f};
    log.push_back("after0.05");
    co_await eng::NextFrame{};
    log.push_back("end");
}

TEST(Routine, FirstStepRunsInTheCallAndWaitsResumeOnLaterFrames) {
    Engine engine;
    Host* host = engine.CreateGameObject("host")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(Script(log));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    engine.Frame(0.02f); // t = 0.02: the 0 s wait ends
    EXPECT_EQ(log.back(), "after0");
    engine.Frame(0.02f); // t = 0.04
    engine.Frame(0.02f); // t = 0.06 ≥ 0.02 + 0.05? no: 0.07 is needed
    EXPECT_EQ(log.back(), "after0");
    // t = 0.08 passes 0.07. The NextFrame wait then holds "end" back for one more frame.
    engine.Frame(0.02f);
    EXPECT_EQ(log.back(), "after0.05");
    engine.Frame(0.02f);
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(engine.activeRoutineCount(), 0u);
}

TEST(Routine, TimeScaleZeroHoldsScaledWaitsAndDestroyingTheHostEndsTheRoutine) {
    Engine engine;
    auto* go = engine.CreateGameObject("host");
    Host* host = go->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(Script(log));
    engine.timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) {
        engine.Frame(0.1f);
    }
    // The 0 s wait needs no time, only a later frame; the 0.05 s wait stands still.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "after0"}));
    engine.timeScale = 1.0f;
    engine.Frame(0.02f);
    EXPECT_EQ(log.back(), "after0");
    engine.Destroy(go);
    // These two frames add 0.2 s of scaled time, well past the 0.03 s still to wait, so an
    // unchanged log shows that the routine is gone.
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(log.back(), "after0");
    EXPECT_EQ(engine.activeRoutineCount(), 0u);
}

TEST(Routine, StopEndsOnlyThatRoutine) {
    Engine engine;
    Host* host = engine.CreateGameObject("host")->AddComponent<Host>();
    std::vector<std::string> a, b;
    auto ha = host->StartRoutine(Script(a));
    host->StartRoutine(Script(b));
    host->StopRoutine(ha);
    engine.Frame(0.02f);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u);
}

} // namespace
