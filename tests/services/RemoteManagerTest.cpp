/*
 * Checks how remote values reach the static fields of RemoteManager, and what happens to values
 * and files that do not fit. One table pairs each key with its field, its default and a different
 * value, and most loops run over it. Values go into RemoteConfig first, through a file or
 * directly, and are copied to the fields when a manager is created, so a test must load before it
 * calls CreateManager(). Fields and client are process-wide and are reset around each test. The
 * last test holds the same table against the written documentation.
 */
#include "core/RemoteManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TextFile.h"
#include "platform/RemoteConfig.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using VeltromSDK::RemoteConfig;
using VeltromSDK::RemoteConfigError;

using FieldRef = std::variant<float*, int32_t*, bool*>;
using Value = std::variant<float, int32_t, bool>;

// The pointer and both values must be of the same type: variants holding different types never
// compare equal, so a mismatch would fail every check of the row.
struct Row {
    const char* key;
    FieldRef field;
    Value builtIn; // the default the game ships with
    Value remote;  // a different value a file may hold
};

// The remote table, in reading order.
const std::vector<Row> kTable = {
    {"interstitial_time", &RemoteManager::InterstitialTime, 100.0f, 80.5f},
    {"first_interstitial_time", &RemoteManager::FirstInterstitialTime, 150.0f, 120.0f},
    {"inter_show_type", &RemoteManager::InterShowType, 0, 1},
    {"free_popup_level", &RemoteManager::FreePopUpLevel, 1, 4},
    {"max_speed_level_upgrade_with_rewarded", &RemoteManager::MaxSpeedLevelUpgradeWithRewarded, 5, 7},
    {"max_capacity_level_upgrade_with_rewarded", &RemoteManager::MaxCapacityLevelUpgradeWithRewarded, 5, 8},
    {"max_size_level_upgrade_with_rewarded", &RemoteManager::MaxSizeLevelUpgradeWithRewarded, 5, 9},
    {"capacity_boost_percentage", &RemoteManager::CapacityBoostPercentage, 50, 75},
    {"boost_count_per_level", &RemoteManager::BoostCountPerLevel, 3, 2},
    {"rate_us_level_1", &RemoteManager::RateUsLevel, 1, 3},
    {"cast_shadow", &RemoteManager::CastShadow, false, true},
    {"booster_buttons_open_time", &RemoteManager::BoosterButtonsOpenTime, 10.0f, 12.25f},
    {"double_popup_show_count", &RemoteManager::DoublePopUpShowCount, 0, 2},
    {"double_popup_reward_time", &RemoteManager::DoublePopUpRewardTime, 60.0f, 45.0f},
    {"ad_pause_active", &RemoteManager::AdPauseActive, true, false},
    {"no_thanks_open_time", &RemoteManager::NoThanksOpenTime, 2.0f, 1.5f},
};

// Copies the field's present value out under its own type, so a comparison with a row checks type
// and number together.
Value Read(const FieldRef& field) {
    return std::visit([](auto* f) { return Value(*f); }, field);
}

// Keeps the kind of value: a bool becomes true or false and an int a whole number. A float widens
// to double without loss, so it reads back as the same float.
json ToJson(const Value& value) {
    return std::visit([](auto v) { return json(v); }, value);
}

class RemoteManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RemoteManager::ResetDefaults();
        RemoteConfig::Reset();
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Warning) {
                warnings.push_back(line);
            }
        });
        folder = fs::temp_directory_path() /
                 ("remote-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        // Created up front because Write() puts files straight into it.
        fs::create_directories(folder);
    }
    void TearDown() override {
        RemoteManager::ResetDefaults();
        RemoteConfig::Reset();
        // The engine is a member and is destroyed after this method, so the sink has to be gone by
        // then: it points into this fixture.
        eng::Log::SetSink(nullptr);
        fs::remove_all(folder);
    }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        // The temporary stream closes at the end of the statement, so the caller gets the path of
        // a finished file.
        std::ofstream(path) << text;
        return path;
    }

    // The fields are filled while the component is being added; the tests read them right away,
    // without running a frame.
    RemoteManager* CreateManager() {
        return engine.CreateGameObject("Remote")->AddComponent<RemoteManager>();
    }

    eng::Engine engine;
    fs::path folder;
    std::vector<std::string> warnings;
};

TEST_F(RemoteManagerTest, WithoutRemoteValuesEveryFieldKeepsItsDefault) {
    for (const Row& row : kTable) {
        EXPECT_EQ(Read(row.field), row.builtIn) << row.key << " before the manager exists";
    }
    RemoteManager* manager = CreateManager();
    // The manager has to live in the scene that is kept when others are unloaded.
    EXPECT_EQ(manager->gameObject()->scene(), &engine.dontDestroyOnLoadScene());
    for (const Row& row : kTable) {
        EXPECT_EQ(Read(row.field), row.builtIn) << row.key;
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RemoteManagerTest, EveryKeyOfAFileOverwritesItsFieldAndResetRestoresTheDefaults) {
    json file = json::object();
    for (const Row& row : kTable) {
        file[row.key] = ToJson(row.remote);
    }
    RemoteConfig::LoadFile(Write("remote.json", file.dump()));
    // Catches a key added to the game without a row here, which the loops over the table could not
    // notice.
    EXPECT_EQ(RemoteManager::Keys().size(), kTable.size());
    CreateManager();
    for (const Row& row : kTable) {
        EXPECT_EQ(Read(row.field), row.remote) << row.key;
    }
    EXPECT_TRUE(warnings.empty());

    // The manager still exists at this point, and the defaults must come back all the same.
    RemoteManager::ResetDefaults();
    for (const Row& row : kTable) {
        EXPECT_EQ(Read(row.field), row.builtIn) << row.key;
    }
}

TEST_F(RemoteManagerTest, KeysAreReadInTableOrderAndBadValuesKeepTheDefault) {
    // Every value has the wrong type, so each read leaves one warning: their order is the reading order.
    json file = json::object();
    for (const Row& row : kTable) {
        // A string fits none of the three field types, so one value spoils every row.
        file[row.key] = "x";
    }
    RemoteConfig::LoadFile(Write("remote.json", file.dump()));
    CreateManager();
    ASSERT_EQ(warnings.size(), kTable.size());
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        // The key is searched together with its quotes; without them "interstitial_time" would
        // also be found inside "first_interstitial_time".
        EXPECT_NE(warnings[i].find('"' + std::string(kTable[i].key) + '"'), std::string::npos) << warnings[i];
        EXPECT_EQ(Read(kTable[i].field), kTable[i].builtIn) << kTable[i].key;
    }
}

TEST_F(RemoteManagerTest, AValueOfTheWrongShapeKeepsTheDefaultWithOneWarning) {
    struct Case {
        const char* key; // decides the type read
        json value;
        const char* problem; // part of the warning
    };
    // The limits are chosen to expose silent conversions: 4294967296 is 2 to the power 32 and
    // would wrap to 0 in 32 bits, -2147483649 is one below the smallest int, and 3e9 is whole but
    // too large. 1e300 fits a double but not a float. Numbers are not accepted as bools, not even
    // 0 and 1.0.
    const std::vector<Case> cases = {
        {"interstitial_time", "90", "a string"},
        {"interstitial_time", nullptr, "null"},
        {"interstitial_time", true, "a bool"},
        {"interstitial_time", 1e300, "outside the float range"},
        {"interstitial_time", json::array({90}), "an array"},
        {"boost_count_per_level", 2.5, "not a whole number"},
        {"boost_count_per_level", "2", "a string"},
        {"boost_count_per_level", nullptr, "null"},
        {"boost_count_per_level", 4294967296LL, "32-bit"},
        {"boost_count_per_level", -2147483649LL, "32-bit"},
        {"boost_count_per_level", 3e9, "32-bit"},
        {"boost_count_per_level", json::object({{"v", 2}}), "an object"},
        {"ad_pause_active", 0, "not true or false"},
        {"ad_pause_active", 1.0, "not true or false"},
        {"ad_pause_active", "false", "a string"},
        {"ad_pause_active", nullptr, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        RemoteManager::ResetDefaults();
        // Cleared on each pass, since exactly one warning is expected per case.
        warnings.clear();
        // The inner pair of key and value makes this an object with a single entry.
        RemoteConfig::SetValues(json{{c.key, c.value}});
        CreateManager();
        // All three fields are checked in every case: the one addressed must keep its default, and
        // the other two must not be touched.
        EXPECT_EQ(RemoteManager::InterstitialTime, 100.0f);
        EXPECT_EQ(RemoteManager::BoostCountPerLevel, 3);
        EXPECT_TRUE(RemoteManager::AdPauseActive);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("\"") + c.key + "\""), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
    }
}

// The counterpart of the rejected values above: conversions that lose nothing are accepted,
// including both ends of the 32-bit range, -2147483648 and 2147483647.
TEST_F(RemoteManagerTest, NumbersThatFitTheirFieldAreTaken) {
    RemoteConfig::SetValues(json{{"interstitial_time", 80},      // a whole number for a float
                                 {"boost_count_per_level", 6.0}, // a whole float for an int
                                 {"free_popup_level", -2147483648LL},
                                 {"rate_us_level_1", 2147483647LL}});
    CreateManager();
    EXPECT_EQ(RemoteManager::InterstitialTime, 80.0f);
    EXPECT_EQ(RemoteManager::BoostCountPerLevel, 6);
    EXPECT_EQ(RemoteManager::FreePopUpLevel, -2147483648);
    EXPECT_EQ(RemoteManager::RateUsLevel, 2147483647);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RemoteManagerTest, ABadValueIsReportedOncePerLoad) {
    RemoteConfig::SetValues(json{{"interstitial_time", "soon"}});
    // The client is asked directly, without a manager, so the number of reads is known exactly.
    RemoteConfig* client = RemoteConfig::GetInstance();
    EXPECT_EQ(client->GetFloat("interstitial_time", 7.0f), 7.0f);
    // Each call gets its own fallback, first 7 and then 8. Only the warning is held back on the
    // second read, not the check.
    EXPECT_EQ(client->GetFloat("interstitial_time", 8.0f), 8.0f);
    EXPECT_EQ(warnings.size(), 1u);
    // Setting the same bad value again counts as a new load, so it may warn once more.
    RemoteConfig::SetValues(json{{"interstitial_time", "soon"}});
    EXPECT_EQ(client->GetFloat("interstitial_time", 7.0f), 7.0f);
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(RemoteManagerTest, UnknownKeysAreIgnoredWithOneWarningEach) {
    RemoteConfig::LoadFile(
        Write("remote.json", R"({"interstitial_tme": 5, "boost_count_per_level": 4, "x": true})"));
    EXPECT_TRUE(warnings.empty()); // the client cannot tell a typo before the game says what it reads
    CreateManager();
    EXPECT_EQ(RemoteManager::BoostCountPerLevel, 4);
    EXPECT_EQ(RemoteManager::InterstitialTime, 100.0f);
    // Three keys are in the file and one of them is known, which leaves two warnings.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"interstitial_tme\""), std::string::npos) << warnings[0];
    // The warning also names the file, so a typo can be traced to where it was written.
    EXPECT_NE(warnings[0].find("remote.json"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"x\""), std::string::npos) << warnings[1];
}

TEST_F(RemoteManagerTest, AFileThatIsNotAnObjectIsAnErrorNamingItAndKeepsTheOldValues) {
    // The value 4 differs from the default 3, so the last check can tell kept values from reset
    // ones.
    RemoteConfig::SetValues(json{{"boost_count_per_level", 4}});
    // The text is also unbalanced, but the error has to name the depth: the limit must stop the
    // parser before it reaches the end.
    const std::string deep = "{\"x\":" + std::string(100000, '[') + "}";
    // The padding alone is as long as the limit, so the 8 characters around it push the file just
    // over. It is valid JSON otherwise, which leaves size as the only reason to refuse it.
    const std::string oversized = "{\"x\":\"" + std::string(eng::kMaxRemoteConfigBytes, ' ') + "\"}";
    struct Case {
        const char* name;
        // Points into the strings above for the two large cases, so those must outlive the list.
        const char* text; // nullptr: no such file
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"array.json", "[1, 2]", "an array"},
        {"number.json", "42", "a number"},
        {"string.json", "\"interstitial_time\"", "a string"},
        {"broken.json", "{\"interstitial_time\": ", "not valid JSON"},
        {"empty.json", "", "not valid JSON"},
        {"missing.json", nullptr, "no such file"},
        {"huge-number.json", "{\"interstitial_time\": 1e400}", "not valid JSON"},
        {"deep.json", deep.c_str(), "nested deeper than the limit"},
        {"oversized.json", oversized.c_str(), "larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a text the path is passed on unwritten, which gives the case of a file that does
        // not exist.
        const fs::path path = c.text ? Write(c.name, c.text) : folder / c.name;
        try {
            RemoteConfig::LoadFile(path);
            ADD_FAILURE() << "no error";
        } catch (const RemoteConfigError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
            EXPECT_EQ(error.file(), path);
        }
    }
    // A folder must give the same kind of error as a bad file.
    EXPECT_THROW(RemoteConfig::LoadFile(folder), RemoteConfigError);
    const fs::path fifo = folder / "fifo.json";
    // Opening a FIFO for reading normally blocks until someone opens it for writing, so a loader
    // that simply opened the path would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    try {
        RemoteConfig::LoadFile(fifo); // must not wait for a writer
        ADD_FAILURE() << "no error for a FIFO";
    } catch (const RemoteConfigError& error) {
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << error.what();
    }
    // The fallback is 3, so getting 4 shows that none of the failed loads replaced or cleared the
    // earlier values.
    EXPECT_EQ(RemoteConfig::GetInstance()->GetInt("boost_count_per_level", 3), 4);
}

// The designer's table in content/README.md names every key with the type and default the game
// really has, so a changed default or a new key cannot leave the documentation behind.
TEST(RemoteKeysDocumentation, TheContentReadmeListsEveryKeyWithItsTypeAndDefault) {
    std::ifstream in(fs::path(HOLE_SOURCE_DIR) / "content" / "README.md");
    ASSERT_TRUE(in) << "content/README.md";
    std::map<std::string, std::vector<std::string>> rows; // key -> its table cells
    for (std::string line; std::getline(in, line);) {
        // Finding the text at position 0 means the line starts with it. This keeps table rows
        // whose first cell is in backticks and skips headings and separator lines.
        if (line.rfind("| `", 0) != 0) {
            continue;
        }
        std::vector<std::string> cells;
        std::size_t at = 1;
        // Each cell runs from just after one bar to the next. The row "| `cast_shadow` | bool |
        // false |" gives the three cells `cast_shadow`, bool and false; text after the last bar is
        // dropped.
        for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
            std::string cell = line.substr(at, bar - at);
            cell.erase(0, cell.find_first_not_of(' '));
            // For a blank cell the search finds nothing, and adding 1 to that result gives 0, so
            // the cell simply stays empty.
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        // Longer than 2 means there is a name between the two backticks, which the next line cuts
        // off.
        if (cells.size() >= 3 && cells[0].size() > 2) {
            rows[cells[0].substr(1, cells[0].size() - 2)] = cells;
        }
    }
    ASSERT_EQ(RemoteManager::Keys().size(), kTable.size());
    for (const Row& row : kTable) {
        SCOPED_TRACE(row.key);
        const auto it = rows.find(row.key);
        // Has to stop the test, because the iterator is dereferenced right after.
        ASSERT_NE(it, rows.end()) << "no row for the key";
        const std::string& type = it->second[1];
        const std::string& def = it->second[2];
        // The type of the default decides both the word expected in the type cell and how the
        // default cell is compared.
        std::visit(
            [&](auto v) {
                using T = decltype(v);
                if constexpr (std::is_same_v<T, bool>) {
                    EXPECT_EQ(type, "bool");
                    EXPECT_EQ(def, v ? "true" : "false");
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    EXPECT_EQ(type, "int");
                    // Compared as text, so the cell must be written exactly as the number prints,
                    // such as 50.
                    EXPECT_EQ(def, std::to_string(v));
                } else {
                    // The type cell only has to begin with "float", which leaves room for a remark
                    // after it. The default is compared as a number, so 100 and 100.0 both match.
                    EXPECT_EQ(type.rfind("float", 0), 0u) << type;
                    EXPECT_EQ(std::stof(def), v) << def;
                }
            },
            row.builtIn);
    }
}

} // namespace
