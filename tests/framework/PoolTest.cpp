/*
 * Exercises prefab pools built from one in-memory template: taking copies, returning them, and
 * refusing bad requests. A pool keeps free copies in a queue and the ones handed out in a second
 * list, and the tests follow copies between the two through counts, active flags and parents. Log
 * output is captured as well, because refusals are reported there and as a null result.
 */
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "framework/PrefabPoolSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Murn::Pool;
using Murn::PrefabPoolSystem;

class PoolTest : public ::testing::Test {
protected:
    // The sink captures this fixture, so TearDown has to remove it before the captured lines are
    // destroyed.
    void SetUp() override {
        eng::Log::SetSink([this](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { eng::Log::SetSink(nullptr); }

    // Declaration order matters: the template is constructed with the library, so the library must
    // come first.
    eng::Engine engine;
    eng::ContentLibrary library;
    eng::Template coin{"Coin", "templates/Coin.json", nlohmann::json{{"name", "Coin"}}, library};
    std::vector<std::string> lines;
};

TEST_F(PoolTest, TakesHandOutThePreCreatedThenGrowThenRecycleTheOldest) {
    auto* parent = engine.CreateGameObject("parent");
    Pool* pool = PrefabPoolSystem::CreatePool(coin, 2, 2, &parent->transform());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->inPoolCount(), 2);
    EXPECT_EQ(parent->transform().childCount(), 2u);
    std::vector<eng::GameObject*> taken;
    // Takes one and two empty the queue. At the third, two are out, which is not above the limit
    // of 2, so the pool still grows.
    for (int i = 0; i < 3; ++i) {
        taken.push_back(PrefabPoolSystem::GetObject(*pool));
        EXPECT_TRUE(taken.back()->activeSelf());
    }
    EXPECT_EQ(parent->transform().childCount(), 3u); // the third take made a new copy
    eng::GameObject* fourth = PrefabPoolSystem::GetObject(*pool);
    EXPECT_EQ(fourth, taken[0]); // three out is more than two: the oldest comes round again
    // The recycled copy leaves the list and enters it again, so the count stays at three.
    EXPECT_EQ(pool->outOfPool.size(), 3u);
    EXPECT_EQ(parent->transform().childCount(), 3u);
}

TEST_F(PoolTest, ReturnsAreIdempotentAndResetTakesEverythingBack) {
    // With no parent given, the pool makes its own holder below the shared one.
    Pool* pool = PrefabPoolSystem::CreatePool(coin, 0, 500, nullptr);
    ASSERT_NE(pool, nullptr);
    eng::Transform* holder = pool->parent.Get();
    EXPECT_EQ(holder->gameObject()->name, "Coin pool holder*");
    EXPECT_EQ(holder->parent(), PrefabPoolSystem::PoolHolder.Get());
    EXPECT_EQ(holder->parent()->gameObject()->name, "Pool System");

    auto* a = PrefabPoolSystem::GetObject(coin, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3));
    PrefabPoolSystem::Disable(*pool, a);
    // A second return must not queue the copy again, or two later takes would receive the same
    // object.
    PrefabPoolSystem::Disable(*pool, a);
    EXPECT_EQ(pool->inPoolCount(), 1);

    auto* b = PrefabPoolSystem::GetObject(*pool);
    auto* c = PrefabPoolSystem::GetObject(*pool);
    auto* d = PrefabPoolSystem::GetObject(*pool);
    PrefabPoolSystem::ResetPool(*pool);
    EXPECT_TRUE(pool->outOfPool.empty());
    // b reused the one queued copy and only c and d were new, hence three and not four.
    EXPECT_EQ(pool->inPoolCount(), 3);
    for (auto* go : {b, c, d}) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform().parent(), holder);
    }
    EXPECT_EQ(pool->queue.front().Get(), d); // the most recently taken is queued first

    auto* stray = engine.CreateGameObject("stray");
    PrefabPoolSystem::Disable(stray); // no pool has it out: it stays as it is
    EXPECT_TRUE(stray->activeSelf());
}

TEST_F(PoolTest, SecondPoolForATemplateLogsAndTheFacadeRefusesBeforeTheRegistryExists) {
    // This must come before any CreatePool, since the facade answers once a pool has been created,
    // as the last check shows.
    EXPECT_EQ(Murn::PoolExtension::GetFromPool(coin), nullptr);
    EXPECT_EQ(lines.back(), "Prefab Pool System is not initialized. Please add the script to the scene.");
    Pool* first = PrefabPoolSystem::CreatePool(coin, 1, 5, nullptr);
    EXPECT_EQ(PrefabPoolSystem::CreatePool(coin, 1, 5, nullptr), nullptr);
    EXPECT_EQ(lines.back(), "Pool of the prefab: Coin exists!");
    EXPECT_EQ(first->inPoolCount(), 1);
    EXPECT_NE(Murn::PoolExtension::GetFromPool(coin), nullptr);
}

} // namespace
