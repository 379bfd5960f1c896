// The real holegame process on the shipped content and on broken copies of it.
#include "tests/support/Process.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

// The shipped content itself, which these tests only read; whatever damages content works on the
// copy that RunOnBrokenCopy makes.
const fs::path kContent = fs::path(HOLE_SOURCE_DIR) / "content";

// Only lines that open with a brace are parsed, so plain text between the event lines is skipped.
// A line that opens with a brace but is not valid JSON makes parse throw, which fails the test.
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
    // Answers whether an object, or a descendant written out under it, holds one of the
    // path-following components.
    auto moves = [](const json& object) {
        // A std::function because the lambda has to call itself by name. It captures itself by
        // reference, which holds since `any` is only called before this scope ends.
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
            // A template without a name goes in under its file name without the extension. Its
            // direct children go in too, because the run's statistics may list a part under its
            // own name.
            movers.insert(t.value("name", entry.path().stem().string()));
            for (const auto& child : t.value("children", json::array())) {
                movers.insert(child.value("name", ""));
            }
        }
    }
    // The scene comes second: its objects are matched against the template names gathered above.
    // This relies on a moving template's name being the same word that scenes use to refer to it.
    const json level = json::parse(ReadFile(kContent / "scenes" / "Level1.json"));
    for (const auto& o : level["objects"]) {
        if (movers.count(o.value("template", "")) != 0) {
            // The scene's own name for the instance joins the template's, so either one is
            // recognised later.
            movers.insert(o.value("name", ""));
        }
    }
    return movers;
}

// Relies on the order of the output: the two events open it and the statistics object, asked for
// by --stats, is the last JSON line. That makes three lines the least a good run can print.
TEST(Startup, GameInitThenLevelLoadThenTheLevelsObjectsComeToRest) {
    TempDir save;
    const auto r = RunProcess({HOLEGAME_EXE, "--headless", "--frames", "300", "--events", "--stats", "--ads",
                               "instant", "--save-dir", save.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "GameInitEvent");
    EXPECT_EQ(lines[1]["event"], "LevelLoadEvent");
    EXPECT_EQ(lines[1]["frame"], lines[0]["frame"]); // answered at once, on the first frame
    const json& stats = lines.back();
    // These two come before the loop: reading a missing key of a const json is undefined, and an
    // empty list would let the loop pass without checking anything.
    ASSERT_TRUE(stats.contains("objects"));
    ASSERT_FALSE(stats["objects"].empty());
    const std::set<std::string> movers = PathMovers();
    for (const auto& o : stats["objects"]) {
        EXPECT_LT(o["position"][1].get<double>(), 60.0) << o; // nothing flew off or floats up
        EXPECT_GT(o["position"][1].get<double>(), -1.0) << o; // and nothing fell through the ground
        // Objects that carry no "asleep" entry are held to the height limits only, and so are the
        // path movers.
        if (o.contains("asleep") && movers.count(o["name"].get<std::string>()) == 0) {
            EXPECT_TRUE(o["asleep"].get<bool>()) << o; // five seconds is time enough to settle
        }
    }
}

// Copies the shipped content, lets `breakIt` damage the copy, runs the game on it.
testsupport::ProcessResult RunOnBrokenCopy(const std::function<void(const fs::path&)>& breakIt,
                                           const std::vector<std::string>& extra = {}) {
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for the calls within one process.
    static int counter = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("holegame-content-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left; fs::copy reports an error
    // when a file already exists at the target.
    fs::remove_all(dir);
    fs::copy(kContent, dir, fs::copy_options::recursive);
    breakIt(dir);
    // A fresh save folder for each run, so no result depends on what an earlier case stored.
    TempDir save;
    std::vector<std::string> args{HOLEGAME_EXE, "--headless", "--frames",   "5",
                                  "--content",  dir.string(), "--save-dir", save.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = RunProcess(args);
    // The copy may go only after RunProcess has returned, since the game reads it while running.
    // The result already holds the exit code and both outputs.
    fs::remove_all(dir);
    return r;
}

// The file must be valid JSON before the edit and is valid again afterwards, so faults of syntax
// are written with WriteFile instead. Layout and key order may change, which means nothing to a
// JSON reader.
void EditJson(const fs::path& file, const std::function<void(json&)>& edit) {
    json doc = json::parse(ReadFile(file));
    edit(doc);
    WriteFile(file, doc.dump(1));
}

// Returns a reference into `scene`, so assigning to it edits the document in place. Only the
// scene's top-level objects are searched. A missing object or component throws: a renamed fixture
// then stops the test rather than leaving the content undamaged.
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
    // `mustName` lists the words the error output has to contain; here they may stand on different
    // lines of it.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
        std::vector<std::string> mustName;
    };
    const Case cases[] = {
        {"bad JSON",
         [](const fs::path& d) {
             // The text stops after a comma inside the first object, so the parser runs out of
             // input.
             WriteFile(d / "scenes/Game.json", R"({"objects": [ {"name": "Managers",)");
         },
         {"Game.json", "invalid JSON"}},
        {"unknown component",
         [](const fs::path& d) {
             EditJson(d / "scenes/Game.json", [](json& s) {
                 // The inner pair makes this an object, {"type": "Nonsense"}, appended as one more
                 // component. The first object has to be "Managers", the name the error is
                 // expected to give.
                 s["objects"][0]["components"].push_back({{"type", "Nonsense"}});
             });
         },
         {"Game.json", "Managers", "Nonsense"}},
        {"wrong field type",
         [](const fs::path& d) {
             EditJson(d / "scenes/Game.json",
                      [](json& s) { Component(s, "Managers", "LevelManager")["isTest"] = 1; });
         },
         {"Game.json", "Managers", "LevelManager", "isTest"}},
        {"dangling asset",
         [](const fs::path& d) {
             EditJson(d / "scenes/Game.json",
                      [](json& s) { Component(s, "Managers", "GameManager")["setting"] = "Nope"; });
         },
         {"Game.json", "Managers", "setting", "Nope"}},
        {"missing tuning field",
         [](const fs::path& d) { EditJson(d / "settings.json", [](json& s) { s.erase("startRadius"); }); },
         {"settings.json", "startRadius"}},
        {"empty level list",
         [](const fs::path& d) {
             EditJson(d / "levels.json", [](json& s) { s["levelList"] = json::array(); });
         },
         {"levelList"}},
        {"fewer level moneys than scenes",
         [](const fs::path& d) {
             EditJson(d / "settings.json", [](json& s) {
                 // One money entry is left for a list of several levels.
                 s["levelMinMoneys"] = json::array({{{"significant", 1}, {"power", 0}}});
             });
         },
         {"settings.json", "levelMinMoneys"}},
        {"path without length",
         [](const fs::path& d) {
             EditJson(d / "scenes/Level1.json", [](json& s) {
                 // Both anchors are the same point, so the path between them has length 0.
                 Component(s, "RoadEW", "PathCreator")["anchors"] = json::array({{1, 0, 2}, {1, 0, 2}});
             });
         },
         {"Level1.json", "RoadEW", "anchors"}},
        {"mesh index past its vertices",
         [](const fs::path& d) {
             // Index 99 is out of range as long as the piece has fewer than 100 vertices.
             EditJson(d / "meshes/KerbPiece.json", [](json& m) { m["triangles"][0] = 99; });
         },
         {"KerbPiece.json", "99"}},
    };
    for (const Case& c : cases) {
        const auto r = RunOnBrokenCopy(c.breakIt);
        EXPECT_EQ(r.exitCode, 3) << c.name << "\n" << r.err;
        for (const auto& word : c.mustName) {
            EXPECT_NE(r.err.find(word), std::string::npos) << c.name << ": no '" << word << "' in\n" << r.err;
        }
        // The complaint belongs on stderr; stdout stays empty when the start is refused.
        EXPECT_TRUE(r.out.empty()) << c.name;
    }
}

// Finds the first component of `type` anywhere under `object` (children included).
json* FindComponent(json& object, const std::string& type) {
    // Asks with contains() first, because operator[] on a non-const object would add the missing
    // key and so change the content under test. An object's own components are tried before its
    // children, and the pointer leads into the document itself.
    if (object.contains("components")) {
        for (auto& c : object["components"]) {
            if (c.value("type", "") == type) {
                return &c;
            }
        }
    }
    if (object.contains("children")) {
        for (auto& child : object["children"]) {
            if (json* found = FindComponent(child, type)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Takes the first match in scene order at any depth, so a case that expects a certain object's
// name in the error depends on that object coming first.
json& ComponentIn(json& scene, const std::string& type) {
    for (auto& o : scene["objects"]) {
        if (json* found = FindComponent(o, type)) {
            return *found;
        }
    }
    throw std::runtime_error("fixture: no " + type + " in the scene");
}

// Removes every object (at any depth) that holds a component of `type` or instances `templateName`.
void EraseObjects(json& list, const std::string& type, const std::string& templateName) {
    for (auto it = list.begin(); it != list.end();) {
        // An empty `templateName` or `type` switches that test off. Without the check, an empty
        // template name would equal the default of every object that has no template, and all of
        // those would be erased.
        bool holds = !templateName.empty() && it->value("template", "") == templateName;
        for (const auto& c : it->value("components", json::array())) {
            holds = holds || (!type.empty() && c.value("type", "") == type);
        }
        if (holds) {
            // erase() returns the entry after the removed one, so the loop must not advance again
            // or it would skip that entry. Children of a removed object go with it; only kept
            // objects are searched deeper.
            it = list.erase(it);
            continue;
        }
        if (it->contains("children")) {
            EraseObjects((*it)["children"], type, templateName);
        }
        ++it;
    }
}

// Content that once passed the check and then crashed, hung or could never be finished in play:
// each is a content error naming the file and the field, both for --check-content and at start-up.
TEST(Startup, ContentThatWouldBreakThePlayIsAContentError) {
    // Stricter than the cases above: all the words of `mustName` must stand together in one error
    // line.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
        std::vector<std::string> mustName;
    };
    // These helpers return a function that runs after they have returned, so it holds its own copy
    // of `edit`; a reference to the parameter would dangle by then.
    const auto level1 = [](const std::function<void(json&)>& edit) {
        return [edit](const fs::path& d) { EditJson(d / "scenes/Level1.json", edit); };
    };
    const auto setting = [](const std::function<void(json&)>& edit) {
        return [edit](const fs::path& d) { EditJson(d / "settings.json", edit); };
    };
    const auto game = [](const std::string& type, const std::string& field, json value) {
        // Copies the arguments for the same reason. The inner lambda may capture by reference
        // because EditJson calls it before returning.
        return [=](const fs::path& d) {
            EditJson(d / "scenes/Game.json", [&](json& s) { Component(s, "Managers", type)[field] = value; });
        };
    };
    const Case cases[] = {
        {"null setting",
         game("GameManager", "setting", nullptr),
         {"Game.json", "Managers", "setting", "null"}},
        {"null level list",
         game("LevelManager", "levelList", nullptr),
         {"Game.json", "Managers", "levelList", "null"}},
        {"empty build order",
         [](const fs::path& d) { WriteFile(d / "scenes.json", R"({"scenes": []})"); },
         {"scenes.json", "empty"}},
        {"game scene not first",
         [](const fs::path& d) {
             WriteFile(d / "scenes.json",
                       R"({"scenes": ["Level1", "Game", "Level2", "Level3", "Level4", "Level5"]})");
         },
         {"scenes.json", "scenes[0]", "Level1"}},
        {"game scene missing",
         [](const fs::path& d) {
             WriteFile(d / "scenes.json",
                       R"({"scenes": ["Level1", "Level2", "Level3", "Level4", "Level5"]})");
         },
         {"scenes.json", "scenes[0]"}},
        {"game scene as a level",
         [](const fs::path& d) {
             // The shipped list has five levels, so the appended entry gets index 5, the one the
             // error must name.
             EditJson(d / "levels.json", [](json& l) { l["levelList"].push_back("Game"); });
         },
         {"levels.json", "levelList[5]", "game scene"}},
        {"path piece scaled to 0",
         level1([](json& s) {
             // The first PathMeshCreator in the scene has to be the one on RoadEW, since the error
             // is expected to name that object.
             ComponentIn(s, "PathMeshCreator")["meshScale"] = {0, 0, 0};
         }),
         {"Level1.json", "RoadEW", "meshScale"}},
        {"flat source piece",
         [](const fs::path& d) {
             EditJson(d / "meshes/KerbPiece.json", [](json& m) {
                 for (auto& v : m["vertices"]) {
                     // With every z at 0 the piece has no extent along that axis. The error is
                     // expected at the scene that lays the piece, not at the mesh file.
                     v[2] = 0;
                 }
             });
         },
         {"Level1.json", "meshScale", "KerbPiece"}},
        {"path piece copies beyond the limit",
         level1([](json& s) { ComponentIn(s, "PathMeshCreator")["count"] = 2000000000; }),
         {"Level1.json", "count", "2000000000"}},
        {"a hundred million particles",
         [](const fs::path& d) {
             EditJson(d / "templates/Grinder.json",
                      [](json& t) { (*FindComponent(t, "ParticleBurst"))["count"] = 100000000; });
         },
         {"Grinder.json", "count", "100000000"}},
        {"negative notification day",
         game("ScheduleNotifications", "scheduleDays", json::array({1, -3})),
         {"Game.json", "scheduleDays", "-3"}},
        {"money power near the 32-bit limit",
         setting([](json& s) { s["levelMinMoneys"][1]["power"] = 2147483000; }),
         {"settings.json", "levelMinMoneys[1]"}},
        {"an object's worth near the 32-bit limit",
         [](const fs::path& d) {
             EditJson(d / "templates/Crate.json",
                      [](json& t) { (*FindComponent(t, "Eatable"))["money"]["power"] = 2147483000; });
         },
         {"Crate.json", "money", "power", "2147483000"}},
        {"capacity 0",
         setting([](json& s) { s["capacityUpgrades"][0]["upgradedValue"] = 0; }),
         {"settings.json", "capacityUpgrades[0].upgradedValue"}},
        {"a start radius of 1e-30",
         setting([](json& s) { s["startRadius"] = 1e-30; }),
         {"settings.json", "startRadius"}},
        {"level without a key spawn point",
         level1([](json& s) { EraseObjects(s["objects"], "LevelKeySpawnPose", ""); }),
         {"Level1.json", "key spawn point"}},
        {"level without a grinder",
         level1([](json& s) { EraseObjects(s["objects"], "", "Grinder"); }),
         {"Level1.json", "grinder"}},
        {"level without a hole",
         level1([](json& s) { EraseObjects(s["objects"], "", "Hole"); }),
         {"Level1.json", "hole"}},
        {"money template without money",
         [](const fs::path& d) {
             EditJson(d / "templates/Money.json", [](json& t) {
                 auto& components = t["components"];
                 // Strips the Money component and leaves a template that is still well formed. The
                 // fault shows only where the settings use it as moneyPrefab, so that is the field
                 // to be named.
                 components.erase(
                     std::remove_if(components.begin(), components.end(),
                                    [](const json& c) { return c.value("type", "") == "Money"; }),
                     components.end());
             });
         },
         {"settings.json", "moneyPrefab", "Money"}},
        {"a model part's name that is a number",
         [](const fs::path& d) {
             EditJson(d / "templates/Mailbox.json", [](json& t) { t["children"][0]["name"] = 7; });
         },
         {"Mailbox.json", "children[0]", "name", "the number 7"}},
        {"a number too big for a double",
         [](const fs::path& d) { WriteFile(d / "levels.json", R"({"levelList": ["Level1"], "x": 1e400})"); },
         {"levels.json", "invalid JSON", "number overflow"}},
        {"objects nested past the limit",
         [](const fs::path& d) {
             // Each pass of the first loop opens one child and each pass of the second closes one;
             // the last brace closes the outermost object. With a single pass the text would be
             // {"name": "Deep", "children": [{"name": "D"}]}.
             std::string deep = R"({"name": "Deep")";
             for (int i = 0; i < 1000; ++i) {
                 deep += R"(, "children": [{"name": "D")";
             }
             for (int i = 0; i < 1000; ++i) {
                 deep += "}]";
             }
             WriteFile(d / "templates/Deep.json", deep + "}");
         },
         {"Deep.json", "nested deeper than the limit"}},
        {"templates fanning out to a million objects",
         [](const fs::path& d) {
             WriteFile(d / "templates/Fan0.json", R"({"name": "Fan0"})");
             // Each template holds two instances of the one before, so its size is twice the
             // previous plus one: 1, 3, 7 and so on, up to 2097151 objects for Fan20, out of 21
             // tiny files.
             for (int i = 1; i <= 20; ++i) {
                 const std::string inner = "Fan" + std::to_string(i - 1);
                 WriteFile(d / ("templates/Fan" + std::to_string(i) + ".json"),
                           json{{"name", "Fan" + std::to_string(i)},
                                {"children", json::array({{{"template", inner}}, {{"template", inner}}})}}
                               .dump());
             }
         },
         {"Fan20.json", "template 'Fan20'", "20000 objects"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With --check-content the errors are read from stdout, while a refused start reports on
        // stderr.
        const auto checked = RunOnBrokenCopy(c.breakIt, {"--check-content"});
        EXPECT_EQ(checked.exitCode, 3) << checked.out << checked.err;
        // Every named word in one error line.
        bool named = false;
        std::istringstream lines(checked.out);
        for (std::string line; std::getline(lines, line) && !named;) {
            // rfind with position 0 tests for a prefix: only lines that begin with "error: "
            // count.
            named = line.rfind("error: ", 0) == 0 &&
                    std::all_of(c.mustName.begin(), c.mustName.end(),
                                [&line](const std::string& w) { return line.find(w) != std::string::npos; });
        }
        EXPECT_TRUE(named) << "no error line names all of the expected words in\n" << checked.out;
    }
    // The same faults stop a start before the first frame.
    const auto started = RunOnBrokenCopy(cases[0].breakIt);
    EXPECT_EQ(started.exitCode, 3) << started.err;
    EXPECT_NE(started.err.find("setting"), std::string::npos) << started.err;
}

TEST(Startup, RemoteConfigFileThatIsNotAnObjectIsAUsageError) {
    TempDir dir;
    // Valid JSON of the wrong kind, an array. Exit code 2 sets a bad command-line input apart from
    // the 3 of broken content.
    WriteFile(dir.path() / "remote.json", "[1, 2]");
    const auto bad =
        RunProcess({HOLEGAME_EXE, "--headless", "--frames", "2", "--save-dir", dir.path().string(),
                    "--remote-config", (dir.path() / "remote.json").string()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("remote.json"), std::string::npos) << bad.err;

    // The same file as an object is accepted: a text under interstitial_time brings a warning that
    // names the key, and the run still ends with 0.
    WriteFile(dir.path() / "remote.json", R"({"boost_count_per_level": -2, "interstitial_time": "soon"})");
    const auto ok =
        RunProcess({HOLEGAME_EXE, "--headless", "--frames", "2", "--save-dir", dir.path().string(),
                    "--remote-config", (dir.path() / "remote.json").string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.err.find("interstitial_time"), std::string::npos) << ok.err; // one warning, the default kept
}

} // namespace
