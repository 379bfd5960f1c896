/*
 * Answers the shop's questions from a per-kind info table: InfoOf supplies the functions that read
 * the price table and the member pointers to the rung and the count, so no method here branches on
 * the kind. The upper methods take stats, settings, level and money as arguments; Cost builds on
 * Row, while CanPay, RewardedAllowed and Step all ask IsMax first. The Current ones pass in the
 * live stats, the installed settings and the saved money, and so follow the same rules.
 */
#include "gameplay/UpgradeLadder.h"

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "gameplay/LevelStock.h"

#include <algorithm>

std::size_t UpgradeLadder::Length(UpgradeKind kind, const Setting& setting) {
    return InfoOf(kind).length(setting);
}

int32_t UpgradeLadder::Factor(UpgradeKind kind, const Setting& setting, int64_t row) {
    const std::size_t length = Length(kind, setting);
    // Must come before the clamp: with length 0 the upper bound would be -1, below the lower bound
    // 0, which std::clamp does not allow.
    if (length == 0) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(std::clamp<int64_t>(row, 0, static_cast<int64_t>(length) - 1));
    return InfoOf(kind).factor(setting, at);
}

int32_t& UpgradeLadder::Index(UpgradeKind kind, HoleStats& stats) {
    return stats.*InfoOf(kind).index;
}
int32_t UpgradeLadder::Index(UpgradeKind kind, const HoleStats& stats) {
    return stats.*InfoOf(kind).index;
}
int32_t& UpgradeLadder::Count(UpgradeKind kind, HoleStats& stats) {
    return stats.*InfoOf(kind).count;
}
int32_t UpgradeLadder::Count(UpgradeKind kind, const HoleStats& stats) {
    return stats.*InfoOf(kind).count;
}

std::size_t UpgradeLadder::Row(int32_t index, int32_t currentLevel, std::size_t length) {
    if (length == 0) {
        return 0;
    }
    // Widened to 64 bits before adding, so the largest int32_t index cannot overflow. With 5 rows,
    // rung 0 in level 1 gives row 1, rung 1 in level 3 also gives row 1, and rung 4 in level 1
    // gives 5, clamped to 4.
    const int64_t row = currentLevel < 2 ? int64_t{index} + 1 : int64_t{index};
    return static_cast<std::size_t>(std::clamp<int64_t>(row, 0, static_cast<int64_t>(length) - 1));
}

bool UpgradeLadder::IsMax(UpgradeKind kind, const HoleStats& stats, const Setting& setting) {
    // With 5 rows, rung 3 is not yet the end (4 < 5) but rung 4 is (5 >= 5). An empty table counts
    // as ended from rung 0.
    return int64_t{Index(kind, stats)} + 1 >= static_cast<int64_t>(Length(kind, setting));
}

BigMoney UpgradeLadder::Cost(UpgradeKind kind, const HoleStats& stats, const Setting& setting,
                             int32_t currentLevel, const BigMoney& levelMinMoney) {
    const std::size_t row = Row(Index(kind, stats), currentLevel, Length(kind, setting));
    return static_cast<float>(Factor(kind, setting, static_cast<int64_t>(row))) * levelMinMoney;
}

int32_t UpgradeLadder::RewardedLimit(UpgradeKind kind) {
    // Read through a pointer at each call, so a changed limit counts from the next question on.
    return *InfoOf(kind).rewardedLimit;
}

bool UpgradeLadder::RewardedAllowed(UpgradeKind kind, const HoleStats& stats, const Setting& setting) {
    return !IsMax(kind, stats, setting) && Index(kind, stats) < RewardedLimit(kind);
}

bool UpgradeLadder::CanPay(UpgradeKind kind, const HoleStats& stats, const Setting& setting,
                           int32_t currentLevel, const BigMoney& levelMinMoney, const BigMoney& money) {
    // The maximum is tested first because an empty table yields factor 0, and its cost alone would
    // look payable.
    return !IsMax(kind, stats, setting) && money >= Cost(kind, stats, setting, currentLevel, levelMinMoney);
}

bool UpgradeLadder::Step(UpgradeKind kind, HoleStats& stats, const Setting& setting) {
    if (IsMax(kind, stats, setting)) {
        return false;
    }
    ++Index(kind, stats);
    ++Count(kind, stats);
    // Runs after both counters have moved, so the kind's own step sees the new rung. A kind may
    // have no such step.
    if (const auto step = InfoOf(kind).onStep) {
        step(stats, setting);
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
const HoleStats& LiveStats() {
    return Murn::DataManager::LiveStats();
}
const BigMoney& SavedMoney() {
    return Murn::DataManager::GameData->money;
}
} // namespace

BigMoney UpgradeLadder::CurrentLevelMinMoney() {
    const LevelStock* levels = LevelStock::Current();
    return levels ? levels->levelMinMoney : BigMoney(1, 0);
}

BigMoney UpgradeLadder::CurrentCost(UpgradeKind kind) {
    return Cost(kind, LiveStats(), *Setting::Instance, GameManager::CurrentLevel, CurrentLevelMinMoney());
}

bool UpgradeLadder::CurrentIsMax(UpgradeKind kind) {
    return IsMax(kind, LiveStats(), *Setting::Instance);
}

bool UpgradeLadder::CurrentCanPay(UpgradeKind kind) {
    return CanPay(kind, LiveStats(), *Setting::Instance, GameManager::CurrentLevel, CurrentLevelMinMoney(),
                  SavedMoney());
}

bool UpgradeLadder::CurrentAnyPayable() {
    return AnyPayable(LiveStats(), *Setting::Instance, GameManager::CurrentLevel, CurrentLevelMinMoney(),
                      SavedMoney());
}

bool UpgradeLadder::CurrentRewardedAllowed(UpgradeKind kind) {
    return RewardedAllowed(kind, LiveStats(), *Setting::Instance);
}
