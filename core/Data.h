#pragma once
// The player's progress: one record (level, the hole's upgrade state, money, whether the first
// interstitial advert was seen) that lives in memory as Murn::DataManager::GameData for the
// whole run and is written whole, as compact JSON under the key "Save", into the key-value
// store at each save moment (upgrade, level success, first interstitial, going to background).
//
// A stored record is never trusted to be whole. Text that is not a record is kept in a dated
// file beside the store and the game starts fresh; missing members take the new-record values
// and out-of-range values are pulled back into range, so no save file can crash the game or
// leave the hole without a size.
#include "core/BigMoney.h"
#include "engine/KeyValueStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Setting;

// The hole's upgrade state. Default-constructed, every field is zero; a new game takes its
// radius from Setting::startRadius.
struct HoleStats {
    float radius = 0.0f;
    int32_t radiusIndex = 0;
    int32_t radiusUpgradeCount = 0; // radius upgrades ever bought or won; never reset
    int32_t speedIndex = 0;
    int32_t speedUpgradeCount = 0;
    int32_t capacityIndex = 0;
    int32_t capacityUpgradeCount = 0;

    friend bool operator==(const HoleStats&, const HoleStats&) = default;
};

namespace Murn {

// The highest level a record holds: a stored level above it is pulled back to it, and a won
// level there is played again. Far beyond play (a level takes minutes), far enough below the
// 32-bit limit that no level arithmetic can overflow.
inline constexpr int32_t MaxLevel = 1'000'000;

// The most purchases of one kind a record counts over a career: the rungs are climbed again in
// every level, so a real count stays far below this; a stored count above it is pulled back to
// it and a purchase there is not counted, so neither the count nor the shop's "Level N" label
// can overflow.
inline constexpr int32_t MaxUpgradeCount = 1'000'000'000;

// The level after `level`, never past MaxLevel.
[[nodiscard]] constexpr int32_t NextLevel(int32_t level) {
    return level < MaxLevel ? level + 1 : MaxLevel;
}

class Data {
public:
    int32_t level = 1; // 1-based, not wrapped by the number of level scenes
    HoleStats currentStats;
    bool firstInterSeen = false;
    BigMoney money;
    BigMoney grinderMoney; // zeroed at each level success; kept only because it is stored
};

enum class DataLoadStatus {
    Fresh,     // nothing stored: a new game
    Loaded,    // the stored record was read (see DataLoadReport::repairs)
    Recovered, // the stored text was unreadable: it was kept aside and a new game started
};

// "fresh", "loaded" or "recovered", for the app's start-up line.
[[nodiscard]] std::string_view ToString(DataLoadStatus status);

struct DataLoadReport {
    DataLoadStatus status = DataLoadStatus::Fresh;
    std::filesystem::path
        backup;          // Recovered: the file holding the unreadable text (empty if it could not be written)
    std::string problem; // Recovered: why the text was unreadable
    std::vector<std::string>
        repairs; // Loaded: members that were missing or out of range, and what they became
};

// A record parsed from stored text: `data` when the text is a record, else `problem` says why not.
struct DataParseResult {
    std::optional<Data> data;
    std::string problem;
    std::vector<std::string> repairs;
};

// The new-game record: level 1, nothing bought, no money, radius `startRadius`.
[[nodiscard]] Data NewRecord(float startRadius);

// The stored text: compact JSON with the members in declaration order and nesting; the radius is
// written in the shortest form that reads back to the same float.
[[nodiscard]] std::string SerializeData(const Data& data);

// Reads stored text. Unknown members are ignored; a member of the wrong type (null, a fraction or
// a number beyond 32 bits for an integer, a number beyond float range) rejects the whole text.
// Missing members take NewRecord(setting.startRadius)'s values; a level below 1 or above
// MaxLevel, a negative index
// or counter, an index past the end of its ladder, a radius that is not positive and a money
// power below 0 or above a million are pulled back to the nearest valid value (the start radius
// for the radius, whole units for money). Each fill and pull is listed in `repairs`.
[[nodiscard]] DataParseResult ParseData(std::string_view text, const Setting& setting);

// Static holder of the record and of the store it is saved in.
class DataManager {
public:
    DataManager() = delete;

    static constexpr const char* SaveKey = "Save";

    // The record in memory; null until Load, never null after it.
    static inline std::unique_ptr<Data> GameData;

    // The hole's state in play, apart from the record: purchases, the boosters, the level's end
    // and the trip to the next level change it (the trip tweens its radius every step); each
    // save moment (Save, SaveSoon) writes it into the record. Load reads it from the record.
    [[nodiscard]] static HoleStats& LiveStats() { return _live; }

    // The store that Load reads and Save writes; the app owns it and loads it first.
    static void SetStore(eng::KeyValueStore* store) { _store = store; }
    [[nodiscard]] static eng::KeyValueStore* Store() { return _store; }

    // Reads the record under "Save", or makes a new one when there is none. Writes nothing to
    // the store; unreadable text is copied to "<store file>.Save-corrupt-YYYYMMDD-HHMMSS.txt"
    // beside it and logged. Needs Setting::Instance and a store.
    static DataLoadReport Load();
    // Puts `record` in memory as if Load had read it (the live hole state too), without a
    // store: for a run that saves nothing.
    static void Install(Data record);
    // The report of the last Load.
    [[nodiscard]] static const DataLoadReport& LastLoadReport() { return _lastLoad; }

    // Writes the live hole state into the record, stores the record under "Save" and writes the
    // store to disk at once. A failed write is
    // logged by the store and returned; the record in memory stays as it is.
    static eng::StoreResult Save();
    // Stores the record under "Save" and has the store write it in the background: for saves
    // in the middle of play (a purchase), which must not hold the frame for the disk. Save and
    // the store's Flush wait for it.
    static void SaveSoon();

    static void LevelUp(); // NextLevel(level), then Save
    // Whether stored text under "Save" reads as a record (repairs allowed).
    [[nodiscard]] static bool IsReadableRecord(const std::string& text);
    // For the store's SetValueCheck: a value under "Save" must read as a record.
    [[nodiscard]] static eng::KeyValueStore::ValueCheck StoreValueCheck();
    // money + amount, then the money event. Does not save.
    static void EarnMoney(BigMoney amount);
    // money - amount, then the money event. Does not save and does not check that money suffices.
    static void LoseMoney(BigMoney amount);
    // Marks the first interstitial as seen and saves, the first time only.
    static void InterSeen();

    // Forgets the record, the live hole state, the store and the last report: the state before
    // start-up.
    static void Reset();

private:
    static inline eng::KeyValueStore* _store = nullptr;
    static inline DataLoadReport _lastLoad;
    static inline HoleStats _live;
};

} // namespace Murn
