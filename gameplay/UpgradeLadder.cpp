/*
 * Works out prices, limits and steps of the upgrade ladders from three inputs: the setting's
 * tables, a record of rungs and the player's level. The functions that take these as arguments
 * hold the rules, with Cost going through Row and Factor, and CanPay and Step both asking IsMax
 * first. The Current functions feed the same rules from the running game's globals and change
 * nothing. Step is the one function here that writes to a record.
 */
#include "gameplay/UpgradeLadder.h"

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "levels/LevelManager.h"

#include <algorithm>

std::string_view ToString(UpgradeKind kind) {
    switch (kind) {
    case UpgradeKind::Speed:
        return "Speed";
    case UpgradeKind::Radius:
        return "Radius";
    case UpgradeKind::Capacity:
        return "Capacity";
    }
    return "?";
}

std::size_t UpgradeLadder::Length(UpgradeKind kind, const Setting& setting) {
    switch (kind) {
    case UpgradeKind::Speed:
        return setting.speedUpgrades.size();
    case UpgradeKind::Radius:
        return setting.radiusUpgradeCosts.size();
    case UpgradeKind::Capacity:
        return setting.capacityUpgrades.size();
    }
    return 0;
}

int32_t UpgradeLadder::Factor(UpgradeKind kind, const Setting& setting, int64_t row) {
    const std::size_t length = Length(kind, setting);
    // Must come before the clamp: with no entries the upper bound would be -1, below the lower
    // bound 0, and std::clamp is undefined for that.
    if (length == 0) {
        return 0;
    }
    // With five entries, row 7 reads entry 4 and row -1 reads entry 0.
    const auto at = static_cast<std::size_t>(std::clamp<int64_t>(row, 0, static_cast<int64_t>(length) - 1));
    switch (kind) {
    case UpgradeKind::Speed:
        return setting.speedUpgrades[at].cost;
    case UpgradeKind::Radius:
        return setting.radiusUpgradeCosts[at];
    case UpgradeKind::Capacity:
        return setting.capacityUpgrades[at].cost;
    }
    return 0;
}

namespace {

// The kind's index or count field, for a const or a mutable record alike.
template <class Stats> auto& IndexField(UpgradeKind kind, Stats& stats) {
    switch (kind) {
    case UpgradeKind::Speed:
        return stats.speedIndex;
    case UpgradeKind::Radius:
        return stats.radiusIndex;
    // Leaves the switch so that the return below serves both capacity and a value outside the
    // enum; a reference has to be bound to some field on every path.
    case UpgradeKind::Capacity:
        break;
    }
    return stats.capacityIndex;
}

// Constness follows from Stats: a mutable record gives a reference that Step can increment, a
// const one gives a read-only reference.
template <class Stats> auto& CountField(UpgradeKind kind, Stats& stats) {
    switch (kind) {
    case UpgradeKind::Speed:
        return stats.speedUpgradeCount;
    case UpgradeKind::Radius:
        return stats.radiusUpgradeCount;
    case UpgradeKind::Capacity:
        break;
    }
    return stats.capacityUpgradeCount;
}

} // namespace

int32_t& UpgradeLadder::Index(UpgradeKind kind, HoleStats& stats) {
    return IndexField(kind, stats);
}
int32_t UpgradeLadder::Index(UpgradeKind kind, const HoleStats& stats) {
    return IndexField(kind, stats);
}
int32_t& UpgradeLadder::Count(UpgradeKind kind, HoleStats& stats) {
    return CountField(kind, stats);
}
int32_t UpgradeLadder::Count(UpgradeKind kind, const HoleStats& stats) {
    return CountField(kind, stats);
}

std::size_t UpgradeLadder::Row(int32_t index, int32_t currentLevel, std::size_t length) {
    if (length == 0) {
        return 0;
    }
    // Rung 0 in level 1 and rung 1 in level 2 both give row 1. Widening to 64 bits before adding
    // keeps the largest int32_t index from overflowing.
    const int64_t row = currentLevel < 2 ? int64_t{index} + 1 : int64_t{index};
    return static_cast<std::size_t>(std::clamp<int64_t>(row, 0, static_cast<int64_t>(length) - 1));
}

bool UpgradeLadder::IsMax(UpgradeKind kind, const HoleStats& stats, const Setting& setting) {
    // With five entries, rung 3 can still climb (4 < 5) and rung 4 is the end (5 >= 5). An empty
    // table counts as finished for any index from 0 up.
    return int64_t{Index(kind, stats)} + 1 >= static_cast<int64_t>(Length(kind, setting));
}

BigMoney UpgradeLadder::Cost(UpgradeKind kind, const HoleStats& stats, const Setting& setting,
                             int32_t currentLevel, const BigMoney& levelMinMoney) {
    // Still yields a price at the end of a ladder: in level 1, rung 4 of five entries asks for row
    // 5 and is clamped to row 4. A price alone therefore does not show that a rung is for sale.
    const std::size_t row = Row(Index(kind, stats), currentLevel, Length(kind, setting));
    return static_cast<float>(Factor(kind, setting, static_cast<int64_t>(row))) * levelMinMoney;
}

int32_t UpgradeLadder::RewardedLimit(UpgradeKind kind) {
    switch (kind) {
    case UpgradeKind::Speed:
        return RemoteManager::MaxSpeedLevelUpgradeWithRewarded;
    case UpgradeKind::Radius:
        return RemoteManager::MaxSizeLevelUpgradeWithRewarded;
    case UpgradeKind::Capacity:
        break;
    }
    return RemoteManager::MaxCapacityLevelUpgradeWithRewarded;
}

bool UpgradeLadder::RewardedAllowed(UpgradeKind kind, const HoleStats& stats, const Setting& setting) {
    // The limit is the highest rung an advert can reach: with a limit of 3, rungs 0 to 2 qualify,
    // and the step from 2 lands on 3.
    return !IsMax(kind, stats, setting) && Index(kind, stats) < RewardedLimit(kind);
}

bool UpgradeLadder::CanPay(UpgradeKind kind, const HoleStats& stats, const Setting& setting,
                           int32_t currentLevel, const BigMoney& levelMinMoney, const BigMoney& money) {
    // IsMax has to be asked as well, since Cost keeps returning the last row's price on a finished
    // ladder. Money equal to the cost is enough.
    return !IsMax(kind, stats, setting) && money >= Cost(kind, stats, setting, currentLevel, levelMinMoney);
}

bool UpgradeLadder::Step(UpgradeKind kind, HoleStats& stats, const Setting& setting) {
    // Tested before any write, so a refused step leaves index, count and radius as they were.
    if (IsMax(kind, stats, setting)) {
        return false;
    }
    ++Index(kind, stats);
    ++Count(kind, stats);
    if (kind == UpgradeKind::Radius) {
        // Compounds with each rung: a multiplier of 1.1 turns radius 1 into 1.1 and then 1.21. The
        // radius is stored rather than derived from the index, so changing the index elsewhere
        // does not adjust it.
        stats.radius *= setting.radiusMultiplier;
    }
    return true;
}

bool UpgradeLadder::AnyPayable(const HoleStats& stats, const Setting& setting, int32_t currentLevel,
                               const BigMoney& levelMinMoney, const BigMoney& money) {
    return std::any_of(std::begin(kAll), std::end(kAll), [&](UpgradeKind kind) {
        return CanPay(kind, stats, setting, currentLevel, levelMinMoney, money);
    });
}

namespace {
// Looks the record up on every call instead of keeping a reference, so a record that has been
// replaced is used at once.
const HoleStats& SavedStats() {
    return Murn::DataManager::GameData->currentStats;
}
const BigMoney& SavedMoney() {
    return Murn::DataManager::GameData->money;
}
} // namespace

BigMoney UpgradeLadder::CurrentLevelMinMoney() {
    const LevelManager* levels = LevelManager::Instance();
    // Returned by value because the fallback is a temporary; a reference to it would dangle.
    return levels ? levels->levelMinMoney : BigMoney(1, 0);
}

BigMoney UpgradeLadder::CurrentCost(UpgradeKind kind) {
    return Cost(kind, SavedStats(), *Setting::Instance, GameManager::CurrentLevel, CurrentLevelMinMoney());
}

bool UpgradeLadder::CurrentIsMax(UpgradeKind kind) {
    return IsMax(kind, SavedStats(), *Setting::Instance);
}

bool UpgradeLadder::CurrentCanPay(UpgradeKind kind) {
    return CanPay(kind, SavedStats(), *Setting::Instance, GameManager::CurrentLevel, CurrentLevelMinMoney(),
                  SavedMoney());
}

bool UpgradeLadder::CurrentAnyPayable() {
    return AnyPayable(SavedStats(), *Setting::Instance, GameManager::CurrentLevel, CurrentLevelMinMoney(),
                      SavedMoney());
}

bool UpgradeLadder::CurrentRewardedAllowed(UpgradeKind kind) {
    return RewardedAllowed(kind, SavedStats(), *Setting::Instance);
}
