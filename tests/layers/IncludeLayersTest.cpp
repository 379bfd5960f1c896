// Every #include of the source tree against the layers: a folder includes only its own layer and
// the layers below it, SDL and GL headers only in the renderer and the app, Bullet headers only
// in the engine. The build's include roots already stop most wrong includes from compiling; this
// reads the files themselves, so a path that climbs out ("../") or a system header in the wrong
// place fails too.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each source folder and the folders it may include, its own among them. Tests and benchmarks
// sit on top of everything.
const std::map<std::string, std::set<std::string>>& Layers() {
    static const std::map<std::string, std::set<std::string>> layers = [] {
        std::map<std::string, std::set<std::string>> l;
        l["engine"] = {"engine"};
        l["framework"] = {"framework", "engine"};
        l["platform"] = {"platform", "engine"};
        l["core"] = {"core", "framework", "platform", "engine"};
        l["services"] = {"services", "core", "framework", "platform", "engine"};
        l["geometry"] = {"geometry", "framework", "engine"};
        l["gameplay"] = {"gameplay", "geometry", "services", "core", "framework", "platform", "engine"};
        l["levels"] = l["gameplay"];
        l["levels"].insert("levels");
        l["ui"] = l["levels"];
        l["ui"].insert("ui");
        l["render"] = {"render", "engine"};
        l["app"] = l["ui"];
        l["app"].insert({"app", "render"});
        l["tests"] = l["app"];
        l["tests"].insert("tests");
        l["bench"] = l["app"];
        l["bench"].insert("bench");
        l["cmake"] = {}; // the sanitizer options compiled into each executable
        return l;
    }();
    return layers;
}

// Folders whose code may include the window and GL headers, and the physics engine's.
const std::set<std::string> kWindowAndGl = {"render", "app", "tests", "bench"};
const std::set<std::string> kPhysics = {"engine", "tests", "bench"};

enum class SystemKind { Other, WindowOrGl, Physics };

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

SystemKind KindOf(const std::string& header) {
    for (const char* prefix : {"SDL", "GL/", "GLES", "EGL/", "KHR/", "epoxy/"}) {
        if (StartsWith(header, prefix)) {
            return SystemKind::WindowOrGl;
        }
    }
    for (const char* prefix : {"Bullet", "LinearMath/", "bullet/"}) {
        if (StartsWith(header, prefix)) {
            return SystemKind::Physics;
        }
    }
    // Bullet's own top-level headers: btBulletDynamicsCommon.h, btBulletCollisionCommon.h, ...
    if (header.size() > 2 && StartsWith(header, "bt") &&
        std::isupper(static_cast<unsigned char>(header[2])) && header.find('/') == std::string::npos) {
        return SystemKind::Physics;
    }
    return SystemKind::Other;
}

struct Include {
    bool system = false; // <...> rather than "..."
    std::string path;
};

// The header named by an #include line ("#  include" and leading blanks allowed); none for any
// other line.
std::optional<Include> IncludeOf(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') {
        return std::nullopt;
    }
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) {
        return std::nullopt;
    }
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) {
        return std::nullopt;
    }
    const char close = line[i] == '<' ? '>' : '"';
    const std::size_t end = line.find(close, i + 1);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    return Include{line[i] == '<', line.substr(i + 1, end - i - 1)};
}

// What is wrong with one include line of a file in `folder`; nothing when it is fine.
std::optional<std::string> CheckInclude(const std::string& folder, const std::string& line) {
    const std::optional<Include> include = IncludeOf(line);
    if (!include) {
        return std::nullopt;
    }
    const std::string& path = include->path;
    const auto layer = Layers().find(folder);
    if (layer == Layers().end()) {
        return "the folder '" + folder + "' has no place among the layers";
    }
    if (include->system) {
        const SystemKind kind = KindOf(path);
        if (kind == SystemKind::WindowOrGl && !kWindowAndGl.count(folder)) {
            return "<" + path + "> is a window or GL header: only render/ and app/ may use one";
        }
        if (kind == SystemKind::Physics && !kPhysics.count(folder)) {
            return "<" + path + "> is a physics engine header: only engine/ may use one";
        }
        return std::nullopt;
    }
    if (path.find("..") != std::string::npos) {
        return "\"" + path + "\" climbs out of its folder: name the header from the tree's root";
    }
    const auto slash = path.find('/');
    if (slash == std::string::npos) {
        return "\"" + path + "\" names no folder: write it as \"" + folder + "/" + path + "\"";
    }
    const std::string target = path.substr(0, slash);
    if (!layer->second.count(target)) {
        return "\"" + path + "\" reaches " + target + "/, which " + folder + "/ may not include";
    }
    return std::nullopt;
}

TEST(IncludeLayers, TheCheckerCatchesEachKindOfWrongInclude) {
    struct Case {
        const char* folder;
        const char* line;
        bool fine;
    };
    const std::vector<Case> cases = {
        {"gameplay", R"(#include "levels/LevelManager.h")", false}, // upward
        {"levels", R"(#include "gameplay/LevelStock.h")", true},
        {"core", R"(#include "geometry/BezierPath.h")", false}, // sideways
        {"engine", R"(  #  include "framework/Timer.h" // note)", false},
        {"ui", R"(#include "../gameplay/Eatable.h")", false},
        {"ui", R"(#include "Eatable.h")", false},
        {"gameplay", "#include <SDL.h>", false},
        {"ui", "#include <epoxy/gl.h>", false},
        {"engine", "#include <GLES3/gl3.h>", false},
        {"app", "#include <GLES3/gl3.h>", true},
        {"render", "#include <SDL.h>", true},
        {"gameplay", "#include <btBulletDynamicsCommon.h>", false},
        {"core", "#include <LinearMath/btVector3.h>", false},
        {"engine", "#include <BulletCollision/CollisionDispatch/btGhostObject.h>", true},
        {"core", "#include <glm/vec3.hpp>", true},
        {"tools", R"(#include "engine/Log.h")", false}, // a folder with no layer
        {"core", "// #include is how a header comes in", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!CheckInclude(c.folder, c.line).has_value(), c.fine) << c.folder << ": " << c.line;
    }
}

TEST(IncludeLayers, EveryIncludeOfTheTreeKeepsToItsLayer) {
    const fs::path root(HOLE_SOURCE_DIR);
    std::vector<std::string> faults;
    int files = 0;
    for (const fs::directory_entry& top : fs::directory_iterator(root)) {
        const std::string folder = top.path().filename().string();
        if (!top.is_directory() || folder.front() == '.' || folder == "build" || folder == "content") {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp")) {
                continue;
            }
            ++files;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (auto fault = CheckInclude(folder, line)) {
                    faults.push_back(fs::relative(entry.path(), root).string() + ":" +
                                     std::to_string(number) + ": " + *fault);
                }
            }
        }
    }
    EXPECT_GT(files, 300) << "the source tree was not found under " << root;
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
}

} // namespace
