#include "core/Data.h"

#include "core/EventManager.h"
#include "core/Setting.h"
#include "core/UpgradeKind.h"
#include "engine/JsonValue.h"
#include "engine/Log.h"
#include "engine/TextFile.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace Murn {

namespace {

using nlohmann::json;

// The shortest text that reads back to `value`. The float's own shortest form reads back
// exactly through a double for all finite floats but one (7.038531e-26), so the reading is
// checked and the double's shortest form, always exact, taken when it fails. JSON has no
// infinity or NaN: those are written as 0, which the reader replaces with the start radius.
std::string FloatText(float value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    char buffer[64];
    // to_chars writes no terminating zero, so the strings below are built from the buffer start
    // and the returned end pointer.
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    double readBack = 0.0;
    std::from_chars(buffer, shortest.ptr, readBack);
    if (static_cast<float>(readBack) == value) {
        return std::string(buffer, shortest.ptr);
    }
    const auto exact = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    return std::string(buffer, exact.ptr);
}

// Starts with a comma, so it can only follow another member of the same object. The raw fields are
// written without normalising: (50, 2) is stored as 50 and 2, not as 500 and 1.
void AppendMoney(std::string& out, const char* name, const BigMoney& money) {
    out += ",\"";
    out += name;
    out += "\":{\"significant\":";
    out += std::to_string(money.significant);
    out += ",\"power\":";
    out += std::to_string(money.power);
    out += '}';
}

// Far beyond any amount play can reach (each loop through the levels adds well under one power),
// and far enough below the 32-bit limit that sums and products of saved money cannot overflow.
constexpr int32_t MaxMoneyPower = 1'000'000;

// Thrown by RecordReader when a member has the wrong type and caught in ParseData, where it
// rejects the whole text. It does not derive from std::exception, so a handler for that type would
// miss it.
struct BadRecord {
    std::string problem;
};

// Reads the members of one stored object into a record, noting what had to be filled in.
class RecordReader {
public:
    // Keeps a reference to the caller's list, which must outlive the reader. Each field passed to
    // the methods below must already hold its fallback value, because a missing member leaves it
    // untouched.
    explicit RecordReader(std::vector<std::string>& repairs) : _repairs(repairs) {}

    // The object member `key` of `parent`, null when absent; anything but an object is fatal.
    const json* Object(const json& parent, const char* key, const std::string& path) {
        const auto found = parent.find(key);
        if (found == parent.end()) {
            _repairs.push_back("'" + path + "' was missing, took a new one");
            // The caller skips the members inside, so a missing object is noted once and not again
            // for each member.
            return nullptr;
        }
        if (!found->is_object()) {
            throw BadRecord{"'" + path + "' is " + eng::DescribeJson(*found) + ", not an object"};
        }
        // Points into the parsed document, so it is valid only while that document lives.
        return &*found;
    }

    void Int(const json& parent, const char* key, const std::string& path, int32_t& field) {
        const auto found = parent.find(key);
        if (found == parent.end()) {
            Missing(path, std::to_string(field));
            return;
        }
        const auto number = eng::JsonAsInt32(*found);
        if (!number) {
            throw BadRecord{"'" + path + "' is " + eng::DescribeJson(*found) +
                            ", not a whole number within 32 bits"};
        }
        field = *number;
    }

    void Float(const json& parent, const char* key, const std::string& path, float& field) {
        const auto found = parent.find(key);
        if (found == parent.end()) {
            Missing(path, FloatText(field));
            return;
        }
        const auto number = eng::JsonAsFloat(*found);
        if (!number) {
            throw BadRecord{"'" + path + "' is " + eng::DescribeJson(*found) +
                            ", not a number within float range"};
        }
        field = *number;
    }

    void Bool(const json& parent, const char* key, const std::string& path, bool& field) {
        const auto found = parent.find(key);
        if (found == parent.end()) {
            Missing(path, field ? "true" : "false");
            return;
        }
        // No conversion is attempted: 0, 1 or the text "true" in place of a boolean rejects the
        // record.
        if (!found->is_boolean()) {
            throw BadRecord{"'" + path + "' is " + eng::DescribeJson(*found) + ", not true or false"};
        }
        field = found->get<bool>();
    }

    // The member name doubles as the path, so problems read like 'money.power'. Either half may be
    // missing by itself and keeps its fallback, while the significand is taken at any 32-bit
    // value, negative ones included.
    void Money(const json& parent, const char* key, BigMoney& field) {
        const json* money = Object(parent, key, key);
        if (money == nullptr) {
            return;
        }
        const std::string path = std::string(key) + ".power";
        Int(*money, "significant", std::string(key) + ".significant", field.significant);
        Int(*money, "power", path, field.power);
        // Fractions of a unit (negative powers) are never written; whole units are kept. Money
        // arithmetic refuses powers that would leave 32 bits, so an absurd power is capped.
        if (field.power < 0) {
            // Both halves must be read by now, since the conversion needs them together: (1234,
            // -2) is 12.34 and becomes (12, 0). The note is built before the field is overwritten
            // so that it can quote the old power.
            const BigMoney whole = field.Normalized();
            _repairs.push_back("'" + path + "' " + std::to_string(field.power) + " was out of range, took (" +
                               std::to_string(whole.significant) + ", " + std::to_string(whole.power) + ")");
            field = whole;
        } else if (field.power > MaxMoneyPower) {
            // Only the power changes here and the significand stays: (500, 2000000) becomes (500,
            // 1000000).
            Clamp(path, field.power, 0, MaxMoneyPower);
        }
    }

    // Pulls `field` into [lowest, highest] (no upper bound when highest < lowest).
    void Clamp(const std::string& path, int32_t& field, int32_t lowest, int32_t highest) {
        // With bounds 0 and 7, an index of 9 becomes 7 and -2 becomes 0. With bounds 1 and -1, a
        // level of 0 becomes 1 and a level of 500 stays, as the upper test is skipped.
        int32_t wanted = field < lowest ? lowest : field;
        if (highest >= lowest && wanted > highest) {
            wanted = highest;
        }
        if (wanted != field) {
            _repairs.push_back("'" + path + "' " + std::to_string(field) + " was out of range, took " +
                               std::to_string(wanted));
            field = wanted;
        }
    }

    void Note(std::string repair) { _repairs.push_back(std::move(repair)); }

private:
    void Missing(const std::string& path, const std::string& value) {
        _repairs.push_back("'" + path + "' was missing, took " + value);
    }

    std::vector<std::string>& _repairs;
};

int32_t LastRung(std::size_t ladderLength) {
    return static_cast<int32_t>(ladderLength) - 1;
}

// Whether `a` becomes `b` by changing, dropping or adding one byte.
bool OneEditApart(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) {
        std::swap(a, b);
    }
    if (a == b || b.size() - a.size() > 1) {
        return false;
    }
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) {
        ++i;
    }
    return a.size() == b.size() ? a.substr(i + 1) == b.substr(i + 1) : a.substr(i) == b.substr(i + 1);
}

// A byte damaged in the key's own name leaves valid JSON with the record whole under another
// name; the last good copy catches that, but a store without one would start a new game in
// silence. The key one byte away from "Save" whose value is a record with a level is taken.
std::optional<std::pair<std::string, std::string>> RecordUnderDamagedKey(const eng::KeyValueStore& store,
                                                                         std::string_view saveKey) {
    for (const std::string& key : store.Keys()) {
        if (!OneEditApart(key, saveKey)) {
            continue;
        }
        std::string value = store.GetString(key);
        json document;
        if (eng::ParseOutsideJson(value, document).empty() && document.is_object() &&
            document.contains("level") && DataManager::IsReadableRecord(value)) {
            return std::make_pair(key, std::move(value));
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view ToString(DataLoadStatus status) {
    switch (status) {
    case DataLoadStatus::Fresh:
        return "fresh";
    case DataLoadStatus::Loaded:
        return "loaded";
    case DataLoadStatus::Recovered:
        return "recovered";
    }
    return "?";
}

// Also the base that ParseData fills in, so a default changed here or in Data changes what a
// missing member becomes in old saves.
Data NewRecord(float startRadius) {
    Data data;
    data.currentStats.radius = startRadius;
    return data;
}

std::string SerializeData(const Data& data) {
    const HoleStats& stats = data.currentStats;
    std::string out;
    out.reserve(320);
    out += "{\"level\":" + std::to_string(data.level);
    out += ",\"currentStats\":{\"radius\":" + FloatText(stats.radius);
    // The kinds' rows are in the order of HoleStats' members.
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        out += ",\"" + std::string(info.recordIndex) + "\":" + std::to_string(stats.*info.index);
        out += ",\"" + std::string(info.recordCount) + "\":" + std::to_string(stats.*info.count);
    }
    out += "},\"firstInterSeen\":";
    out += data.firstInterSeen ? "true" : "false";
    AppendMoney(out, "money", data.money);
    AppendMoney(out, "grinderMoney", data.grinderMoney);
    out += '}';
    return out;
}

DataParseResult ParseData(std::string_view text, const Setting& setting) {
    DataParseResult result;
    json document;
    // Outside text: every parser error (a number too large for a double, too deep a nesting)
    // makes the record unreadable, never an exception out of the load.
    if (std::string problem = eng::ParseOutsideJson(text, document); !problem.empty()) {
        result.problem = std::move(problem);
        return result;
    }
    if (!document.is_object()) {
        result.problem = "not a JSON object but " + eng::DescribeJson(document);
        return result;
    }

    Data data = NewRecord(setting.startRadius);
    RecordReader read(result.repairs);
    try {
        read.Int(document, "level", "level", data.level);
        if (const json* stats = read.Object(document, "currentStats", "currentStats")) {
            HoleStats& hole = data.currentStats;
            read.Float(*stats, "radius", "currentStats.radius", hole.radius);
            for (const UpgradeKindInfo& info : UpgradeKinds()) {
                const std::string index(info.recordIndex);
                const std::string count(info.recordCount);
                read.Int(*stats, index.c_str(), "currentStats." + index, hole.*info.index);
                read.Int(*stats, count.c_str(), "currentStats." + count, hole.*info.count);
            }
        }
        read.Bool(document, "firstInterSeen", "firstInterSeen", data.firstInterSeen);
        read.Money(document, "money", data.money);
        read.Money(document, "grinderMoney", data.grinderMoney);
    } catch (BadRecord& bad) {
        result.problem = std::move(bad.problem);
        result.repairs.clear();
        return result;
    }

    // Values the game could never have written: pull them back so no ladder is read out of
    // bounds and the hole always has a size.
    HoleStats& hole = data.currentStats;
    read.Clamp("level", data.level, 1, MaxLevel);
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        read.Clamp("currentStats." + std::string(info.recordIndex), hole.*info.index, 0,
                   LastRung(info.length(setting)));
    }
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        read.Clamp("currentStats." + std::string(info.recordCount), hole.*info.count, 0, MaxUpgradeCount);
    }
    if (!(hole.radius > 0.0f)) {
        read.Note("'currentStats.radius' " + FloatText(hole.radius) +
                  " was not positive, took the start radius " + FloatText(setting.startRadius));
        hole.radius = setting.startRadius;
    }
    result.data = std::move(data);
    return result;
}

DataLoadReport DataManager::Load() {
    assert(Setting::Instance && "install Setting::Instance before loading the saved record");
    assert(_store && "give DataManager its store (SetStore) before loading the saved record");
    const Setting& setting = *Setting::Instance;
    std::string text = _store->GetString(SaveKey);

    DataLoadReport report;
    if (text.empty()) {
        if (auto found = RecordUnderDamagedKey(*_store, SaveKey)) {
            eng::Log::Warning("saved record found under the damaged key \"" + found->first + "\" of '" +
                              _store->File().string() +
                              "'; took it, the next save writes it under \"Save\" again");
            text = std::move(found->second);
        }
    }
    if (text.empty()) {
        GameData = std::make_unique<Data>(NewRecord(setting.startRadius));
        report.status = DataLoadStatus::Fresh;
    } else if (DataParseResult parsed = ParseData(text, setting); parsed.data) {
        // The game writes every member in range, so a record that needs repairs was damaged in
        // place (a member's name hit by a flipped byte reads as missing: level 1). The last good
        // copy's record is taken instead when it needs none.
        if (!parsed.repairs.empty()) {
            if (const std::optional<std::string> copy = _store->LastGoodValue(SaveKey);
                copy && *copy != text) {
                if (DataParseResult whole = ParseData(*copy, setting); whole.data && whole.repairs.empty()) {
                    eng::Log::Warning("saved record under \"Save\" was damaged (" + parsed.repairs.front() +
                                      "); took the whole record of the last good copy '" +
                                      _store->LastGoodFile().string() + "'");
                    parsed = std::move(whole);
                }
            }
        }
        GameData = std::make_unique<Data>(std::move(*parsed.data));
        report.status = DataLoadStatus::Loaded;
        report.repairs = std::move(parsed.repairs);
        if (!report.repairs.empty()) {
            std::string line = "saved record under \"Save\" was incomplete or out of range: ";
            for (std::size_t i = 0; i < report.repairs.size(); ++i) {
                line += (i == 0 ? "" : "; ") + report.repairs[i];
            }
            eng::Log::Warning(line);
        }
    } else {
        GameData = std::make_unique<Data>(NewRecord(setting.startRadius));
        report.status = DataLoadStatus::Recovered;
        report.problem = std::move(parsed.problem);
        const std::filesystem::path backup = eng::DatedBackupPath(_store->File(), "Save-corrupt", ".txt");
        if (const eng::StoreResult written = eng::WriteNewFile(backup, text); written) {
            report.backup = backup;
            eng::Log::Warning("saved record under \"Save\" is unreadable (" + report.problem +
                              "); kept it as '" + backup.string() + "' and started a new game");
        } else {
            eng::Log::Warning("saved record under \"Save\" is unreadable (" + report.problem +
                              ") and could not be kept aside (" + written.error + "); started a new game");
        }
    }
    _live = GameData->currentStats;
    _lastLoad = report;
    return report;
}

void DataManager::Install(Data record) {
    GameData = std::make_unique<Data>(std::move(record));
    _live = GameData->currentStats;
}

eng::StoreResult DataManager::Save() {
    assert(GameData && _store && "Save needs a loaded record and a store");
    GameData->currentStats = _live;
    _store->SetString(SaveKey, SerializeData(*GameData));
    return _store->Save();
}

void DataManager::SaveSoon() {
    assert(GameData && _store && "SaveSoon needs a loaded record and a store");
    GameData->currentStats = _live;
    _store->SetString(SaveKey, SerializeData(*GameData));
    _store->SaveSoon();
}

void DataManager::LevelUp() {
    GameData->level = NextLevel(GameData->level);
    Save();
}

bool DataManager::IsReadableRecord(const std::string& text) {
    // Whether a record can be read does not depend on the tuning: only repairs do.
    static const Setting anySetting;
    return ParseData(text, anySetting).data.has_value();
}

eng::KeyValueStore::ValueCheck DataManager::StoreValueCheck() {
    return [](const std::string& key, const std::string& value) {
        return key != SaveKey || IsReadableRecord(value);
    };
}

// The balance changes before the event, so handlers that read GameData see the new amount. The
// event fires even when the sum stays the same: (500, 3) plus (1, 0) is still (500, 3), the
// smaller amount being three powers down.
void DataManager::EarnMoney(BigMoney amount) {
    GameData->money = GameData->money + amount;
    EventManager::OnMoneyUpdate();
}

// Taking (250, 0) from (100, 0) leaves (-150, 0), and such a negative balance is saved and read
// back as it is.
void DataManager::LoseMoney(BigMoney amount) {
    GameData->money = GameData->money - amount;
    EventManager::OnMoneyUpdate();
}

void DataManager::InterSeen() {
    // Repeated calls end here and cost no disk write.
    if (GameData->firstInterSeen) {
        return;
    }
    GameData->firstInterSeen = true;
    Save();
}

void DataManager::Reset() {
    GameData.reset();
    _live = {};
    _store = nullptr;
    _lastLoad = {};
}

} // namespace Murn
