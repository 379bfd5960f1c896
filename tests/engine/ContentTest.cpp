/*
 * Tests how JSON content becomes live objects, and how faults in it are reported. Two test
 * components, Mover and Linker, write to a shared log when they come to life, so the tests can
 * compare the order of events as well as the resulting fields. TestLibrary registers these
 * components, two asset types and the layer names, then loads either the good content from the
 * source tree or a small folder that TempContent writes to disk. Scenes are built through the
 * engine and templates through Instantiate, while Check goes over the same content without
 * bringing a component to life.
 */
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::ContentLibrary;
using eng::Engine;
using eng::GameObject;
using eng::Ref;
using testing::HasSubstr;
using testing::StartsWith;

// The path starts from a macro set by the build, so the tests do not depend on the working
// directory.
const fs::path kGood = fs::path(HOLE_SOURCE_DIR) / "tests/data/content/good";

// Shared by every component in the process, so a test that reads it has to clear it first.
std::vector<std::string> g_log;

enum class Mode { Slow, Fast };

struct Price {
    int32_t amount = 0;
    int32_t power = 0;
};

struct Tuning {
    float gravity = 0.0f;
};

// A second asset type, needed to show that a Linker refuses an asset that exists but is of the
// wrong type.
struct Note {
    std::string text;
};

} // namespace

namespace eng {
// The specialisations have to stand in namespace eng, and ahead of the registration code that
// reads fields of these types. The order of the names here is the order in which the error message
// lists them: "expected one of Slow, Fast".
template <> struct ContentEnumNames<Mode> {
    static std::span<const EnumName<Mode>> Names() {
        // Static storage, because the returned span only points at the array and has to stay valid
        // after the call.
        static constexpr EnumName<Mode> kNames[] = {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}};
        return kNames;
    }
};
template <> struct ContentTraits<Price> {
    static void Read(const nlohmann::json& value, FieldContext& context, Price& out) {
        context.ExpectObject(value, {"amount", "power"});
        context.Member(value, "amount", out.amount);
        context.Member(value, "power", out.power);
    }
};
} // namespace eng

namespace {

// Logs what its fields hold when it comes to life, and when it starts.
class Mover : public eng::Behaviour {
public:
    float speed = 0.0f;
    int32_t count = 0;
    Mode mode = Mode::Slow;
    glm::vec3 offset{0.0f};
    std::vector<float> steps;
    Price price;
    uint32_t seed = 0;
    glm::quat spin{1.0f, 0.0f, 0.0f, 0.0f};
    eng::AnimationCurve curve;
    // The world position as OnCreate sees it, kept so that a test can prove the transform was
    // placed before the component came to life.
    glm::vec3 positionAtCreate{0.0f};
    // One hook for all Movers, so whatever is put here has to check which Mover is calling. An
    // empty function means that nothing happens in a frame.
    static inline std::function<void(Mover&)> onFrame;

    void OnCreate() override {
        positionAtCreate = transform().position();
        g_log.push_back(gameObject()->name + ":mover " + Format(speed));
    }
    void OnStart() override { g_log.push_back(gameObject()->name + ":start"); }
    void OnFrame() override {
        if (onFrame) {
            onFrame(*this);
        }
    }
    // Shortens the six decimals of std::to_string: 2.5 gives "2.500000" and then "2.5", while 4
    // gives "4.000000", then "4." and then "4". The decimal point stops the search for zeros, so
    // 10 does not shrink to 1.
    static std::string Format(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        }
        return s;
    }
};

// Every kind of reference.
class Linker : public eng::Behaviour {
public:
    Ref<GameObject> target;
    Ref<Mover> mover;
    Ref<eng::Transform> pivot;
    std::vector<Ref<GameObject>> path;
    const eng::Template* spawn = nullptr;
    Tuning* tuning = nullptr;

    void OnCreate() override {
        // Names the target from inside OnCreate, so the log shows whether the reference was
        // already resolved then. An unset target is written as "null" and not followed.
        g_log.push_back(gameObject()->name + ":linker " + (target ? target->name : std::string("null")));
    }
};

// Binds the JSON field names to the members. The order of the calls matters to the tests, since
// the "unknown field" message lists Mover's fields in this order. For Mover, speed is the one
// field that must be present, which the cases on missing fields rely on.
void RegisterTestComponents(eng::ComponentRegistry& registry) {
    registry.RegisterComponent<Mover>("Mover", [](Mover& c, eng::FieldReader& r) {
        r.Field("speed", c.speed);
        r.OptionalField("count", c.count);
        r.OptionalField("mode", c.mode);
        r.OptionalField("offset", c.offset);
        r.OptionalField("steps", c.steps);
        r.OptionalField("price", c.price);
        r.OptionalField("seed", c.seed);
        r.OptionalField("spin", c.spin);
        r.OptionalField("curve", c.curve);
    });
    registry.RegisterComponent<Linker>("Linker", [](Linker& c, eng::FieldReader& r) {
        r.ObjectReference("target", c.target);
        r.ComponentReference("mover", c.mover);
        r.ComponentReference("pivot", c.pivot);
        r.ObjectReference("path", c.path);
        r.TemplateReference("spawn", c.spawn);
        r.AssetReference("tuning", c.tuning);
    });
}

// A library over the test components, the "Tuning" asset type and two named layers.
struct TestLibrary {
    // Declared ahead of the library because members are built in order of declaration and the
    // library is constructed from the registry. The components are registered only afterwards, in
    // the constructor body.
    eng::ComponentRegistry registry;
    ContentLibrary library{registry};
    TestLibrary() {
        RegisterTestComponents(registry);
        library.RegisterAssetType<Tuning>("Tuning",
                                          [](const nlohmann::json& document, const std::string& file) {
                                              Tuning t;
                                              // Only the file is given, with the other parts left
                                              // empty, so a fault in an asset is reported as
                                              // "tuning.json: field 'gravity': ..." without an
                                              // object or a component.
                                              eng::FieldContext context(file, "", "", "");
                                              context.ExpectObject(document, {"gravity"});
                                              context.Member(document, "gravity", t.gravity);
                                              return t;
                                          });
        library.RegisterAssetType<Note>("Note", [](const nlohmann::json& document, const std::string& file) {
            Note n;
            eng::FieldContext(file, "", "", "").Member(document, "text", n.text);
            return n;
        });
        // Only two names resolve: "Default" to 0 and "Hole" to 8. For any other name the empty
        // optional leads to the "unknown layer" error that the tests expect.
        library.SetLayerLookup([](const std::string& name) -> std::optional<int> {
            if (name == "Default") {
                return 0;
            }
            // The optional is spelled out because a plain int and std::nullopt have no common type
            // for the conditional operator.
            return name == "Hole" ? std::optional<int>(8) : std::nullopt;
        });
    }
};

// Finds an object by a path such as "Town/Hole/Disk". The part before the first slash must be the
// name of a scene root, and the rest is looked up below that root. If the rest is not found there,
// the search goes on with the next root, and the result is null when no root fits.
GameObject* FindPath(Engine& engine, const std::string& path) {
    for (eng::Scene* scene : engine.loadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            const auto slash = path.find('/');
            if (root->name == path.substr(0, slash)) {
                if (slash == std::string::npos) {
                    return root;
                }
                if (eng::Transform* t = root->transform().Find(path.substr(slash + 1))) {
                    return t->gameObject();
                }
            }
        }
    }
    return nullptr;
}

// Compares each component on its own with a tolerance of 1e-4, since rotated positions are not
// exact.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class ContentScene : public testing::Test {
protected:
    // Clears what an earlier test may have left in the globals, then loads the good content and
    // makes its scenes known to the engine, so that a test can load them by name.
    void SetUp() override {
        g_log.clear();
        Mover::onFrame = nullptr;
        content.library.Load(kGood);
        content.library.RegisterScenes(engine);
    }
    // A hook captures locals of its test by reference, so it must not outlive that test.
    void TearDown() override { Mover::onFrame = nullptr; }
    Engine engine;
    TestLibrary content;
};

TEST_F(ContentScene, ObjectsComeToLifeWithFieldsAndReferencesAlreadySet) {
    engine.LoadSceneAdditive("Town");
    // Parents come before their children, and on one object the Mover comes before the Linker.
    // "Hole:linker Disk" shows that a reference to a child is resolved before the parent's
    // OnCreate runs. There are no start entries because no frame has run yet.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Town:mover 2.5", "Hole:mover 4", "Hole:linker Disk",
                                               "Crate A:mover 1", "Crate A:linker Lid", "Crate B:mover 9",
                                               "Crate B:linker Lid"}));

    GameObject* town = FindPath(engine, "Town");
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->tag, "Level");
    const Mover* m = town->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(m->mode, Mode::Fast);
    EXPECT_TRUE(Near(m->offset, {1, 2, 3}));
    EXPECT_EQ(m->steps, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(m->price.amount, 7);
    EXPECT_EQ(m->price.power, 2);
    // Above the largest signed 32-bit value, 2147483647, so the field must be read as unsigned.
    EXPECT_EQ(m->seed, 4000000000u);
    EXPECT_TRUE(Near(m->spin * glm::vec3(1, 0, 0), {0, 1, 0})); // 90° about z
    EXPECT_FLOAT_EQ(m->curve.Evaluate(0.5f), 5.0f);

    // Transforms: local values as written, world values through the parent (turned 90° about y).
    GameObject* hole = FindPath(engine, "Town/Hole");
    GameObject* disk = FindPath(engine, "Town/Hole/Disk");
    ASSERT_TRUE(hole && disk);
    EXPECT_EQ(hole->layer(), 8);
    EXPECT_TRUE(Near(hole->transform().localScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(hole->transform().position(), {10, 0, -1}));
    EXPECT_TRUE(Near(disk->transform().position(), {10, 2, -1}));
    EXPECT_TRUE(Near(town->transform().forward(), {1, 0, 0}));

    GameObject* hidden = FindPath(engine, "Town/Hidden");
    ASSERT_NE(hidden, nullptr);
    // An inactive object is still built and can still be found by its path.
    EXPECT_FALSE(hidden->activeSelf());

    // References: each to the object the path names.
    const Linker* l = hole->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->target.Get(), disk);
    EXPECT_EQ(l->mover.Get(), m);
    EXPECT_EQ(l->pivot.Get(), &disk->transform());
    ASSERT_EQ(l->path.size(), 3u);
    EXPECT_EQ(l->path[0].Get(), town);
    // An empty entry keeps its place in the list, so the entry after it stays at index 2.
    EXPECT_FALSE(l->path[1].IsSet());
    EXPECT_EQ(l->path[2].Get(), FindPath(engine, "Town/Crate B/Lid"));
    // The field points at the library's own template and not at a copy of it.
    EXPECT_EQ(l->spawn, content.library.FindTemplate("Crate"));
    ASSERT_NE(l->tuning, nullptr);
    EXPECT_FLOAT_EQ(l->tuning->gravity, 9.5f);
}

TEST_F(ContentScene, TemplateInstancesTakeTheirOverridesAndReferToTheirOwnParts) {
    engine.LoadSceneAdditive("Town");
    GameObject* a = FindPath(engine, "Town/Crate A");
    GameObject* b = FindPath(engine, "Town/Crate B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag, "Untagged");
    EXPECT_EQ(b->tag, "Big");
    EXPECT_TRUE(Near(a->transform().localPosition(), {0, 0, 5}));
    // Compare with the position above, which belongs to the instance: what an instance leaves out
    // comes from the template.
    EXPECT_TRUE(Near(a->transform().localScale(), {0.5f, 0.5f, 0.5f})); // the template's, not overridden
    EXPECT_EQ(a->GetComponent<Mover>()->count, 1);
    EXPECT_FLOAT_EQ(b->GetComponent<Mover>()->speed, 9.0f);
    EXPECT_EQ(b->GetComponent<Mover>()->count, 1); // fields not overridden keep the template's values
    // The template writes "Crate/Lid": each instance finds its own lid, though renamed.
    EXPECT_EQ(a->GetComponent<Linker>()->target.Get(), FindPath(engine, "Town/Crate A/Lid"));
    EXPECT_EQ(b->GetComponent<Linker>()->target.Get(), FindPath(engine, "Town/Crate B/Lid"));
    EXPECT_EQ(b->GetComponent<Linker>()->mover.Get(), b->GetComponent<Mover>());
    EXPECT_NE(FindPath(engine, "Town/Crate B/Sticker"), nullptr); // a child the instance adds
}

TEST_F(ContentScene, InstantiateDuringAFrameBringsTheCopyToLifeAtOnceAndStartsItNextStep) {
    engine.LoadSceneAdditive("Empty");
    GameObject* holder = engine.CreateGameObject("Holder");
    holder->transform().SetPosition({0, 10, 0});
    holder->AddComponent<Mover>();
    const eng::Template& crate = content.library.GetTemplate("Crate");
    Ref<GameObject> copy;
    // The hook runs for every Mover, and that includes the one on the new copy. The check on the
    // holder and on the copy limits it to a single instantiation; otherwise the second frame would
    // add another crate and more log entries.
    Mover::onFrame = [&](Mover& self) {
        if (self.gameObject() != holder || copy.IsSet()) {
            return;
        }
        // The two markers enclose the call in the log, so entries between them must have been
        // written while Instantiate was running.
        g_log.push_back("instantiate");
        copy = eng::Instantiate(crate, &holder->transform(), {3, 4, 5}, eng::EulerToQuat({0, 90, 0}));
        g_log.push_back("returned");
    };
    // The first frame starts the holder and then runs its hook, which makes the copy.
    engine.Frame(0.02f);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Crate");
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    // The holder stands at height 10, yet the copy is at (3, 4, 5) and not at (3, 14, 5), so the
    // position passed to Instantiate is in world space and not relative to the parent.
    EXPECT_TRUE(Near(copy->GetComponent<Mover>()->positionAtCreate, {3, 4, 5}));
    EXPECT_TRUE(Near(copy->transform().forward(), {1, 0, 0}));
    EXPECT_EQ(copy->GetComponent<Linker>()->target.Get(), copy->transform().Find("Lid")->gameObject());
    // The copy was made in the middle of the first frame, so its OnStart is due only now.
    engine.Frame(0.02f);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"Holder:mover 0", "Holder:start", "instantiate", "Crate:mover 1",
                                        "Crate:linker Lid", "returned", "Crate:start"}));
    // The template's identity does not change with its copies.
    EXPECT_EQ(&content.library.GetTemplate("Crate"), &crate);
    EXPECT_NE(crate.GetInstanceID(), copy->GetInstanceID());
}

// ---- broken content

class TempContent {
public:
    // Starts from a small set of content files without faults and lays the given files over it by
    // path. A case therefore writes only the file that it breaks, or adds one such as readme.json,
    // and any error in the report comes from that change.
    explicit TempContent(const std::map<std::string, std::string>& files) {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for several folders within one process.
        _dir = fs::path(testing::TempDir()) /
               ("content_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids are reused, so a folder of the same name may be left over from a run that
        // never reached the destructor.
        fs::remove_all(_dir);
        std::map<std::string, std::string> all = {
            {"assets.json", R"({"Tuning": {"type": "Tuning", "file": "tuning.json"}})"},
            {"tuning.json", R"({"gravity": 1})"},
            {"scenes.json", R"({"scenes": ["Town"]})"},
            {"scenes/Town.json", R"({"objects": []})"},
            {"templates/Crate.json",
             R"({"name": "Crate", "components": [{"type": "Mover", "speed": 1}], "children": [{"name": "Lid"}]})"},
        };
        for (const auto& [path, text] : files) {
            all[path] = text;
        }
        for (const auto& [path, text] : all) {
            fs::create_directories((_dir / path).parent_path());
            // The stream is a temporary that closes at the end of the statement, so the text is on
            // disk before the library reads it.
            std::ofstream(_dir / path) << text;
        }
    }
    ~TempContent() { fs::remove_all(_dir); }
    [[nodiscard]] const fs::path& dir() const { return _dir; }
    // The message with the folder taken off the file's path.
    [[nodiscard]] std::string Relative(const std::string& message) const {
        std::string text = message;
        const std::string prefix = _dir.string() + "/";
        // Searches from the start after each removal, because a whole report can name the folder
        // many times. Each pass removes one occurrence, so the loop ends.
        for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix)) {
            text.erase(at, prefix.size());
        }
        return text;
    }

private:
    fs::path _dir;
};

// Wraps a comma-separated list of objects into a complete scene document. An empty string would
// give a scene without objects.
std::string Town(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// All the Linker fields except target, each empty. A case that adds them to its own target has no
// other reference that could fail.
const std::string kLinkerFields =
    R"("mover": null, "pivot": null, "path": [], "spawn": null, "tuning": null)";

// Each case breaks one thing in otherwise sound content, and the report must hold exactly one
// error that names the place.
TEST(ContentErrors, EachBrokenFileIsReportedWithFileObjectComponentAndField) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::string message; // the report's one error starts with this
    };
    const std::vector<Case> cases = {
        {"bad JSON",
         {{"scenes/Town.json", "{\n  \"objects\": [\n    {\"name\": \"Town\",}\n  ]\n}"}},
         "scenes/Town.json:3:21: invalid JSON: syntax error while parsing object key - unexpected '}'"},
        {"unknown component type",
         {{"scenes/Town.json",
           Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": 1}, {"type": "Mvoer"}]})")}},
         "scenes/Town.json: object 'Town': field 'components[1].type': unknown component type 'Mvoer'"},
        {"missing required field",
         {{"scenes/Town.json",
           Town(R"({"name": "Town", "children": [{"name": "Hole", "components": [{"type": "Mover"}]}]})")}},
         "scenes/Town.json: object 'Town/Hole': component 'Mover': field 'speed': missing required field"},
        {"fraction for an int",
         {{"scenes/Town.json",
           Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": 1, "count": 2.5}]})")}},
         "scenes/Town.json: object 'Town': component 'Mover': field 'count': expected a whole number, found "
         "the number 2.5"},
        {"int beyond 32 bits",
         {{"scenes/Town.json",
           Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": 1, "count": 5000000000}]})")}},
         "scenes/Town.json: object 'Town': component 'Mover': field 'count': expected a whole number within "
         "32 bits, "
         "found the number 5000000000"},
        {"string for a number",
         {{"scenes/Town.json",
           Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": "fast"}]})")}},
         "scenes/Town.json: object 'Town': component 'Mover': field 'speed': expected a number, found the "
         "string \"fast\""},
        {"null for a number",
         {{"scenes/Town.json",
           Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": null}]})")}},
         "scenes/Town.json: object 'Town': component 'Mover': field 'speed': expected a number, found null"},
        {"enum name",
         {{"scenes/Town.json",
           Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": 1, "mode": "Fastest"}]})")}},
         "scenes/Town.json: object 'Town': component 'Mover': field 'mode': expected one of Slow, Fast, "
         "found the string \"Fastest\""},
        {"vector length",
         {{"scenes/Town.json", Town(R"({"name": "Town", "position": [1, 2]})")}},
         "scenes/Town.json: object 'Town': field 'position': expected an array of 3 numbers, found an array"},
        {"unknown field",
         {{"scenes/Town.json",
           Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": 1, "sped": 2}]})")}},
         "scenes/Town.json: object 'Town': component 'Mover': field 'sped': unknown field (Mover has: speed, "
         "count, mode, "
         "offset, steps, price, seed, spin, curve)"},
        {"unknown object field",
         {{"scenes/Town.json", Town(R"({"name": "Town", "postion": [0, 0, 0]})")}},
         "scenes/Town.json: object 'Town': field 'postion': unknown field"},
        {"dangling object reference",
         {{"scenes/Town.json",
           Town(
               R"({"name": "Town", "children": [{"name": "Hole"}], "components": [{"type": "Linker", "target": "Town/Hol", )" +
               kLinkerFields + "}]}")}},
         "scenes/Town.json: object 'Town': component 'Linker': field 'target': 'Town/Hol' is not an object "
         "of scene 'Town' "
         "(there: Town/Hole)"},
        {"reference to a missing component",
         {{"scenes/Town.json",
           Town(
               R"({"name": "Town", "components": [{"type": "Linker", "target": null, "mover": "Town", "pivot": null, "path": [], "spawn": null, "tuning": null}]})")}},
         "scenes/Town.json: object 'Town': component 'Linker': field 'mover': 'Town' has no Mover component"},
        {"dangling template reference",
         {{"scenes/Town.json",
           Town(
               R"({"name": "Town", "components": [{"type": "Linker", "target": null, "mover": null, "pivot": null, "path": [], "spawn": "Crat", "tuning": null}]})")}},
         "scenes/Town.json: object 'Town': component 'Linker': field 'spawn': no template named 'Crat'"},
        {"dangling template instance",
         {{"scenes/Town.json", Town(R"({"template": "Crat", "name": "Box"})")}},
         "scenes/Town.json: object 'Box': field 'template': no template named 'Crat'"},
        {"missing asset",
         {{"scenes/Town.json",
           Town(
               R"({"name": "Town", "components": [{"type": "Linker", "target": null, "mover": null, "pivot": null, "path": [], "spawn": null, "tuning": "Tunning"}]})")}},
         "scenes/Town.json: object 'Town': component 'Linker': field 'tuning': no asset named 'Tunning' in "
         "the asset index"},
        {"asset of another type",
         {{"assets.json",
           R"({"Tuning": {"type": "Tuning", "file": "tuning.json"}, "Readme": {"type": "Note", "file": "readme.json"}})"},
          {"readme.json", R"({"text": "hello"})"},
          {"scenes/Town.json",
           Town(
               R"({"name": "Town", "components": [{"type": "Linker", "target": null, "mover": null, "pivot": null, "path": [], "spawn": null, "tuning": "Readme"}]})")}},
         "scenes/Town.json: object 'Town': component 'Linker': field 'tuning': asset 'Readme' is a Note, not "
         "a Tuning"},
        {"unknown layer name",
         {{"scenes/Town.json", Town(R"({"name": "Town", "layer": "Hol"})")}},
         "scenes/Town.json: object 'Town': field 'layer': unknown layer 'Hol'"},
        {"override of a missing component",
         {{"scenes/Town.json",
           Town(
               R"({"template": "Crate", "name": "Box", "components": [{"type": "Linker", "target": null}]})")}},
         "scenes/Town.json: object 'Box': field 'components[0].type': template 'Crate' has no component "
         "'Linker' to override"},
        {"bad override value names the scene",
         {{"scenes/Town.json",
           Town(R"({"template": "Crate", "name": "Box", "components": [{"type": "Mover", "speed": "x"}]})")}},
         "scenes/Town.json: object 'Box': component 'Mover': field 'speed': expected a number, found the "
         "string \"x\""},
        {"bad template value names the template",
         {{"templates/Crate.json", R"({"name": "Crate", "components": [{"type": "Mover", "speed": true}]})"}},
         "templates/Crate.json: object 'Crate': component 'Mover': field 'speed': expected a number, found "
         "true"},
        {"template containing itself",
         {{"templates/Crate.json",
           R"({"name": "Crate", "children": [{"template": "Crate", "name": "Inner"}]})"}},
         "templates/Crate.json: object 'Crate/Inner': field 'template': template 'Crate' contains itself: "
         "Crate > Crate"},
        {"unknown asset type",
         {{"assets.json", R"({"Tuning": {"type": "Tunnig", "file": "tuning.json"}})"}},
         "assets.json: object 'Tuning': field 'type': unknown asset type 'Tunnig' (known: Note, Tuning)"},
        {"scene missing from the folder",
         {{"scenes.json", R"({"scenes": ["Town", "Tonw"]})"}},
         "scenes.json: field 'scenes[1]': no scene file scenes/Tonw.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new library and a new folder for each case, so no content or error carries over to the
        // next one.
        TestLibrary content;
        const TempContent folder(c.files);
        // Whether Load throws depends on the fault. Both outcomes are accepted here, since the
        // test is about the report that Check gives afterwards.
        try {
            content.library.Load(folder.dir());
        } catch (const eng::ContentError&) {
            // Load refuses what it cannot read; Check still reports it.
        }
        const eng::ContentReport report = content.library.Check();
        // Exactly one error also means that a fault does not set off further errors elsewhere. The
        // check stops the test before errors[0] is read from an empty list.
        ASSERT_EQ(report.errors.size(), 1u) << folder.Relative(report.Format());
        EXPECT_THAT(folder.Relative(report.errors[0].what()), StartsWith(c.message));
    }
}

TEST(ContentErrors, ErrorsCarryTheirParts) {
    TestLibrary content;
    const TempContent folder(std::map<std::string, std::string>{
        {"scenes/Town.json", "{\"objects\": [\n{\"name\": \"Town\", \"components\": [{\"type\": \"Mover\", "
                             "\"speed\": \"x\"}]},\n]}"}});
    try {
        content.library.Load(folder.dir());
        // FAIL records the failure and returns from the test. It is not a ContentError, so the
        // handler below does not hide it.
        FAIL() << "Load accepted a file that is not JSON";
    } catch (const eng::ContentError& error) {
        EXPECT_EQ(folder.Relative(error.file), "scenes/Town.json");
        EXPECT_EQ(error.line, 3);
        EXPECT_EQ(error.column, 1);
    }
    const TempContent fields(std::map<std::string, std::string>{
        {"scenes/Town.json", Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": "x"}]})")}});
    // The same library loads a second folder after the failed attempt. This Load succeeds, as a
    // wrong field value is found only by Check, and the single error below shows that nothing of
    // the first folder remains.
    content.library.Load(fields.dir());
    const eng::ContentReport report = content.library.Check();
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].object, "Town");
    EXPECT_EQ(report.errors[0].component, "Mover");
    EXPECT_EQ(report.errors[0].field, "speed");
    EXPECT_EQ(report.errors[0].problem, "expected a number, found the string \"x\"");
}

// Spreads five faults over an asset, a template and a scene, two of them in one component, to show
// that Check does not stop at the first.
TEST(ContentCheck, CollectsEveryErrorWithoutRunningAnyComponent) {
    g_log.clear();
    TestLibrary content;
    const TempContent folder({
        {"scenes/Town.json",
         Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": "x", "count": 0.5}]},
                                    {"name": "Shop", "layer": "Nope", "components": [{"type": "Mover", "speed": 1}]})")},
        {"templates/Crate.json", R"({"name": "Crate", "components": [{"type": "Mover"}]})"},
        {"tuning.json", R"({"gravity": "down"})"},
    });
    EXPECT_THROW(content.library.Load(folder.dir()), eng::ContentError); // the asset cannot be read
    const eng::ContentReport report = content.library.Check();
    std::vector<std::string> messages;
    for (const eng::ContentError& e : report.errors) {
        messages.push_back(folder.Relative(e.what()));
    }
    // The order of the errors is left open, but the list must match completely: a missing message
    // or an extra one fails the test.
    EXPECT_THAT(
        messages,
        testing::UnorderedElementsAre(
            "tuning.json: field 'gravity': expected a number, found the string \"down\"",
            "templates/Crate.json: object 'Crate': component 'Mover': field 'speed': missing required field",
            "scenes/Town.json: object 'Town': component 'Mover': field 'speed': expected a number, found the "
            "string \"x\"",
            "scenes/Town.json: object 'Town': component 'Mover': field 'count': expected a whole number, "
            "found "
            "the number 0.5",
            "scenes/Town.json: object 'Shop': field 'layer': unknown layer 'Nope'"));
    EXPECT_FALSE(report.ok());
    const std::string text = folder.Relative(report.Format());
    // The summary still counts the objects and components of a template or scene that has errors.
    EXPECT_THAT(
        text,
        HasSubstr("checked template 'Crate' in templates/Crate.json: 1 objects, 1 components, 0 references"));
    EXPECT_THAT(text,
                HasSubstr("checked scene 'Town' in scenes/Town.json: 2 objects, 2 components, 0 references"));
    // One error from the asset, one from the template and three from the scene.
    EXPECT_THAT(text, testing::EndsWith("content has 5 errors\n"));
    EXPECT_TRUE(g_log.empty()) << "a component came to life while checking";

    TestLibrary good;
    good.library.Load(kGood);
    const eng::ContentReport clean = good.library.Check();
    EXPECT_TRUE(clean.ok()) << clean.Format();
    // The log has not been cleared since the start of the test, so this covers the check of the
    // good content as well as that of the broken content.
    EXPECT_TRUE(g_log.empty());
}

TEST(ContentBuild, ABrokenBuildLeavesNothingBehind) {
    g_log.clear();
    Engine engine;
    TestLibrary content;
    // Only building finds these faults: Load reads the files and accepts them.
    const TempContent folder({
        {"scenes/Town.json", Town(R"({"name": "Town", "components": [{"type": "Mover", "speed": 1}],
                                     "children": [{"name": "Hole", "components": [{"type": "Mover", "speed": "x"}]}]})")},
        {"templates/Crate.json",
         R"({"name": "Crate", "components": [{"type": "Mover", "speed": 1}, {"type": "Mover"}]})"},
    });
    // Not wrapped in a check: if Load threw here, the test would fail, and the faults below would
    // not be those of the build.
    content.library.Load(folder.dir());
    content.library.RegisterScenes(engine);
    std::vector<std::string> logged;
    eng::Log::SetSink(
        [&](eng::LogLevel, const std::string& line) { logged.push_back(folder.Relative(line)); });
    // The sink refers to the local list and folder. This object is declared after both, so it is
    // destroyed first and removes the sink while they still exist, even when the test ends early.
    struct RestoreSink {
        ~RestoreSink() { eng::Log::SetSink(nullptr); }
    } restore;
    // The fault sits in the child of a sound parent, so leaving out only the broken object would
    // not be enough. The error is both logged once and thrown to the caller.
    EXPECT_THROW(engine.LoadSceneAdditive("Town"), eng::ContentError);
    EXPECT_THAT(logged,
                testing::ElementsAre(StartsWith("scenes/Town.json: object 'Town/Hole': component 'Mover'")));
    std::size_t objects = 0;
    // The comma operator counts the object and then makes true the result of the lambda.
    engine.ForEachLoadedObject([&](GameObject*) { return ++objects, true; });
    EXPECT_EQ(objects, 0u);

    // Created only after the count above, which expects an engine without any object.
    GameObject* parent = engine.CreateGameObject("Parent");
    // The first Mover of this template is complete and the second lacks its speed, so the build
    // fails after one component has been read without fault.
    EXPECT_THROW(eng::Instantiate(content.library.GetTemplate("Crate"), &parent->transform()),
                 eng::ContentError);
    // The parent was there before the call and stays, but no half-built copy may hang below it.
    EXPECT_EQ(parent->transform().childCount(), 0u);
    // Neither build let a sound Mover run its OnCreate, so components come to life only once
    // everything around them has been built.
    EXPECT_TRUE(g_log.empty());
}

} // namespace
