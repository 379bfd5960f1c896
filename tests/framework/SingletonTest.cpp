/*
 * Follows a lazily created singleton from first access to shutdown. Access either adopts an active
 * instance already in a scene or creates a named one, and both end up in the scene that survives
 * loading. Destroying an instance or quitting makes later access return null until a new engine
 * starts.
 */
#include "framework/Singleton.h"

#include "engine/Engine.h"
#include "framework/MurnMonoHelper.h"

#include <gtest/gtest.h>

// At global scope so that its full type name is plain.
class Manager : public Murn::Singleton<Manager> {
public:
    static inline int created = 0;
    void OnCreate() override { ++created; }
};

namespace {

class SingletonTest : public ::testing::Test {
protected:
    // The counter is static and outlives each engine, so it is zeroed before every fixture test.
    void SetUp() override { Manager::created = 0; }
    eng::Engine engine;
};

TEST_F(SingletonTest, FirstAccessCreatesANamedSurvivorAndLaterAccessesReuseIt) {
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "Manager (Singleton)");
    EXPECT_EQ(first->gameObject()->scene(), &engine.dontDestroyOnLoadScene());
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(Manager::created, 1);
    EXPECT_EQ(Murn::MurnMonoHelper::Instance()->gameObject()->name, "Murn.MurnMonoHelper (Singleton)");
}

TEST_F(SingletonTest, AnActiveManagerInASceneIsFoundAndKeepsItsName) {
    auto* go = engine.CreateGameObject("Managers");
    auto* placed = go->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), placed);
    EXPECT_EQ(go->name, "Managers");
    EXPECT_EQ(go->scene(), &engine.dontDestroyOnLoadScene());
}

TEST_F(SingletonTest, AnInactiveManagerIsNotFound) {
    auto* go = engine.CreateGameObject("Hidden");
    go->AddComponent<Manager>();
    // Switched off only after AddComponent, so OnCreate has already run for the hidden one; the
    // new instance brings the count to 2.
    go->SetActive(false);
    Manager* made = Manager::Instance();
    EXPECT_NE(made->gameObject(), go);
    EXPECT_EQ(Manager::created, 2);
}

TEST_F(SingletonTest, DestroyingAnyInstanceOrQuittingShutsItDownForTheRun) {
    Manager* first = Manager::Instance();
    auto* second = engine.CreateGameObject("second")->AddComponent<Manager>();
    // Shutdown belongs to the class, not to the instance that Instance() handed out.
    engine.Destroy(second->gameObject());
    EXPECT_EQ(Manager::Instance(), nullptr); // although the first one still lives
    EXPECT_TRUE(eng::IsAlive(first));
}

TEST(SingletonRun, QuitShutsDownAndANewEngineStartsAfresh) {
    {
        // The inner scope ends the first engine before the next is built.
        eng::Engine engine;
        ASSERT_NE(Manager::Instance(), nullptr);
        engine.Quit();
        EXPECT_EQ(Manager::Instance(), nullptr);
    }
    eng::Engine next;
    EXPECT_NE(Manager::Instance(), nullptr);
}

} // namespace
