// The cost finder on scenes built by the test: what it totals, per kind and overall, and the
// exact lines it logs.
#include "levels/CostFinder.h"

#include "core/BigMoney.h"
#include "engine/Engine.h"
#include "framework/MurnDebug.h"
#include "gameplay/Eatable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class CostFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Murn::MurnDebug::Output = [this](const std::string& line) { lines.push_back(line); };
    }
    void TearDown() override { Murn::MurnDebug::Output = nullptr; }

    Eatable* Add(const std::string& name, BigMoney money) {
        Eatable* e = engine.CreateGameObject(name)->AddComponent<Eatable>();
        e->money = money;
        return e;
    }
    std::vector<std::string> Run() {
        lines.clear();
        engine.CreateGameObject("Cost")->AddComponent<CostFinder>()->CalculateCost();
        return lines;
    }

    eng::Engine engine;
    std::vector<std::string> lines;
};

TEST_F(CostFinderTest, ASceneWithoutEatablesLogsAZeroTotalAndNoKinds) {
    EXPECT_EQ(Run(), std::vector<std::string>{"Total object count :0 Total Cost :0"});
}

TEST_F(CostFinderTest, KindsAreExactNamesInTheOrderFirstMetWithTheirCountsAndSums) {
    Add("Crate", {100, 1});
    Add("Bench", {7, 0});
    Add("Crate", {5, 0}); // below the three kept digits of 1000: dropped
    Add("crate", {3, 0}); // names compare case-sensitively
    Add("Bench", {450, 0});
    EXPECT_EQ(Run(), (std::vector<std::string>{
                         "Total object count :5 Total Cost :1.45K",
                         "Crate :2 / Cost:1K",
                         "Bench :2 / Cost:457",
                         "crate :1 / Cost:3",
                     }));
}

TEST_F(CostFinderTest, TheTotalAddsTheKindSumsInListOrderWithTheMoneyArithmetic) {
    // Object by object the fives would vanish against 995 (three kept digits); summed per kind
    // first they make 30, which counts.
    Add("A", {5, 0});
    Add("B", {990, 0});
    for (int i = 0; i < 5; ++i) {
        Add("A", {5, 0});
    }
    EXPECT_EQ(Run(), (std::vector<std::string>{"Total object count :7 Total Cost :1.02K", "A :6 / Cost:30",
                                               "B :1 / Cost:990"}));
}

TEST_F(CostFinderTest, InactiveAndDisabledEatablesAreLeftOut) {
    Add("Crate", {2, 0});
    Add("Crate", {2, 0})->gameObject()->SetActive(false);
    Add("Crate", {2, 0})->SetEnabled(false);
    eng::GameObject* parent = engine.CreateGameObject("Hidden");
    Add("Crate", {2, 0})->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_EQ(Run(), (std::vector<std::string>{"Total object count :1 Total Cost :2", "Crate :1 / Cost:2"}));
}

} // namespace
