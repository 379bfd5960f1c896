#include "core/UpgradeKind.h"

#include "core/BigMoney.h"
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"

#include <algorithm>

namespace {

constexpr std::array<UpgradeKindInfo, kUpgradeKindCount> kKinds = {{
    {UpgradeKind::Radius, "Radius", "radius", "radiusUpgradeCosts",
     [](const Setting& s) { return s.radiusUpgradeCosts.size(); },
     [](const Setting& s, std::size_t row) { return s.radiusUpgradeCosts[row]; }, &HoleStats::radiusIndex,
     &HoleStats::radiusUpgradeCount, &RemoteManager::MaxSizeLevelUpgradeWithRewarded,
     RewardImpressionType::rw_upgradeSize,
     [](HoleStats& stats, const Setting& s) { stats.radius *= s.radiusMultiplier; },
     &EventManager::OnHoleRadiusUpgrade, "RadiusUpgradeEvent", "RadiusUpgrade", "Radius_UpgradeEvent",
     "radiusUpgrade", 0},
    {UpgradeKind::Speed, "Speed", "speed", "speedUpgrades", [](const Setting& s) { return s.speedUpgrades.size(); },
     [](const Setting& s, std::size_t row) { return s.speedUpgrades[row].cost; }, &HoleStats::speedIndex,
     &HoleStats::speedUpgradeCount, &RemoteManager::MaxSpeedLevelUpgradeWithRewarded,
     RewardImpressionType::rw_upgradeSpeed, nullptr, &EventManager::OnHoleSpeedUpgrade, "SpeedUpgradeEvent",
     "SpeedUpgrade", "Speed_UpgradeEvent", "SpeedUpgrade", 2},
    {UpgradeKind::Capacity, "Capacity", "capacity", "capacityUpgrades",
     [](const Setting& s) { return s.capacityUpgrades.size(); },
     [](const Setting& s, std::size_t row) { return s.capacityUpgrades[row].cost; }, &HoleStats::capacityIndex,
     &HoleStats::capacityUpgradeCount, &RemoteManager::MaxCapacityLevelUpgradeWithRewarded,
     RewardImpressionType::rw_upgradeCapacity, nullptr, &EventManager::OnHoleCapacityUpgrade,
     "CapacityUpgradeEvent", "CapacityUpgrade", "Capacity_UpgradeEvent", "capacityUpgrade", 1},
}};

} // namespace

const std::array<UpgradeKindInfo, kUpgradeKindCount>& UpgradeKinds() {
    return kKinds;
}

const UpgradeKindInfo& InfoOf(UpgradeKind kind) {
    const auto row = std::find_if(kKinds.begin(), kKinds.end(), [kind](const UpgradeKindInfo& info) {
        return info.kind == kind;
    });
    // Every enumerator has a row (the table's test walks them); a cast-in value falls back to the first.
    return row != kKinds.end() ? *row : kKinds.front();
}

std::string_view ToString(UpgradeKind kind) {
    const auto row = std::find_if(kKinds.begin(), kKinds.end(), [kind](const UpgradeKindInfo& info) {
        return info.kind == kind;
    });
    return row != kKinds.end() ? row->name : std::string_view("?");
}

std::string_view ToString(PurchaseSource source) {
    return source == PurchaseSource::Advert ? "advert" : "money";
}
