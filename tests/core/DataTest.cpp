/*
 * Drives DataManager through loading, repairing and saving the game record, using a real store
 * file in a temporary folder. The fixture installs the tuning, opens the store and captures the
 * log; a test then either plants a text in the store or restarts from the file, and checks the
 * record, the load report and the log lines. The hole's live stats and the record are separate
 * copies that meet at a load and at a save. DataManager, Setting and EventManager are shared by
 * the whole process, so each test has to clean them up when it ends.
 */
#include "core/Data.h"

#include "core/EventManager.h"
#include "core/Setting.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Murn::Data;
using Murn::DataLoadReport;
using Murn::DataLoadStatus;
using Murn::DataManager;

using testsupport::IsDatedName;
using testsupport::ReadBytes;

// Members are compared one at a time so that a failure shows which one differs. The radius is
// compared exactly, without a tolerance, because a save must return the same float.
void ExpectSameRecord(const Data& actual, const Data& expected) {
    EXPECT_EQ(actual.currentStats.radius, expected.currentStats.radius);
    EXPECT_EQ(actual.level, expected.level);
    EXPECT_EQ(actual.currentStats, expected.currentStats);
    EXPECT_EQ(actual.firstInterSeen, expected.firstInterSeen);
    EXPECT_EQ(actual.money.significant, expected.money.significant);
    EXPECT_EQ(actual.money.power, expected.money.power);
    EXPECT_EQ(actual.grinderMoney.significant, expected.grinderMoney.significant);
    EXPECT_EQ(actual.grinderMoney.power, expected.grinderMoney.power);
}

// A game with a save folder of its own: settings installed, a store loaded from the folder and
// handed to DataManager, and the engine log captured.
class DataManagerTest : public ::testing::Test {
protected:
    // Exact in binary, and different from the radii the tests plant, so it marks a radius that
    // came from a new record or a repair.
    static constexpr float StartRadius = 1.5f;

    void SetUp() override {
        // The process id and a random number keep test processes that run at the same time out of
        // each other's folders.
        folder = fs::temp_directory_path() /
                 ("data-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        file = folder / "save.json";
        setting.startRadius = StartRadius;
        // Each ladder has four rungs, which makes 3 the highest valid index. The range tests below
        // depend on that number.
        setting.radiusUpgradeCosts = {1, 2, 3, 4};
        setting.speedUpgrades.resize(4);
        setting.capacityUpgrades.resize(4);
        // Must be in place before the first Load: the start radius of a new record and the index
        // limits come from these settings.
        Setting::Instance = &setting;
        eng::Log::SetSink([this](eng::LogLevel, const std::string& line) { logLines.push_back(line); });
        OpenStore();
    }

    void TearDown() override {
        // The shared state is cleared while the fixture's members still exist: DataManager and
        // Setting were given plain pointers to them, and the log sink captures the fixture itself.
        DataManager::Reset();
        Setting::Instance = nullptr;
        EventManager::ClearAll();
        eng::Log::SetSink(nullptr);
        fs::remove_all(folder);
    }

    void OpenStore() {
        store = std::make_unique<eng::KeyValueStore>(file);
        // The store reads its file before DataManager gets it, so a Load that follows sees what is
        // on disk. Replacing the store destroys the previous one, which is why the new pointer has
        // to be handed over before DataManager is used again.
        store->Load();
        DataManager::SetStore(store.get());
    }

    // A new run of the game on the same save folder.
    DataLoadReport Restart() {
        // The new store knows only what reached the file, so changes that were never saved are
        // lost here, as they would be when the game is closed.
        OpenStore();
        return DataManager::Load();
    }

    DataLoadReport LoadText(const std::string& text) {
        // Plants the text in the store's memory without writing the file, which lets tests check
        // that Load writes nothing either. The log is cleared so that the lines counted afterwards
        // belong to this Load.
        store->SetString(DataManager::SaveKey, text);
        logLines.clear();
        return DataManager::Load();
    }

    std::string StoredRecord() {
        // Reads through a second store, so the answer is what is on disk and not what the open
        // store has in memory.
        eng::KeyValueStore reader(file);
        reader.Load();
        return reader.GetString(DataManager::SaveKey);
    }

    Setting setting;
    fs::path folder;
    fs::path file;
    std::unique_ptr<eng::KeyValueStore> store;
    std::vector<std::string> logLines;
};

TEST_F(DataManagerTest, FirstStartIsANewGameAndWritesNothing) {
    EXPECT_EQ(DataManager::GameData, nullptr);
    const DataLoadReport report = DataManager::Load();
    EXPECT_EQ(report.status, DataLoadStatus::Fresh);
    EXPECT_EQ(DataManager::LastLoadReport().status, DataLoadStatus::Fresh);
    ASSERT_NE(DataManager::GameData, nullptr);
    ExpectSameRecord(*DataManager::GameData, Murn::NewRecord(StartRadius));
    EXPECT_EQ(DataManager::GameData->level, 1);
    EXPECT_EQ(DataManager::GameData->currentStats.radius, StartRadius);
    // A new game touches the disk only at its first save moment; starting and leaving creates no
    // file.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(DataManagerTest, SavedRecordComesBackFieldForFieldWithTheExactRadius) {
    // Radii whose text form is easy to get wrong; 7.038531e-26 is the one float whose shortest
    // text does not read back exactly through a double.
    const float radii[] = {1.1f,         0.1f, StartRadius * 1.25f * 1.25f * 1.25f, 7.038531e-26f, FLT_MAX,
                           FLT_TRUE_MIN, 3.0f};
    // The list also holds both ends of the positive float range and the start radius after three
    // growths of a quarter, 1.5 * 1.25 * 1.25 * 1.25 = 2.9296875.
    for (const float radius : radii) {
        SCOPED_TRACE(radius);
        DataManager::Load();
        Data& data = *DataManager::GameData;
        data.level = 7;
        // Set on the live stats and not on the record, because Save copies the live state over the
        // record's. The check after the save confirms that copy.
        DataManager::LiveStats() = HoleStats{radius, 2, 9, 3, 8, 1, 7};
        data.firstInterSeen = true;
        data.money = BigMoney(456, 12);
        data.grinderMoney = BigMoney(-50, 0);
        ASSERT_TRUE(DataManager::Save());
        const Data saved = data;
        ASSERT_EQ(saved.currentStats, (HoleStats{radius, 2, 9, 3, 8, 1, 7}));

        // Dropping the record first means that what is compared below can only have come from the
        // file.
        DataManager::GameData.reset();
        const DataLoadReport report = Restart();
        EXPECT_EQ(report.status, DataLoadStatus::Loaded);
        EXPECT_TRUE(report.repairs.empty());
        ExpectSameRecord(*DataManager::GameData, saved);
        // Without this the Load that opens the next round would start from this round's record
        // instead of a new one.
        store->DeleteKey(DataManager::SaveKey);
    }
}

// The hole's state in play is not the record: it changes every step of a trip or a booster,
// and the record (and the store) take it only at a save moment.
TEST_F(DataManagerTest, TheLiveHoleStateIsReadAtLoadAndWrittenOnlyAtASave) {
    // The lambda is called on the spot, only to build the record within the expression. The stats
    // are in declaration order: radius, then index and upgrade count for radius, speed and
    // capacity, so the speed index starts at 2 and the purchase below makes it 3.
    store->SetString(DataManager::SaveKey, Murn::SerializeData([] {
                         Data d = Murn::NewRecord(StartRadius);
                         d.currentStats = HoleStats{2.0f, 3, 4, 2, 5, 1, 6};
                         return d;
                     }()));
    DataManager::Load();
    EXPECT_EQ(DataManager::LiveStats(), (HoleStats{2.0f, 3, 4, 2, 5, 1, 6}))
        << "Load reads it from the record";

    DataManager::LiveStats().radius = 2.5f; // a step of a trip
    EXPECT_EQ(DataManager::GameData->currentStats.radius, 2.0f) << "the record is no live state";
    ASSERT_TRUE(DataManager::Save());
    EXPECT_EQ(DataManager::GameData->currentStats.radius, 2.5f);
    EXPECT_NE(StoredRecord().find("\"radius\":2.5"), std::string::npos);

    DataManager::LiveStats().speedIndex = 3; // a purchase: saved in the background
    DataManager::SaveSoon();
    // SaveSoon can return before the file is written; Flush completes the write, so reading the
    // file afterwards does not depend on timing.
    ASSERT_TRUE(store->Flush());
    EXPECT_NE(StoredRecord().find("\"speedIndex\":3"), std::string::npos);

    DataManager::Reset();
    EXPECT_EQ(DataManager::LiveStats(), HoleStats{}) << "a new run starts without the last one's hole";
}

TEST_F(DataManagerTest, StoredTextIsCompactJsonInDeclarationOrder) {
    DataManager::Load();
    Data& data = *DataManager::GameData;
    data.level = 3;
    // The values differ enough to show a swapped member: radius 1.25, radius index 2 and count 4,
    // speed index 1 and count 2, capacity index 3 and count 5.
    DataManager::LiveStats() = HoleStats{1.25f, 2, 4, 1, 2, 3, 5};
    data.firstInterSeen = true;
    data.money = BigMoney(123, 4);
    ASSERT_TRUE(DataManager::Save());
    // Fixes the stored format to the letter. Renaming a member would make saves already on disk
    // read as if that member were missing, so a change that breaks this needs a thought for them.
    EXPECT_EQ(
        StoredRecord(),
        R"({"level":3,"currentStats":{"radius":1.25,"radiusIndex":2,"radiusUpgradeCount":4,"speedIndex":1,)"
        R"("speedUpgradeCount":2,"capacityIndex":3,"capacityUpgradeCount":5},"firstInterSeen":true,)"
        R"("money":{"significant":123,"power":4},"grinderMoney":{"significant":0,"power":0}})");
}

TEST_F(DataManagerTest, UnreadableRecordIsKeptAsideAndANewGameStarts) {
    const std::string good = Murn::SerializeData(Murn::NewRecord(2.0f));
    struct Case {
        const char* name;
        std::string text;
    };
    // Wrong types and values that do not fit make the whole record unreadable; they are not
    // repaired one by one. 4294967296 is 2 to the power of 32 and would turn into 0 if cut to 32
    // bits, and 1e39 lies above the largest float, about 3.4e38. Stored blanks count as a damaged
    // record, not as a first start.
    const std::vector<Case> cases = {
        {"garbage", "not a record"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"only blanks", "   "},
        {"a JSON string", R"("")"},
        {"an array", R"([{"level":3}])"},
        {"JSON null", "null"},
        {"null member", R"({"level":null})"},
        {"fraction for an integer", R"({"level":2.5})"},
        {"integer beyond 32 bits", R"({"currentStats":{"speedIndex":4294967296}})"},
        {"string for a number", R"({"currentStats":{"radius":"1.5"}})"},
        {"radius beyond float range", R"({"currentStats":{"radius":1e39}})"},
        {"number for the flag", R"({"firstInterSeen":1})"},
        {"number for the hole state", R"({"currentStats":5})"},
        {"null money", R"({"money":null})"},
        {"string in money", R"({"grinderMoney":{"significant":"0"}})"},
        {"a number too big for a double", R"({"level":1e400})"},
        {"nesting past the limit", "{\"x\":" + std::string(200, '[') + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataLoadReport report = LoadText(c.text);
        EXPECT_EQ(report.status, DataLoadStatus::Recovered);
        EXPECT_FALSE(report.problem.empty());
        ExpectSameRecord(*DataManager::GameData, Murn::NewRecord(StartRadius));
        EXPECT_TRUE(IsDatedName(report.backup.filename().string(), "save.json.Save-corrupt-", ".txt"))
            << report.backup;
        EXPECT_EQ(report.backup.parent_path(), folder);
        // The copy must match the stored text byte for byte, since it is all that remains of the
        // player's record once a new game starts.
        EXPECT_EQ(ReadBytes(report.backup), c.text);
        // Exactly one line per recovery, and it names the copy so that it can be found.
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(report.backup.string()), std::string::npos) << logLines[0];
        EXPECT_FALSE(fs::exists(file)) << "Load must not write the store";
    }
}

// One byte damaged in the key's name leaves the record whole under another name: it is found
// and taken; a key further away, or a value that is no record, is not.
TEST_F(DataManagerTest, ARecordUnderAKeyOneByteFromSaveIsTaken) {
    // Only the level is given, so 7 means that this record was taken and 1 that a new game
    // started.
    const std::string record = R"({"level":7})";
    struct Case {
        const char* key;
        std::string value;
        int level;
    };
    // The key is Save. Sve lacks a letter, Sxve has one changed and Saave has one too many, so
    // each is one edit away. Sv and Sound are further off. Sav and Sae are near enough, but their
    // values are not records.
    const Case cases[] = {
        {"Sve", record, 7}, {"Sxve", record, 7},  {"Saave", record, 7},
        {"Sv", record, 1},  {"Sound", record, 1}, {"Sav", R"({"sound":true})", 1},
        {"Sae", "[1]", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The store is emptied first, because a key left from the previous case could be taken in
        // place of this one.
        store->DeleteKey(DataManager::SaveKey);
        for (const std::string& key : store->Keys()) {
            store->DeleteKey(key);
        }
        store->SetString(c.key, c.value);
        logLines.clear();
        DataManager::Load();
        EXPECT_EQ(DataManager::GameData->level, c.level);
        if (c.level == 7) {
            ASSERT_FALSE(logLines.empty()); // then the repairs of the short record
            EXPECT_NE(logLines[0].find(std::string("damaged key \"") + c.key), std::string::npos)
                << logLines[0];
        } else {
            // The streamed text is evaluated only when the check fails, so there is a first line
            // whenever it is read.
            EXPECT_TRUE(logLines.empty()) << logLines[0];
        }
    }
}

// A member's name damaged in place reads as a missing member: without a copy the record is
// repaired (level 1), with a whole record in the last good copy that one is taken.
TEST_F(DataManagerTest, ARecordDamagedInPlaceTakesTheWholeRecordOfTheLastGoodCopy) {
    DataManager::Load();
    DataManager::GameData->level = 7;
    ASSERT_TRUE(DataManager::Save());
    const std::string whole = StoredRecord();
    std::string damaged = whole;
    // Changes one letter and keeps the length, so the text remains valid JSON: the reader finds an
    // unknown member and no level.
    damaged.replace(damaged.find("\"level\""), 7, "\"leVel\"");
    const nlohmann::json text = {{DataManager::SaveKey, damaged}};
    // Written past the store, so the damage reaches the main file while the last good copy keeps
    // the whole record.
    ASSERT_TRUE(eng::WriteFileAtomic(file, folder / "staging", text.dump()));

    logLines.clear();
    const DataLoadReport report = Restart();
    // Taking the copy counts as a normal load, not as a recovery; the single log line gives both
    // the reason and the copy used.
    EXPECT_EQ(report.status, DataLoadStatus::Loaded);
    EXPECT_EQ(DataManager::GameData->level, 7);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("'level' was missing"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("save.json.bak"), std::string::npos) << logLines[0];

    // With the copy gone the same damaged file loads through repair, and the missing level becomes
    // 1.
    fs::remove(folder / "save.json.bak");
    Restart();
    EXPECT_EQ(DataManager::GameData->level, 1) << "without a copy the repaired record is all there is";
}

TEST_F(DataManagerTest, MissingMembersTakeNewRecordValues) {
    struct Case {
        const char* text;
        std::function<void(Data&)> expected; // changes from the new record
    };
    // Members may be missing at any depth, and each gap is filled separately: money with only a
    // power keeps that power and gets a significant of 0. A level of 4.0 is accepted because it is
    // a whole number, unlike the 2.5 that makes a record unreadable.
    const std::vector<Case> cases = {
        {"{}", [](Data&) {}},
        {R"({"level":4})", [](Data& d) { d.level = 4; }},
        {R"({"level":4.0,"currentStats":{}})", [](Data& d) { d.level = 4; }},
        {R"({"currentStats":{"radiusIndex":2,"speedUpgradeCount":6}})",
         [](Data& d) {
             d.currentStats.radiusIndex = 2;
             d.currentStats.speedUpgradeCount = 6;
         }},
        {R"({"money":{"power":3},"grinderMoney":{}})", [](Data& d) { d.money = BigMoney(0, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DataLoadReport report = LoadText(c.text);
        EXPECT_EQ(report.status, DataLoadStatus::Loaded);
        EXPECT_FALSE(report.repairs.empty());
        // However many members were filled in, the log gets one line for the load.
        EXPECT_EQ(logLines.size(), 1u);
        // The expectation starts as a new record and takes only the case's changes, so the members
        // missing from the text are checked too.
        Data expected = Murn::NewRecord(StartRadius);
        c.expected(expected);
        ExpectSameRecord(*DataManager::GameData, expected);
    }
}

TEST_F(DataManagerTest, UnknownMembersAreIgnoredSilently) {
    Data written = Murn::NewRecord(2.5f);
    written.level = 3;
    std::string text = Murn::SerializeData(written);
    // Position 1 is just after the opening brace, and the trailing comma joins the new members to
    // the old ones. The record stays whole, so a save with additional members loads without a
    // repair or a log line.
    text.insert(1, R"("version":9,"extra":[1,{"a":null}],)");
    const DataLoadReport report = LoadText(text);
    EXPECT_EQ(report.status, DataLoadStatus::Loaded);
    EXPECT_TRUE(report.repairs.empty());
    EXPECT_TRUE(logLines.empty());
    ExpectSameRecord(*DataManager::GameData, written);
}

TEST_F(DataManagerTest, OutOfRangeValuesArePulledBackIntoRange) {
    struct Case {
        const char* stats; // members of currentStats besides a valid radius, or the level
        const char* path;  // the repaired member
        std::function<bool(const Data&)> holds;
    };
    // Values of the right type but out of range are moved to the nearest limit: index 99 and index
    // 4 both become 3. A radius of 0 or less has no useful nearest value and takes the start
    // radius. One step of power is a factor of ten, so 123 at power -1 is 12.3 and is kept as 12
    // at power 0.
    const std::vector<Case> cases = {
        {R"("level":0)", "level", [](const Data& d) { return d.level == 1; }},
        {R"("level":-5)", "level", [](const Data& d) { return d.level == 1; }},
        {R"("level":2147483647)", "level", [](const Data& d) { return d.level == Murn::MaxLevel; }},
        {R"("currentStats":{"radius":2,"radiusIndex":-1})", "currentStats.radiusIndex",
         [](const Data& d) { return d.currentStats.radiusIndex == 0; }},
        {R"("currentStats":{"radius":2,"speedIndex":99})", "currentStats.speedIndex",
         [](const Data& d) { return d.currentStats.speedIndex == 3; }}, // last rung of a 4-rung ladder
        {R"("currentStats":{"radius":2,"capacityIndex":4})", "currentStats.capacityIndex",
         [](const Data& d) { return d.currentStats.capacityIndex == 3; }},
        {R"("currentStats":{"radius":2,"capacityUpgradeCount":-2})", "currentStats.capacityUpgradeCount",
         [](const Data& d) { return d.currentStats.capacityUpgradeCount == 0; }},
        {R"("currentStats":{"radius":2,"radiusUpgradeCount":2147483647})", "currentStats.radiusUpgradeCount",
         [](const Data& d) { return d.currentStats.radiusUpgradeCount == Murn::MaxUpgradeCount; }},
        {R"("currentStats":{"radius":0})", "currentStats.radius",
         [](const Data& d) { return d.currentStats.radius == StartRadius; }},
        {R"("currentStats":{"radius":-2.5})", "currentStats.radius",
         [](const Data& d) { return d.currentStats.radius == StartRadius; }},
        {R"("money":{"significant":123,"power":-1})", "money.power",
         [](const Data& d) { return d.money.significant == 12 && d.money.power == 0; }},
        {R"("grinderMoney":{"significant":500,"power":2000000000})", "grinderMoney.power",
         [](const Data& d) { return d.grinderMoney.significant == 500 && d.grinderMoney.power == 1000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stats);
        std::string text = std::string("{") + c.stats + "}";
        const DataLoadReport report = LoadText(text);
        EXPECT_EQ(report.status, DataLoadStatus::Loaded);
        EXPECT_TRUE(c.holds(*DataManager::GameData));
        bool named = false;
        // These short records also lack members, so the report lists other repairs and the
        // expected one has to be searched for. The quotes are part of the search: without them
        // currentStats.radius would also match a repair of currentStats.radiusIndex.
        for (const std::string& repair : report.repairs) {
            named = named || repair.find(std::string("'") + c.path + "'") != std::string::npos;
        }
        EXPECT_TRUE(named) << "no repair names " << c.path;
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(c.path), std::string::npos) << logLines[0];
    }
}

TEST_F(DataManagerTest, InterSeenSavesOnlyTheFirstTime) {
    DataManager::Load();
    DataManager::InterSeen();
    EXPECT_TRUE(DataManager::GameData->firstInterSeen);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(StoredRecord().find(R"("firstInterSeen":true)"), std::string::npos);

    // With the file gone, a second write would show itself by creating it again.
    fs::remove(file);
    DataManager::InterSeen();
    EXPECT_TRUE(DataManager::GameData->firstInterSeen);
    EXPECT_FALSE(fs::exists(file)) << "the second call must not write";
}

TEST_F(DataManagerTest, MoneyChangesRaiseTheMoneyEventAndAreNotSaved) {
    DataManager::Load();
    int raised = 0;
    EventManager::MoneyUpdateEvent.Add(this, [&raised] { ++raised; });

    // 999 + 1 = 1000 is held as significant 100 at power 1, that is 100 * 10. The event is raised
    // once per call, whatever the amount.
    DataManager::EarnMoney(BigMoney(999, 0));
    DataManager::EarnMoney(BigMoney(1, 0));
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(DataManager::GameData->money.significant, 100);
    EXPECT_EQ(DataManager::GameData->money.power, 1);

    // Spending everything brings the power back to 0 too, so an empty balance has a single form.
    DataManager::LoseMoney(BigMoney(100, 1));
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(DataManager::GameData->money.significant, 0);
    EXPECT_EQ(DataManager::GameData->money.power, 0);

    DataManager::EarnMoney(BigMoney(50, 0));
    EXPECT_FALSE(fs::exists(file));
    Restart();
    EXPECT_EQ(DataManager::GameData->money.significant, 0) << "money earned without a save moment is lost";
}

TEST_F(DataManagerTest, LevelUpSavesTheNextLevel) {
    DataManager::Load();
    DataManager::LevelUp();
    EXPECT_EQ(DataManager::GameData->level, 2);
    // No Save is called here: LevelUp is a save moment of its own, so the restart finds level 2 in
    // the file.
    EXPECT_EQ(Restart().status, DataLoadStatus::Loaded);
    EXPECT_EQ(DataManager::GameData->level, 2);
}

TEST_F(DataManagerTest, TheLevelStopsAtItsMaximum) {
    DataManager::Load();
    // One below the maximum, so the first call reaches it and the second has to stay there.
    DataManager::GameData->level = Murn::MaxLevel - 1;
    DataManager::LevelUp();
    DataManager::LevelUp();
    EXPECT_EQ(DataManager::GameData->level, Murn::MaxLevel);
    // Adding 1 to the largest int32_t overflows, which is undefined, so NextLevel must apply the
    // limit without first computing the sum.
    EXPECT_EQ(Murn::NextLevel(std::numeric_limits<int32_t>::max()), Murn::MaxLevel);
}

// The store's check keeps a record that is not one from counting as good; text that reads with
// repairs is still a record.
TEST_F(DataManagerTest, TheStoreCheckAcceptsExactlyReadableRecords) {
    const auto check = DataManager::StoreValueCheck();
    // Only readability counts: -3 passes because loading can repair it to 1, while the text "3"
    // fails because its type is wrong. Keys other than the record's are accepted whatever they
    // hold.
    EXPECT_TRUE(check("Save", R"({"level":3})"));
    EXPECT_TRUE(check("Save", R"({"level":-3})"));
    EXPECT_FALSE(check("Save", R"({"level":"3"})"));
    EXPECT_FALSE(check("Save", R"({"level":1e400})"));
    EXPECT_TRUE(check("other", "anything"));
}

TEST_F(DataManagerTest, FailedSaveIsReportedAndTheStoredRecordSurvives) {
    DataManager::Load();
    // Puts a good record on disk first, so there is something for the failed save to spare.
    DataManager::LevelUp();
    const std::string before = ReadBytes(file);

    fs::create_directory(store->TempFile()); // the next write cannot stage its file
    logLines.clear();
    DataManager::GameData->level = 9;
    // A failed write comes back as a result and one log line, not as an exception. The file keeps
    // its bytes and the record in memory keeps level 9, so play goes on and a later save can still
    // store it.
    const eng::StoreResult result = DataManager::Save();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(DataManager::GameData->level, 9);
}

} // namespace
