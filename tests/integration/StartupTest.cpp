// The real holegame process on the shipped content and on broken copies of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

// Taken from the source directory the build passes in, so the tests find the content whatever
// directory they run from. It is only read or copied here; damage is done to copies.
const fs::path kContent = fs::path(HOLE_SOURCE_DIR) / "content";

// Picks the JSON records out of mixed output: a line counts only if its first character is an
// opening brace, so plain log lines and blank lines are skipped. Printing order is kept, which the
// callers need because they index the events. A line that opens with a brace but is not valid JSON
// makes the parser throw, which fails the test.
std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '{') {
            lines.push_back(json::parse(line));
        }
    }
    return lines;
}

TEST(Startup, ShippedContentPassesTheCheck) {
    const auto r = RunProcess({HOLEGAME_EXE, "--check-content"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("content ok"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene 'Game'"), std::string::npos);
}

// Names of the first level's objects that walk or drive along a path (and whatever rides on
// them), as the scene and the templates name them: they never come to rest.
std::set<std::string> PathMovers() {
    auto moves = [](const json& object) {
        // A lambda cannot call itself by name, so the recursion goes through a std::function
        // captured by reference. That is sound because it is called only while this frame is
        // alive. Missing "components" or "children" read as empty arrays, so a bare object simply
        // counts as not moving.
        std::function<bool(const json&)> any = [&any](const json& o) {
            for (const auto& c : o.value("components", json::array())) {
                const std::string type = c.value("type", "");
                if (type == "Human" || type == "CarMovement" || type == "TrailerComponent") {
                    return true;
                }
            }
            for (const auto& child : o.value("children", json::array())) {
                if (any(child)) {
                    return true;
                }
            }
            return false;
        };
        return any(object);
    };
    std::set<std::string> movers;
    for (const auto& entry : fs::directory_iterator(kContent / "templates")) {
        const json t = json::parse(ReadFile(entry.path()));
        if (moves(t)) {
            // One moving component at any depth marks the template. Its root goes in under its own
            // name, or under the file's stem if it has none, followed by the names of its direct
            // children, since the stats list objects by name.
            movers.insert(t.value("name", entry.path().stem().string()));
            for (const auto& child : t.value("children", json::array())) {
                movers.insert(child.value("name", ""));
            }
        }
    }
    const json level = json::parse(ReadFile(kContent / "scenes" / "Level1.json"));
    for (const auto& o : level["objects"]) {
        // An object placed in the level may be named differently from its template, so the
        // template is looked up and the object's own name is added. This has to come after the
        // template pass that fills the set.
        if (movers.count(o.value("template", "")) != 0) {
            movers.insert(o.value("name", ""));
        }
    }
    return movers;
}

TEST(Startup, GameInitThenLevelLoadThenTheLevelsObjectsComeToRest) {
    TempDir save;
    const auto r = RunProcess({HOLEGAME_EXE, "--headless", "--frames", "300", "--events", "--stats", "--ads", "instant", "--save-dir",
                               save.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = JsonLines(r.out);
    // Two events plus the closing stats record; stopping here keeps the indexing below within the
    // list.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "GameInitEvent");
    EXPECT_EQ(lines[1]["event"], "LevelLoadEvent");
    EXPECT_EQ(lines[1]["frame"], lines[0]["frame"]);  // answered at once, on the first frame
    const json& stats = lines.back();
    ASSERT_TRUE(stats.contains("objects"));
    ASSERT_FALSE(stats["objects"].empty());
    const std::set<std::string> movers = PathMovers();
    for (const auto& o : stats["objects"]) {
        EXPECT_LT(o["position"][1].get<double>(), 60.0) << o;  // nothing flew off or floats up
        EXPECT_GT(o["position"][1].get<double>(), -1.0) << o;  // and nothing fell through the ground
        // Only objects that report "asleep" are held to the rest check, and the key is tested
        // before it is read because indexing a const json by a missing key is undefined. The
        // height limits above apply to each listed object, movers included.
        if (o.contains("asleep") && movers.count(o["name"].get<std::string>()) == 0) {
            EXPECT_TRUE(o["asleep"].get<bool>()) << o;  // five seconds is time enough to settle
        }
    }
}

// Copies the shipped content, lets `breakIt` damage the copy, runs the game on it.
testsupport::ProcessResult RunOnBrokenCopy(const std::function<void(const fs::path&)>& breakIt, const std::vector<std::string>& extra = {}) {
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter separates
    // the calls within one process.
    const fs::path dir = fs::temp_directory_path() / ("holegame-content-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a directory left by an earlier run could have this name; its
    // files would otherwise mix with the fresh copy.
    fs::remove_all(dir);
    fs::copy(kContent, dir, fs::copy_options::recursive);
    breakIt(dir);
    TempDir save;
    std::vector<std::string> args{HOLEGAME_EXE, "--headless", "--frames", "5", "--content", dir.string(), "--save-dir", save.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The result holds the exit code and both output texts, so the copy can be deleted before the
    // caller looks at them.
    auto r = RunProcess(args);
    fs::remove_all(dir);
    return r;
}

// Parses the whole file, lets `edit` change the document in memory and writes it back. If `edit`
// throws, the file stays as it was.
void EditJson(const fs::path& file, const std::function<void(json&)>& edit) {
    json doc = json::parse(ReadFile(file));
    edit(doc);
    WriteFile(file, doc.dump(1));
}

// Returns a reference into `scene`, so assigning to a field of the result changes the document
// that EditJson writes back. Only top-level objects are searched, and the first match wins. A
// missing object or component throws, because otherwise the case would run on undamaged content
// and fail for a misleading reason.
json& Component(json& scene, const std::string& object, const std::string& type) {
    for (auto& o : scene["objects"]) {
        if (o["name"] == object) {
            for (auto& c : o["components"]) {
                if (c["type"] == type) {
                    return c;
                }
            }
        }
    }
    throw std::runtime_error("fixture: no " + type + " on " + object);
}

TEST(Startup, BrokenContentExitsWithThreeAndNamesFileObjectAndField) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
        std::vector<std::string> mustName;
    };
    // Each case makes one kind of damage and lists words the error text must contain, so that
    // whoever edits the content can find the spot from the message alone.
    const Case cases[] = {
        {"bad JSON", [](const fs::path& d) { WriteFile(d / "scenes/Game.json", R"({"objects": [ {"name": "Managers",)"); },
         {"Game.json", "invalid JSON"}},
        {"unknown component",
         [](const fs::path& d) { EditJson(d / "scenes/Game.json", [](json& s) { s["objects"][0]["components"].push_back({{"type", "Nonsense"}}); }); },
         {"Game.json", "Managers", "Nonsense"}},
        {"wrong field type",
         [](const fs::path& d) { EditJson(d / "scenes/Game.json", [](json& s) { Component(s, "Managers", "LevelManager")["isTest"] = 1; }); },
         {"Game.json", "Managers", "LevelManager", "isTest"}},
        {"dangling asset",
         [](const fs::path& d) { EditJson(d / "scenes/Game.json", [](json& s) { Component(s, "Managers", "GameManager")["setting"] = "Nope"; }); },
         {"Game.json", "Managers", "setting", "Nope"}},
        {"missing tuning field", [](const fs::path& d) { EditJson(d / "settings.json", [](json& s) { s.erase("startRadius"); }); },
         {"settings.json", "startRadius"}},
        {"empty level list", [](const fs::path& d) { EditJson(d / "levels.json", [](json& s) { s["levelList"] = json::array(); }); },
         {"levelList"}},
        {"fewer level moneys than scenes",
         [](const fs::path& d) { EditJson(d / "settings.json", [](json& s) { s["levelMinMoneys"] = json::array({{{"significant", 1}, {"power", 0}}}); }); },
         {"settings.json", "levelMinMoneys"}},
        {"path without length",
         [](const fs::path& d) {
             // Both anchors are the same point, so the path between them has length zero.
             EditJson(d / "scenes/Level1.json", [](json& s) { Component(s, "RoadEW", "PathCreator")["anchors"] = json::array({{1, 0, 2}, {1, 0, 2}}); });
         },
         {"Level1.json", "RoadEW", "anchors"}},
        {"mesh index past its vertices",
         [](const fs::path& d) { EditJson(d / "meshes/KerbPiece.json", [](json& m) { m["triangles"][0] = 99; }); },
         {"KerbPiece.json", "99"}},
    };
    for (const Case& c : cases) {
        const auto r = RunOnBrokenCopy(c.breakIt);
        EXPECT_EQ(r.exitCode, 3) << c.name << "\n" << r.err;
        for (const auto& word : c.mustName) {
            EXPECT_NE(r.err.find(word), std::string::npos) << c.name << ": no '" << word << "' in\n" << r.err;
        }
        // Nothing on standard output means the content was refused before the first event was
        // printed.
        EXPECT_TRUE(r.out.empty()) << c.name;
    }
}

// A root that is not an object is refused with exit code 2, distinct from the 3 for broken
// content. An object holding an unusable value still lets the game run: the string "soon" for a
// time is reported by its key and the exit code stays 0.
TEST(Startup, RemoteConfigFileThatIsNotAnObjectIsAUsageError) {
    TempDir dir;
    WriteFile(dir.path() / "remote.json", "[1, 2]");
    const auto bad = RunProcess({HOLEGAME_EXE, "--headless", "--frames", "2", "--save-dir", dir.path().string(), "--remote-config",
                                 (dir.path() / "remote.json").string()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("remote.json"), std::string::npos) << bad.err;

    WriteFile(dir.path() / "remote.json", R"({"boost_count_per_level": -2, "interstitial_time": "soon"})");
    const auto ok = RunProcess({HOLEGAME_EXE, "--headless", "--frames", "2", "--save-dir", dir.path().string(), "--remote-config",
                                (dir.path() / "remote.json").string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.err.find("interstitial_time"), std::string::npos) << ok.err;  // one warning, the default kept
}

}  // namespace
