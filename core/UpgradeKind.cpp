/*
 * Keeps a constant table with one row per upgrade kind and answers lookups into it. Callers either
 * walk the whole table or fetch one row, then work through its pointers: length and factor read
 * the Setting they are handed, while index and count pick a field of the HoleStats they are
 * applied to. Remote limits are held by address, so a limit is read when the pointer is followed,
 * not when the table is built. The factor functions index their ladder unchecked, so the row must
 * be below length for the same Setting.
 */
#include "core/UpgradeKind.h"

#include "core/BigMoney.h"
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"

#include <algorithm>

namespace {

// One row per kind; a row names every member, in the order of UpgradeKindInfo.
constexpr std::array<UpgradeKindInfo, kUpgradeKindCount> kKinds = {{
    {.kind = UpgradeKind::Radius,
     .name = "Radius",
     .contentPrefix = "radius",
     .tuningTable = "radiusUpgradeCosts",
     .length = [](const Setting& s) { return s.radiusUpgradeCosts.size(); },
     .factor = [](const Setting& s, std::size_t row) { return s.radiusUpgradeCosts[row]; },
     .index = &HoleStats::radiusIndex,
     .count = &HoleStats::radiusUpgradeCount,
     .recordIndex = "radiusIndex",
     .recordCount = "radiusUpgradeCount",
     .rewardedLimit = &RemoteManager::MaxSizeLevelUpgradeWithRewarded,
     .impression = RewardImpressionType::rw_upgradeSize,
     .onStep = [](HoleStats& stats, const Setting& s) { stats.radius *= s.radiusMultiplier; },
     .refreshEvent = &EventManager::HoleRadiusUpgradeEvent,
     .refreshEventName = "HoleRadiusUpgradeEvent",
     .publisherEvent = "RadiusUpgradeEvent",
     .logPrefix = "RadiusUpgrade",
     .engineEvent = "Radius_UpgradeEvent",
     .engineParam = "radiusUpgrade",
     .botRank = 0},
    {.kind = UpgradeKind::Speed,
     .name = "Speed",
     .contentPrefix = "speed",
     .tuningTable = "speedUpgrades",
     .length = [](const Setting& s) { return s.speedUpgrades.size(); },
     .factor = [](const Setting& s, std::size_t row) { return s.speedUpgrades[row].cost; },
     .index = &HoleStats::speedIndex,
     .count = &HoleStats::speedUpgradeCount,
     .recordIndex = "speedIndex",
     .recordCount = "speedUpgradeCount",
     .rewardedLimit = &RemoteManager::MaxSpeedLevelUpgradeWithRewarded,
     .impression = RewardImpressionType::rw_upgradeSpeed,
     .onStep = nullptr,
     .refreshEvent = &EventManager::HoleSpeedUpgradeEvent,
     .refreshEventName = "HoleSpeedUpgradeEvent",
     .publisherEvent = "SpeedUpgradeEvent",
     .logPrefix = "SpeedUpgrade",
     .engineEvent = "Speed_UpgradeEvent",
     .engineParam = "SpeedUpgrade",
     .botRank = 2},
    {.kind = UpgradeKind::Capacity,
     .name = "Capacity",
     .contentPrefix = "capacity",
     .tuningTable = "capacityUpgrades",
     .length = [](const Setting& s) { return s.capacityUpgrades.size(); },
     .factor = [](const Setting& s, std::size_t row) { return s.capacityUpgrades[row].cost; },
     .index = &HoleStats::capacityIndex,
     .count = &HoleStats::capacityUpgradeCount,
     .recordIndex = "capacityIndex",
     .recordCount = "capacityUpgradeCount",
     .rewardedLimit = &RemoteManager::MaxCapacityLevelUpgradeWithRewarded,
     .impression = RewardImpressionType::rw_upgradeCapacity,
     .onStep = nullptr,
     .refreshEvent = &EventManager::HoleCapacityUpgradeEvent,
     .refreshEventName = "HoleCapacityUpgradeEvent",
     .publisherEvent = "CapacityUpgradeEvent",
     .logPrefix = "CapacityUpgrade",
     .engineEvent = "Capacity_UpgradeEvent",
     .engineParam = "capacityUpgrade",
     .botRank = 1},
}};

} // namespace

// Hands out the table itself, not a copy; it has static storage, so references and pointers to its
// rows stay valid while the program runs.
const std::array<UpgradeKindInfo, kUpgradeKindCount>& UpgradeKinds() {
    return kKinds;
}

const UpgradeKindInfo& InfoOf(UpgradeKind kind) {
    // Rows are found by their kind field because table order differs from enum order: Speed has
    // the value 0, but row 0 is Radius, so indexing by the value would return the wrong row.
    const auto row = std::find_if(kKinds.begin(), kKinds.end(),
                                  [kind](const UpgradeKindInfo& info) { return info.kind == kind; });
    // Every enumerator has a row (the table's test walks them); a cast-in value falls back to the first.
    return row != kKinds.end() ? *row : kKinds.front();
}

std::string_view ToString(UpgradeKind kind) {
    // Searches here instead of going through InfoOf, whose fallback row would make a value outside
    // the enum read as "Radius"; this way it reads as "?".
    const auto row = std::find_if(kKinds.begin(), kKinds.end(),
                                  [kind](const UpgradeKindInfo& info) { return info.kind == kind; });
    return row != kKinds.end() ? row->name : std::string_view("?");
}

std::string_view ToString(PurchaseSource source) {
    // Anything other than Advert reads as "money", so a new source needs its own case here.
    return source == PurchaseSource::Advert ? "advert" : "money";
}
