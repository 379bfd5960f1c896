// The prices and limits of the three upgrade ladders: the row each level charges, the end of a
// ladder, the remote limits of advert-won rungs, the money test at exact equality, and the
// clamps that keep corrupt indices, late loops and late advert rewards inside the tables.
#include "gameplay/UpgradeLadder.h"

#include "core/Data.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "levels/LevelManager.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Checks the pricing and climbing rules of UpgradeLadder against small tables whose answers can be
// worked out by hand. The fixture fills one Setting with ladders of four rungs, and the tests pass
// it to the ladder functions with a HoleStats holding the current rung and purchase count for each
// kind. A price is the factor of the chosen table row times the level's money, here 10. The
// Setting belongs to the fixture and is new for each test, but the RemoteManager limits are
// static, so they are reset both before and after a test.
class UpgradeLadderTest : public testing::Test {
protected:
    void SetUp() override {
        RemoteManager::ResetDefaults();
        setting.startRadius = 1.0f;
        setting.radiusMultiplier = 1.25f;
        // Four rungs each, with prices that tell the rows apart.
        setting.radiusUpgradeCosts = {1, 2, 3, 5};
        // The first number of each pair is the price factor, which is what Factor returns for a
        // row. The three ladders differ by powers of ten, so a price taken from the wrong table
        // cannot match by chance.
        setting.speedUpgrades = {{10, 6.0f}, {20, 7.0f}, {30, 8.0f}, {50, 9.0f}};
        setting.capacityUpgrades = {{100, 10.0f}, {200, 15.0f}, {300, 20.0f}, {500, 25.0f}};
        // Just two entries, so the levels from 56 to 2000 used by the loop test lie far past this
        // table.
        setting.levelMinMoneys = {BigMoney(10, 0), BigMoney(20, 0)};
        setting.lastLoopMultiplier = 2;
    }
    void TearDown() override { RemoteManager::ResetDefaults(); }

    // Index hands back a reference into the stats, so assigning to it places the record on the
    // wanted rung. The other kinds stay at their defaults.
    [[nodiscard]] BigMoney Cost(UpgradeKind kind, int32_t index, int32_t level) const {
        HoleStats stats;
        UpgradeLadder::Index(kind, stats) = index;
        return UpgradeLadder::Cost(kind, stats, setting, level, levelMoney);
    }

    Setting setting;
    BigMoney levelMoney{10, 0};
};

// Worked through for capacity at index 2: level 1 reads row 3, so 500 * 10 = 5000, while level 2
// reads row 2, so 300 * 10 = 3000.
TEST_F(UpgradeLadderTest, LevelOneChargesTheRowAfterTheRungAndLaterLevelsTheRungsOwnRow) {
    struct Case {
        UpgradeKind kind;
        int32_t level;
        int32_t index;
        BigMoney cost;
    };
    const Case cases[] = {
        {UpgradeKind::Radius, 1, 0, BigMoney(20, 0)}, // row 1 of a new game
        {UpgradeKind::Radius, 1, 1, BigMoney(30, 0)}, // row 2 after the first purchase
        {UpgradeKind::Radius, 2, 1, BigMoney(20, 0)}, // a later level starts at rung 1: row 1 again
        {UpgradeKind::Radius, 7, 2, BigMoney(30, 0)},
        {UpgradeKind::Speed, 1, 0, BigMoney(200, 0)},
        {UpgradeKind::Speed, 3, 1, BigMoney(200, 0)},
        {UpgradeKind::Capacity, 1, 2, BigMoney(5000, 0)},
        {UpgradeKind::Capacity, 2, 2, BigMoney(3000, 0)},
        {UpgradeKind::Radius, 0, 0, BigMoney(20, 0)}, // before any level counts as level 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.kind)) + " level " + std::to_string(c.level) + " index " +
                     std::to_string(c.index));
        EXPECT_EQ(Cost(c.kind, c.index, c.level), c.cost);
    }
}

// With four rows the last index is 3, so a start at rung 0 leaves three steps and a start at rung
// 1 leaves two. IsMax takes no level: the difference comes from the starting rung alone.
TEST_F(UpgradeLadderTest, ALadderOfLengthLAllowsLMinusOneRungsInLevelOneAndLMinusTwoLater) {
    for (const UpgradeKind kind : UpgradeLadder::kAll) {
        for (const int32_t startIndex : {0, 1}) {
            SCOPED_TRACE(std::string(ToString(kind)) + " from rung " + std::to_string(startIndex));
            HoleStats stats;
            stats.radius = 1.0f;
            UpgradeLadder::Index(kind, stats) = startIndex;
            int steps = 0;
            // The bound of 10 ends the loop even if IsMax never turns true, so a broken ladder
            // fails the step count instead of hanging.
            while (!UpgradeLadder::IsMax(kind, stats, setting) && steps < 10) {
                EXPECT_TRUE(UpgradeLadder::Step(kind, stats, setting));
                ++steps;
            }
            EXPECT_EQ(steps, 3 - startIndex);
            EXPECT_EQ(UpgradeLadder::Index(kind, stats), 3) << "the last rung, never past it";
            EXPECT_EQ(UpgradeLadder::Count(kind, stats), steps);
        }
    }
}

TEST_F(UpgradeLadderTest, OnlyTheRadiusRungChangesTheSavedRadius) {
    HoleStats stats;
    stats.radius = 2.0f;
    ASSERT_TRUE(UpgradeLadder::Step(UpgradeKind::Speed, stats, setting));
    ASSERT_TRUE(UpgradeLadder::Step(UpgradeKind::Capacity, stats, setting));
    EXPECT_EQ(stats.radius, 2.0f);
    // The step multiplies the current radius, 2.0 * 1.25 = 2.5. Starting from a radius other than
    // startRadius shows that it does not recompute from there, which would give 1.25.
    ASSERT_TRUE(UpgradeLadder::Step(UpgradeKind::Radius, stats, setting));
    EXPECT_EQ(stats.radius, 2.5f);
}

// A career's purchase count stops at its maximum instead of overflowing; the rung still climbs.
TEST_F(UpgradeLadderTest, APurchaseAtTheCountMaximumClimbsTheRungAndKeepsTheCount) {
    HoleStats stats;
    stats.speedUpgradeCount = Murn::MaxUpgradeCount;
    // Step still returns true here, so a caller cannot judge success by whether the count moved.
    ASSERT_TRUE(UpgradeLadder::Step(UpgradeKind::Speed, stats, setting));
    EXPECT_EQ(stats.speedIndex, 1);
    EXPECT_EQ(stats.speedUpgradeCount, Murn::MaxUpgradeCount);
}

// The radius limit of 2 allows an advert at index 1 and refuses it at index 2, and the 40 earlier
// purchases have no say. Capacity at index 3 is below its limit of 5 but is refused because the
// ladder ends there.
TEST_F(UpgradeLadderTest, AdvertRungsStopAtTheRemoteLimitOfTheIndexNotOfTheCount) {
    RemoteManager::MaxSizeLevelUpgradeWithRewarded = 2;
    RemoteManager::MaxSpeedLevelUpgradeWithRewarded = 0;
    RemoteManager::MaxCapacityLevelUpgradeWithRewarded = 5;
    HoleStats stats;
    stats.radiusUpgradeCount = 40; // bought in earlier levels
    stats.radiusIndex = 1;
    EXPECT_TRUE(UpgradeLadder::RewardedAllowed(UpgradeKind::Radius, stats, setting));
    stats.radiusIndex = 2;
    EXPECT_FALSE(UpgradeLadder::RewardedAllowed(UpgradeKind::Radius, stats, setting));
    EXPECT_FALSE(UpgradeLadder::RewardedAllowed(UpgradeKind::Speed, stats, setting))
        << "a limit of 0 never offers one";
    stats.capacityIndex = 3; // at the ladder's end, under the limit
    EXPECT_FALSE(UpgradeLadder::RewardedAllowed(UpgradeKind::Capacity, stats, setting));
}

TEST_F(UpgradeLadderTest, MoneyEqualToThePricePaysAndOneUnitLessDoesNot) {
    HoleStats stats;
    // Row 1 has factor 2, so the price is 20. Speed at 200 and capacity at 2000 cost more, so
    // radius alone decides AnyPayable and the same threshold holds for it.
    const BigMoney price = UpgradeLadder::Cost(UpgradeKind::Radius, stats, setting, 1, levelMoney);
    EXPECT_TRUE(UpgradeLadder::CanPay(UpgradeKind::Radius, stats, setting, 1, levelMoney, price));
    EXPECT_FALSE(
        UpgradeLadder::CanPay(UpgradeKind::Radius, stats, setting, 1, levelMoney, price - BigMoney(1, 0)));
    EXPECT_TRUE(UpgradeLadder::AnyPayable(stats, setting, 1, levelMoney, price));
    EXPECT_FALSE(UpgradeLadder::AnyPayable(stats, setting, 1, levelMoney, price - BigMoney(1, 0)));
}

// Row 3 still yields a price at the last rung, so the refusal has to come from the end-of-ladder
// check and not from the cost.
TEST_F(UpgradeLadderTest, NoMoneyBuysARungPastTheLadder) {
    HoleStats stats;
    stats.radiusIndex = stats.speedIndex = stats.capacityIndex = 3;
    const BigMoney plenty(999, 30);
    EXPECT_FALSE(UpgradeLadder::AnyPayable(stats, setting, 1, levelMoney, plenty));
    EXPECT_FALSE(UpgradeLadder::AnyPayable(stats, setting, 9, levelMoney, plenty));
}

// Row takes index, level and table length, and clamps its result to 0 through length - 1. For a
// length of 0 it still answers 0, which is no valid row, so code that reads a table must handle an
// empty one itself.
TEST_F(UpgradeLadderTest, RowsAndFactorsPastEitherEndReadTheNearestEntry) {
    const int32_t big = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(UpgradeLadder::Row(3, 1, 4), 3u) << "level 1 at the last rung";
    EXPECT_EQ(UpgradeLadder::Row(big, 1, 4), 3u) << "no overflow of index + 1";
    EXPECT_EQ(UpgradeLadder::Row(1000, 60, 4), 3u);
    EXPECT_EQ(UpgradeLadder::Row(-5, 60, 4), 0u);
    EXPECT_EQ(UpgradeLadder::Row(2, 1, 0), 0u);
    EXPECT_EQ(UpgradeLadder::Factor(UpgradeKind::Speed, setting, 99), 50);
    EXPECT_EQ(UpgradeLadder::Factor(UpgradeKind::Speed, setting, -1), 10);
    // A record whose index lies past the table (a foreign save) costs the last row and is at the end.
    EXPECT_EQ(Cost(UpgradeKind::Capacity, 1000, 1), BigMoney(5000, 0));
    HoleStats stats;
    stats.capacityIndex = 1000;
    EXPECT_TRUE(UpgradeLadder::IsMax(UpgradeKind::Capacity, stats, setting));
    Setting empty;
    EXPECT_EQ(UpgradeLadder::Factor(UpgradeKind::Radius, empty, 0), 0);
}

TEST_F(UpgradeLadderTest, ALateAdvertRewardAtTheLadderEndChangesNothing) {
    HoleStats stats;
    stats.radius = 3.0f;
    stats.radiusIndex = 3;
    stats.radiusUpgradeCount = 7;
    // Comparing the whole record catches a change to the radius or the count as well as to the
    // rung.
    const HoleStats before = stats;
    EXPECT_FALSE(UpgradeLadder::Step(UpgradeKind::Radius, stats, setting));
    EXPECT_EQ(stats, before);
}

// ComputeLevelMinMoney is given no Setting, so the fixture's one is installed as the global
// instance for the duration. At index 1 on these levels each kind reads row 1: factors 2, 20 and
// 200.
TEST_F(UpgradeLadderTest, LateLoopsPriceFromTheLoopScaledLevelMoney) {
    Setting* const installed = Setting::Instance;
    Setting::Instance = &setting;
    for (const int32_t level : {56, 57, 200, 2000}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const BigMoney money = LevelManager::ComputeLevelMinMoney(level, 2);
        HoleStats stats;
        stats.radiusIndex = stats.speedIndex = stats.capacityIndex = 1;
        for (const UpgradeKind kind : UpgradeLadder::kAll) {
            const BigMoney cost = UpgradeLadder::Cost(kind, stats, setting, level, money);
            EXPECT_EQ(cost, static_cast<float>(UpgradeLadder::Factor(kind, setting, 1)) * money);
            EXPECT_TRUE(UpgradeLadder::CanPay(kind, stats, setting, level, money, cost));
            // Taking off half the price scales with it, so the sum is clearly short at level 2000
            // as well as at 56.
            EXPECT_FALSE(UpgradeLadder::CanPay(kind, stats, setting, level, money, cost - 0.5f * cost));
        }
    }
    // The fixture's Setting dies with the test, so the global pointer must be put back. The checks
    // above are EXPECT and not ASSERT, since a failing ASSERT would return before this line.
    Setting::Instance = installed;
}

} // namespace
