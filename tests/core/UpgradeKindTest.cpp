// The table of upgrade kinds: every kind has exactly one row, no two rows share a name, a saved
// member, an event or an advert, and each row reads the tuning ladder it names. What the rows
// mean to the record's text is held by the record's own tests (the stored text's exact form).
#include "core/UpgradeKind.h"

#include "core/Data.h"
#include "core/Setting.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

TEST(UpgradeKind, EveryKindHasOneRowAndNoTwoRowsShareWhatTellsThemApart) {
    std::set<std::string_view> names, prefixes, records, eventNames, publisherEvents;
    std::set<const void*> events, limits;
    std::set<RewardImpressionType> impressions;
    std::set<int32_t> ranks;
    HoleStats touched; // every rung and count member, once each
    for (std::size_t i = 0; i < kUpgradeKindCount; ++i) {
        const auto kind = static_cast<UpgradeKind>(i);
        const UpgradeKindInfo& info = InfoOf(kind);
        SCOPED_TRACE(std::string(info.name));
        EXPECT_EQ(info.kind, kind) << "a kind without a row falls back to another kind's";
        EXPECT_EQ(ToString(kind), info.name);
        EXPECT_TRUE(names.insert(info.name).second);
        EXPECT_TRUE(prefixes.insert(info.contentPrefix).second);
        EXPECT_TRUE(records.insert(info.recordIndex).second);
        EXPECT_TRUE(records.insert(info.recordCount).second);
        ++(touched.*info.index);
        ++(touched.*info.count);
        EXPECT_TRUE(events.insert(info.refreshEvent).second);
        EXPECT_TRUE(eventNames.insert(info.refreshEventName).second);
        EXPECT_TRUE(publisherEvents.insert(info.publisherEvent).second);
        EXPECT_TRUE(limits.insert(info.rewardedLimit).second);
        EXPECT_TRUE(impressions.insert(info.impression).second);
        EXPECT_TRUE(ranks.insert(info.botRank).second) << "the bot's order of kinds is total";
        ASSERT_NE(info.refreshEvent, nullptr);
        ASSERT_NE(info.rewardedLimit, nullptr);
        ASSERT_NE(info.length, nullptr);
        ASSERT_NE(info.factor, nullptr);
    }
    EXPECT_EQ(touched, (HoleStats{0.0f, 1, 1, 1, 1, 1, 1})) << "each saved member belongs to one row";
}

TEST(UpgradeKind, EachRowReadsTheTuningLadderItNames) {
    Setting setting;
    setting.radiusUpgradeCosts = {10, 20};
    setting.speedUpgrades.resize(3);
    setting.capacityUpgrades.resize(4);
    for (std::size_t row = 0; row < 3; ++row) {
        setting.speedUpgrades[row].cost = 100 + static_cast<int32_t>(row);
    }
    for (std::size_t row = 0; row < 4; ++row) {
        setting.capacityUpgrades[row].cost = 200 + static_cast<int32_t>(row);
    }
    // The ladder's length and its last entry's price, by the tuning's name for it.
    const std::map<std::string_view, std::pair<std::size_t, int32_t>> expected = {
        {"radiusUpgradeCosts", {2, 20}}, {"speedUpgrades", {3, 102}}, {"capacityUpgrades", {4, 203}}};
    std::set<std::string_view> seen;
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        SCOPED_TRACE(std::string(info.name));
        const auto it = expected.find(info.tuningTable);
        ASSERT_NE(it, expected.end()) << info.tuningTable << " is no ladder of the tuning";
        seen.insert(info.tuningTable);
        const std::size_t length = info.length(setting);
        EXPECT_EQ(length, it->second.first);
        EXPECT_EQ(info.factor(setting, length - 1), it->second.second);
    }
    EXPECT_EQ(seen.size(), expected.size());
}

} // namespace
