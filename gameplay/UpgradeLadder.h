#pragma once
// The rules of the upgrade ladders (one per kind of core/UpgradeKind.h) as the shop charges them:
// which price row the next rung costs, when a ladder has ended, how far a rewarded advert may
// take it, and whether the player's money pays for a rung now. The shop's buttons and the
// hole's arrow to the upgrade area both ask here, so the arrow shows exactly when a tap on a
// button would pay with money.
//
// Level 1 of a new game starts every ladder at rung 0 and charges the row after it; every later
// level starts at rung 1 (set when the level before was won) and charges the rung's own row, so
// the first purchase of each kind in any level costs row 1. A ladder ends when the rung after
// the current one would be past the table. Rows and rungs are clamped into their table, so no
// saved index, level number or late advert reward can read or step past its end.
#include "core/BigMoney.h"
#include "core/UpgradeKind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class Setting;
struct HoleStats;

class UpgradeLadder {
public:
    UpgradeLadder() = delete;

    // Every kind, in the order of the table (the order the shop refreshes its buttons). A
    // purchase is announced by EventManager::UpgradePurchasedEvent.
    static inline const std::array<UpgradeKind, kUpgradeKindCount> kAll = [] {
        std::array<UpgradeKind, kUpgradeKindCount> kinds{};
        for (std::size_t i = 0; i < kUpgradeKindCount; ++i) {
            kinds[i] = UpgradeKinds()[i].kind;
        }
        return kinds;
    }();

    // Entries of the kind's table: radiusUpgradeCosts, speedUpgrades or capacityUpgrades.
    [[nodiscard]] static std::size_t Length(UpgradeKind kind, const Setting& setting);
    // The kind's price multiplier at `row`, clamped to the table; 0 for an empty table.
    [[nodiscard]] static int32_t Factor(UpgradeKind kind, const Setting& setting, int64_t row);

    // The kind's rung within the current level, and the number of its upgrades ever bought.
    [[nodiscard]] static int32_t& Index(UpgradeKind kind, HoleStats& stats);
    [[nodiscard]] static int32_t Index(UpgradeKind kind, const HoleStats& stats);
    [[nodiscard]] static int32_t& Count(UpgradeKind kind, HoleStats& stats);
    [[nodiscard]] static int32_t Count(UpgradeKind kind, const HoleStats& stats);

    // The price row of the next rung: index + 1 in level 1 (and below), index from level 2 on,
    // clamped to [0, length - 1].
    [[nodiscard]] static std::size_t Row(int32_t index, int32_t currentLevel, std::size_t length);
    // index + 1 >= length: no further rung.
    [[nodiscard]] static bool IsMax(UpgradeKind kind, const HoleStats& stats, const Setting& setting);
    // Factor of the next rung's row times `levelMinMoney`, a new value.
    [[nodiscard]] static BigMoney Cost(UpgradeKind kind, const HoleStats& stats, const Setting& setting,
                                       int32_t currentLevel, const BigMoney& levelMinMoney);
    // The remote limit of advert-won rungs of the kind (RemoteManager, compared with the index).
    [[nodiscard]] static int32_t RewardedLimit(UpgradeKind kind);
    // Not at the maximum and the index below the remote limit.
    [[nodiscard]] static bool RewardedAllowed(UpgradeKind kind, const HoleStats& stats,
                                              const Setting& setting);
    // Not at the maximum and `money` >= the cost: a tap on the button pays with money.
    [[nodiscard]] static bool CanPay(UpgradeKind kind, const HoleStats& stats, const Setting& setting,
                                     int32_t currentLevel, const BigMoney& levelMinMoney,
                                     const BigMoney& money);
    // Climbs one rung: index + 1, count + 1 and the kind's own step (the radius grows by
    // radiusMultiplier).
    // At the maximum nothing changes and the result is false.
    static bool Step(UpgradeKind kind, HoleStats& stats, const Setting& setting);
    // CanPay for any kind.
    [[nodiscard]] static bool AnyPayable(const HoleStats& stats, const Setting& setting, int32_t currentLevel,
                                         const BigMoney& levelMinMoney, const BigMoney& money);

    // The same questions about the game as it runs: Setting::Instance, the saved record,
    // GameManager::CurrentLevel and the loaded level's minimum money (one unit while no level
    // manager exists). Setting::Instance and the record must be installed.
    [[nodiscard]] static BigMoney CurrentCost(UpgradeKind kind);
    [[nodiscard]] static bool CurrentIsMax(UpgradeKind kind);
    [[nodiscard]] static bool CurrentCanPay(UpgradeKind kind);
    [[nodiscard]] static bool CurrentAnyPayable();
    [[nodiscard]] static bool CurrentRewardedAllowed(UpgradeKind kind);
    [[nodiscard]] static BigMoney CurrentLevelMinMoney();
};
