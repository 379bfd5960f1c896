/*
 * Checks the content loaders in two stages: LoadSetting and LoadLevelList turn JSON into typed
 * values, then ValidateSetting checks relations between fields and against the level list. The
 * shipped files serve as the known good input, and table-driven tests damage one thing at a time
 * and compare the complete error text. Changing a message, a field path or some shipped values
 * therefore means changing the expectations here too.
 */
#include "core/Setting.h"

#include "engine/ContentError.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path ContentFolder = fs::path(HOLE_SOURCE_DIR) / "content";

json ReadJson(const fs::path& path) {
    // If the file cannot be opened the stream yields no text, so the parse throws and the calling
    // test fails.
    std::ifstream stream(path);
    return json::parse(stream);
}

// The message LoadSetting gives for `document`, or "" when it loads.
std::string LoadError(const json& document) {
    // Only ContentError becomes a string; an exception of another type escapes and fails the test,
    // so a raw JSON library error cannot pass for a proper report.
    try {
        (void)LoadSetting(document, "settings.json");
    } catch (const eng::ContentError& error) {
        return error.what();
    }
    return "";
}

TEST(SettingContent, ShippedSettingsAndLevelListLoadAndFitTogether) {
    const Setting setting = LoadSetting(ContentFolder / "settings.json");
    const LevelList levels = LoadLevelList(ContentFolder / "levels.json");
    EXPECT_NO_THROW(ValidateSetting(setting, levels, "settings.json"));

    // The checks from here on pin chosen entries of the shipped content, so retuning one of them
    // needs a matching change here.
    EXPECT_EQ(levels.levelList.front(), "Level1");
    EXPECT_EQ(setting.moneyPrefab, "Money");
    EXPECT_EQ(setting.textPrefab, setting.moneyTextPrefab);
    EXPECT_EQ(setting.eatableHaptic, HapticTypes::LightImpact);
    // Spare entries are allowed: the list may be longer than the level list but not shorter.
    EXPECT_GE(setting.levelMinMoneys.size(), levels.levelList.size());
    EXPECT_EQ(setting.levelMinMoneys[0].significant, 10);
    EXPECT_EQ(setting.capacityUpgrades[1].cost, 2);
    EXPECT_FLOAT_EQ(setting.capacityFullAnimCurve.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(setting.trailGradient.Evaluate(1.0f).a, 0.0f);
}

TEST(SettingContent, CamZoomOutMultipleMayBeLeftOutAndIsThenOne) {
    // The struct's own default and the loader's fallback are checked separately, so that both stay
    // at 1.
    EXPECT_EQ(Setting{}.camZoomOutMultiple, 1.0f);
    json document = ReadJson(ContentFolder / "settings.json");
    // A value other than the default proves that the field is read; with 1 here, a loader that
    // ignored it would pass as well. 1.75 is exact in binary, which makes the exact comparison
    // sound.
    document["camZoomOutMultiple"] = 1.75;
    EXPECT_EQ(LoadSetting(document, "settings.json").camZoomOutMultiple, 1.75f);
    document.erase("camZoomOutMultiple");
    EXPECT_EQ(LoadSetting(document, "settings.json").camZoomOutMultiple, 1.0f);
}

TEST(SettingContent, EachBrokenFieldIsReportedWithItsFileObjectAndPath) {
    struct Case {
        // Edits a private copy of the good document, so each case states only its own damage.
        std::function<void(json&)> breakIt;
        std::string message;
    };
    // Shared start of the messages: file, object, then the quoted field path, with array positions
    // counted from zero. The last case breaks the root itself and has no field to name, so it
    // spells out its whole message.
    const std::string at = "settings.json: object 'Setting': field ";
    // The numeric cases sit just past what the target type can take: 1e39 is a valid double but
    // above the largest float, about 3.4e38, and 5000000000 is above 2147483647, the 32-bit
    // maximum. Misspelled or extra names are rejected too, at the top level and inside a ladder
    // entry.
    const std::vector<Case> cases = {
        {[](json& d) { d.erase("startRadius"); }, at + "'startRadius': is missing"},
        {[](json& d) { d["startRadius"] = "big"; },
         at + "'startRadius': expected a number, found the string \"big\""},
        {[](json& d) { d["startRadius"] = 1e39; },
         at + "'startRadius': expected a number within the range of a float, found the number 1e+39"},
        {[](json& d) { d["lastLoopMultiplier"] = 2.5; },
         at + "'lastLoopMultiplier': expected a whole number within 32 bits, found the number 2.5"},
        {[](json& d) { d["radiusUpgradeCosts"][1] = 5000000000LL; },
         at + "'radiusUpgradeCosts[1]': expected a whole number within 32 bits, found the number 5000000000"},
        {[](json& d) { d["speedUpgrades"][2].erase("cost"); }, at + "'speedUpgrades[2].cost': is missing"},
        {[](json& d) { d["capacityUpgrades"] = json::object(); },
         at + "'capacityUpgrades': expected an array, found an object"},
        {[](json& d) { d["levelMinMoneys"][0]["power"] = nullptr; },
         at + "'levelMinMoneys[0].power': expected a whole number within 32 bits, found null"},
        {[](json& d) { d["levelMinMaxSizes"][1] = json::array({1.0}); },
         at + "'levelMinMaxSizes[1]': expected a pair [minimum, maximum], found an array"},
        {[](json& d) { d["eatableHaptic"] = "Buzz"; },
         at + "'eatableHaptic': expected a haptic type (one of Selection, Success, Warning, Failure, "
              "LightImpact, "
              "MediumImpact, HeavyImpact, None, Vibrate), found the string \"Buzz\""},
        {[](json& d) { d["moneyPrefab"] = ""; },
         at + "'moneyPrefab': expected a non-empty content name, found the string \"\""},
        {[](json& d) { d["trailMaterial"] = 3; },
         at + "'trailMaterial': expected a non-empty content name, found the number 3"},
        {[](json& d) { d["trailGradient"]["alphaKeys"] = json::array(); },
         at + "'trailGradient.alphaKeys': needs at least one key"},
        {[](json& d) {
             // A colour key takes four numbers; this one has a time, red and green but no blue.
             d["trailGradient"]["colorKeys"][0] = json::array({0, 1, 1});
         },
         at + "'trailGradient.colorKeys[0]': expected a colour key [time, r, g, b], found an array"},
        {[](json& d) { d["capacityFullAnimCurve"]["interpolation"] = "cubic"; },
         at + "'capacityFullAnimCurve.interpolation': expected \"smooth\" or \"linear\", found the string "
              "\"cubic\""},
        {[](json& d) { d["trailWidthCurve"]["keys"][0][1] = true; },
         at + "'trailWidthCurve.keys[0][1]': expected a number, found true"},
        {[](json& d) { d["sellBuffTime"] = 60; },
         at + "'sellBuffTime': expected an array, found the number 60"},
        {[](json& d) { d["startRadios"] = 1.0; }, at + "'startRadios': unknown field"},
        {[](json& d) { d["speedUpgrades"][0]["speed"] = 1.0; },
         at + "'speedUpgrades[0].speed': unknown field"},
        {[](json& d) { d = json::array(); },
         "settings.json: object 'Setting': expected an object, found an array"},
    };
    const json good = ReadJson(ContentFolder / "settings.json");
    for (const Case& c : cases) {
        // A fresh copy per case keeps one case's damage from reaching the next.
        json document = good;
        c.breakIt(document);
        // No expected message is empty, so a document that loads despite its damage gives "" and
        // fails here.
        EXPECT_EQ(LoadError(document), c.message);
    }
}

TEST(SettingContent, ContentErrorCarriesItsParts) {
    json document = ReadJson(ContentFolder / "settings.json");
    // Rung 1 is damaged, not rung 0, so the expected path also proves that the index is carried
    // through.
    document["speedUpgrades"][1]["upgradedValue"] = "fast";
    try {
        (void)LoadSetting(document, "tuning/settings.json");
        FAIL() << "expected a ContentError";
    } catch (const eng::ContentError& error) {
        // The file part is the label given to LoadSetting, not the path the JSON was read from.
        EXPECT_EQ(error.file, "tuning/settings.json");
        EXPECT_EQ(error.object, "Setting");
        EXPECT_EQ(error.field, "speedUpgrades[1].upgradedValue");
        EXPECT_EQ(error.problem, "expected a number, found the string \"fast\"");
    }
}

TEST(SettingContent, RelationsBetweenFieldsAreChecked) {
    struct Case {
        // Works on the loaded struct, not on JSON: each broken value here has a valid type, and
        // only the relation checks can refuse it.
        std::function<void(Setting&)> breakIt;
        std::string message;
    };
    const std::string at = "settings.json: object 'Setting': field ";
    // An empty levelMinMoneys has its own message, apart from the one for a list that is merely
    // too short. The ladders need two rungs whatever the level count, and startRadius must be
    // strictly positive, so 0 is refused.
    const std::vector<Case> cases = {
        {[](Setting& s) { s.levelMinMoneys.resize(3); },
         at + "'levelMinMoneys': has 3 entries but the level list has 5 levels; it needs one per level"},
        {[](Setting& s) { s.levelMinMoneys.clear(); }, at + "'levelMinMoneys': needs at least one entry"},
        {[](Setting& s) { s.levelMinMaxSizes.resize(4); },
         at + "'levelMinMaxSizes': has 4 entries but the level list has 5 levels; it needs one per level"},
        {[](Setting& s) { s.speedUpgrades.resize(1); },
         at +
             "'speedUpgrades': needs at least 2 rungs (the first level's rung and the rung every later level "
             "starts on), has 1"},
        {[](Setting& s) { s.capacityUpgrades.clear(); },
         at + "'capacityUpgrades': needs at least 2 rungs (the first level's rung and the rung every later "
              "level "
              "starts on), has 0"},
        {[](Setting& s) { s.radiusUpgradeCosts.resize(1); },
         at + "'radiusUpgradeCosts': needs at least 2 rungs (the first level's rung and the rung every later "
              "level "
              "starts on), has 1"},
        {[](Setting& s) { s.sellBuffTime.resize(1); },
         at + "'sellBuffTime': needs at least 2 durations (first and second activation), has 1"},
        {[](Setting& s) { s.textPrefab = "Money"; },
         at + "'textPrefab': must name the same template as moneyTextPrefab ('MoneyText') because only that "
              "template has a text pool, is 'Money'"},
        {[](Setting& s) { s.startRadius = 0.0f; }, at + "'startRadius': must be greater than 0, is 0"},
    };
    const Setting good = LoadSetting(ContentFolder / "settings.json");
    const LevelList levels = LoadLevelList(ContentFolder / "levels.json");
    // The messages above contain the literal count of 5, and the lists cut to 3 and 4 entries are
    // too short only against it. A different count stops the test here instead of failing case
    // after case.
    ASSERT_EQ(levels.levelList.size(), 5u);
    for (const Case& c : cases) {
        Setting setting = good;
        c.breakIt(setting);
        try {
            ValidateSetting(setting, levels, "settings.json");
            // Reached only when validation accepts the broken setting; the failure is not fatal,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const eng::ContentError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }

    // One level scene needs one entry per list, however many the content has.
    Setting single = good;
    // Both per-level lists shrink to one entry to match the single level, while the ladders keep
    // their shipped length.
    single.levelMinMoneys.resize(1);
    single.levelMinMaxSizes.resize(1);
    EXPECT_NO_THROW(ValidateSetting(single, LevelList{{"OnlyLevel"}}, "settings.json"));
}

TEST(SettingContent, BrokenLevelListsAndFilesAreReported) {
    struct Case {
        json document;
        std::string message;
    };
    const std::string at = "levels.json: object 'LevelList': field ";
    // Each case is a complete document, so nothing here depends on the shipped level list. In the
    // mixed array "Level1" is accepted and the error names index 1, the number after it.
    const std::vector<Case> cases = {
        {json::object(), at + "'levelList': is missing"},
        {json{{"levelList", json::array()}}, at + "'levelList': needs at least one level scene"},
        {json{{"levelList", json::array({"Level1", 2})}},
         at + "'levelList[1]': expected a non-empty content name, found the number 2"},
        {json{{"levelList", "Level1"}}, at + "'levelList': expected an array, found the string \"Level1\""},
    };
    for (const Case& c : cases) {
        try {
            (void)LoadLevelList(c.document, "levels.json");
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const eng::ContentError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }

    // The parent folder is not created here, so opening the file has to fail.
    const fs::path missing = fs::temp_directory_path() / "no-such-folder-for-settings" / "settings.json";
    EXPECT_THROW(
        {
            try {
                (void)LoadSetting(missing);
            } catch (const eng::ContentError& error) {
                EXPECT_EQ(error.file, missing.string());
                EXPECT_NE(std::string(error.what()).find("cannot be opened"), std::string::npos)
                    << error.what();
                // Rethrowing lets the surrounding EXPECT_THROW see the exception; without it the
                // block would end normally and count as no throw.
                throw;
            }
        },
        eng::ContentError);

    // The process id keeps test processes running side by side from writing to the same file.
    const fs::path broken =
        fs::temp_directory_path() / ("settings-broken-" + std::to_string(::getpid()) + ".json");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the loader opens it. The object is never closed, so parsing fails before any field name
    // matters.
    std::ofstream(broken) << "{\"startRadius\": 1.0,";
    EXPECT_THROW(
        {
            try {
                (void)LoadLevelList(broken);
            } catch (const eng::ContentError& error) {
                EXPECT_NE(std::string(error.what()).find("is not valid JSON"), std::string::npos)
                    << error.what();
                throw;
            }
        },
        eng::ContentError);
    // EXPECT_THROW does not end the test when it fails, so the file is removed either way.
    fs::remove(broken);
}

} // namespace
