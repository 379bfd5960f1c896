#include "engine/Engine.h"
#include "framework/CoroutinExtensions.h"
#include "framework/MurnCoroutine.h"
#include "framework/MurnCoroutineSequence.h"
#include "framework/MurnMonoHelper.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using CoroutinExtensions::Extension;

class Host : public eng::Behaviour {};

class RoutineUtilsTest : public ::testing::Test {
protected:
    eng::Engine engine;
    Host* host = engine.CreateGameObject("host")->AddComponent<Host>();
    std::vector<std::string> log;
    // Frames of 1/16 s (exact in binary, so time sums carry no rounding); callbacks log
    // their name and the frame they ran in.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Frame(0.0625f);
        }
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(engine.frameCount())); };
    }
};

TEST_F(RoutineUtilsTest, SequenceDelaysAddUpAndZeroDelayStepsRunOnTheNextFrame) {
    Murn::MurnCoroutineSequence seq;
    seq.Append(1.0f, Mark("A"));
    seq.Append(0.0f, Mark("B"));
    seq.Append(0.25f, Mark("C"));
    seq.Start();
    Run(25);
    EXPECT_EQ(log, (std::vector<std::string>{"A@16", "B@17", "C@21"}));
}

TEST_F(RoutineUtilsTest, StartLoopRepeatsTheStepsAndZeroOrEmptyRunsNothing) {
    Murn::MurnCoroutineSequence seq;
    seq.Append(0.0625f, Mark("A"));
    seq.Append(0.0625f, Mark("B"));
    seq.StartLoop(0);
    Run(3);
    EXPECT_TRUE(log.empty());
    seq.StartLoop(2);
    Run(6);
    EXPECT_EQ(log, (std::vector<std::string>{"A@4", "B@5", "A@6", "B@7"}));
    Murn::MurnCoroutineSequence empty;
    empty.StartLoop(-1); // repeats forever in principle, but there is nothing to repeat
    Run(2);
    EXPECT_EQ(engine.activeRoutineCount(), 0u);
}

TEST_F(RoutineUtilsTest, FrameWaitsAndWhileRoutines) {
    Extension::WaitFramesToExecute(host, 0, Mark("now"));
    EXPECT_EQ(log, std::vector<std::string>{"now@0"}); // within the call
    Extension::WaitFramesToExecute(host, 2, Mark("two"));
    int count = 0;
    auto loop = Extension::ExecuteWhile(
        host, [&] { ++count; }, [&] { return count < 3; }, Mark("end"));
    EXPECT_EQ(count, 1); // the first test and step run within the call
    Run(4);
    EXPECT_EQ(log, (std::vector<std::string>{"now@0", "two@2", "end@3"}));
    loop->Stop(); // after its own end, Stop calls the end callback once more
    EXPECT_EQ(log.back(), "end@4");
    log.clear();
    Extension::ExecuteWhile(
        host, Mark("do"), [] { return false; }, Mark("over"));
    EXPECT_EQ(log, std::vector<std::string>{"over@4"});
}

TEST_F(RoutineUtilsTest, DelayedActivationWaitsForGameTimeAndNeverRunsInTheCall) {
    auto* target = engine.CreateGameObject("target");
    Murn::MurnMonoHelper::Instance()->SetActive(target, false, 0.0f, Mark("hidden"));
    EXPECT_TRUE(target->activeSelf());
    Run(1);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_EQ(log, std::vector<std::string>{"hidden@1"});
    Murn::MurnMonoHelper::Instance()->SetActive(target, true, 0.5f, nullptr);
    engine.timeScale = 0.0f;
    Run(10);
    EXPECT_FALSE(target->activeSelf()); // game time stands still
    engine.timeScale = 1.0f;
    Run(7);
    EXPECT_FALSE(target->activeSelf());
    Run(1);
    EXPECT_TRUE(target->activeSelf());
}

} // namespace
