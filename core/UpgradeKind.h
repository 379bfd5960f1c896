#pragma once
// The upgrade kinds the shop sells, one row each. Everything that differs between the kinds is
// in its row: the price ladder in the tuning, the saved rung and count and their names in the
// stored record, the remote limit of advert-won rungs, the advert that wins a rung, what a rung
// does to the hole beyond its index, the refresh event the hole listens to, the shop's content
// names and the analytics names. The ladder, the shop, the hole's arrow, the record's reading
// and writing, the level's end, analytics, the event lines and the bot walk this table; a new
// kind is a row here, its fields in the record and the tuning, and its content.
#include "core/RewardImpressionType.h"
#include "engine/Event.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class Setting;
struct HoleStats;

enum class UpgradeKind { Speed, Radius, Capacity };

struct UpgradeKindInfo {
    UpgradeKind kind;
    std::string_view name;          // "Speed": log lines, event lines, the shop button's object name
    std::string_view contentPrefix; // "speed": the shop's fields "speedButton", "speedButtonMoneyText", ...
    std::string_view tuningTable;   // the tuning's price ladder: "speedUpgrades"
    // Entries of the price ladder, and the price multiplier of one entry (row < length).
    std::size_t (*length)(const Setting&);
    int32_t (*factor)(const Setting&, std::size_t row);
    // The rung within the current level and the number of rungs ever bought, in the record,
    // and their members' names in the stored record's "currentStats".
    int32_t HoleStats::*index;
    int32_t HoleStats::*count;
    std::string_view recordIndex; // "speedIndex"
    std::string_view recordCount; // "speedUpgradeCount"
    // Rungs below which an unaffordable rung may be won with an advert (a remote value).
    const int32_t* rewardedLimit;
    RewardImpressionType impression;
    // What a rung does to the record besides index and count; null: nothing.
    void (*onStep)(HoleStats&, const Setting&);
    // The kind's "the hole's stats changed, read them again" event (EventManager), which the
    // hole and its followers listen to; raised for a purchase and for every other refresh.
    eng::Event<>* refreshEvent;
    std::string_view refreshEventName; // its event line: "HoleSpeedUpgradeEvent"
    // Analytics: the publisher event, the log line's prefix, the engine event and its parameter.
    std::string_view publisherEvent; // "SpeedUpgradeEvent"
    std::string_view logPrefix;      // "SpeedUpgrade"
    std::string_view engineEvent;    // "Speed_UpgradeEvent"
    std::string_view engineParam;    // "SpeedUpgrade"
    // The autoplay bot spends its money on the lowest rank first.
    int32_t botRank;
};

inline constexpr std::size_t kUpgradeKindCount = 3;

// Every kind, in the order the shop refreshes its buttons (radius, speed, capacity).
[[nodiscard]] const std::array<UpgradeKindInfo, kUpgradeKindCount>& UpgradeKinds();
// The row of `kind`.
[[nodiscard]] const UpgradeKindInfo& InfoOf(UpgradeKind kind);

// "Speed", "Radius" or "Capacity".
[[nodiscard]] std::string_view ToString(UpgradeKind kind);

// How a rung was paid for.
enum class PurchaseSource { Money, Advert };

// "money" or "advert".
[[nodiscard]] std::string_view ToString(PurchaseSource source);
