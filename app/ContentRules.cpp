/*
 * Checks rules that span several content files and appends a message for each broken one.
 * CheckGameRules looks at the build order, then at each listed level, then at the money template,
 * and goes on after a fault so that one pass reports them together. For the last two it asks a
 * TypeCollector which component types a scene or template holds, nested children and templates
 * included. The collector remembers each template's answer, so levels that share templates do not
 * walk them again.
 */
#include "app/ContentRules.h"

#include "core/Setting.h"
#include "engine/ContentError.h"
#include "engine/content/Template.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using nlohmann::json;
using Types = std::set<std::string>;

// The component types an object description holds, with its children's and those of every
// template it instances (each template walked once, however often it is instanced).
class TypeCollector {
public:
    explicit TypeCollector(const eng::ContentLibrary& library) : _library(library) {}

    // Adds to `out` and clears nothing, so the recursion gathers a whole tree in one set. Parts of
    // an unexpected JSON shape are skipped without a message.
    void Collect(const json& desc, Types& out) {
        if (!desc.is_object()) {
            return;
        }
        if (const auto named = desc.find("template"); named != desc.end() && named->is_string()) {
            // The reference stays good during deeper walks because std::map does not move its
            // entries when others are added.
            const Types& inner = OfTemplate(named->get<std::string>());
            out.insert(inner.begin(), inner.end());
        }
        if (const auto components = desc.find("components");
            components != desc.end() && components->is_array()) {
            for (const json& component : *components) {
                if (const auto type = component.find("type");
                    component.is_object() && type != component.end() && type->is_string()) {
                    out.insert(type->get<std::string>());
                }
            }
        }
        for (const char* list : {"children", "objects"}) {
            if (const auto children = desc.find(list); children != desc.end() && children->is_array()) {
                for (const json& child : *children) {
                    Collect(child, out);
                }
            }
        }
    }

    // Returns the remembered set or walks the template's root through Collect, which calls back
    // here for templates inside it. An unknown name gives an empty set, which looks the same as a
    // template without components.
    const Types& OfTemplate(const std::string& name) {
        if (const auto known = _templates.find(name); known != _templates.end()) {
            return known->second;
        }
        _templates[name]; // empty while it is walked: a cycle adds nothing
        if (const eng::Template* original = _library.FindTemplate(name)) {
            // Filled apart from the map entry and moved in at the end, so a template that leads
            // back to itself sees the empty entry, not a half-filled one.
            Types found;
            Collect(original->root(), found);
            _templates[name] = std::move(found);
        }
        return _templates[name];
    }

private:
    const eng::ContentLibrary& _library;
    std::map<std::string, Types> _templates;
};

std::string Message(const std::string& file, const std::string& object, const std::string& field,
                    const std::string& problem) {
    return eng::ContentError(file, object, field, problem).what();
}

} // namespace

void CheckGameRules(const eng::ContentLibrary& library, const Setting* setting, const LevelList* levels,
                    std::vector<std::string>& errors, std::vector<std::string>& checked) {
    const std::string orderFile = library.DisplayPath("scenes.json");
    const std::vector<std::string>& order = library.buildOrder();
    if (order.empty()) {
        errors.push_back(Message(orderFile, "", "scenes",
                                 "the build order is empty; it needs the game scene '" +
                                     std::string(kGameSceneName) + "' first and the level scenes after it"));
    } else if (order.front() != kGameSceneName) {
        errors.push_back(Message(orderFile, "", "scenes[0]",
                                 "must be the game scene '" + std::string(kGameSceneName) +
                                     "' (it holds the managers and loads the levels), found '" +
                                     order.front() + "'"));
    }
    // Separate from the order check: the scene can be listed without a file, or have a file
    // without being listed.
    if (!library.HasScene(kGameSceneName)) {
        errors.push_back(Message(library.DisplayPath("scenes"), "", "",
                                 "the game scene '" + std::string(kGameSceneName) + "' has no file (" +
                                     kGameSceneName + ".json)"));
    }

    // Shared by the level checks and the money check, so both use the same remembered templates.
    TypeCollector collect(library);
    if (levels != nullptr) {
        const std::string levelsFile = library.DisplayPath("levels.json");
        if (levels->levelList.empty()) {
            errors.push_back(
                Message(levelsFile, "", "levelList", "names no level scene; the game needs at least one"));
        }
        // What a level cannot be played without: the hole, the grinder that turns its load into
        // money, and the place where the key appears once the level is cleared.
        const std::pair<const char*, const char*> needs[] = {
            {"HoleController",
             "no hole (an object with a HoleController, such as an instance of the template 'Hole')"},
            {"Grinder",
             "no grinder (an object with a Grinder, such as an instance of the template 'Grinder')"},
            {"LevelKeySpawnPose", "no key spawn point (an object with a LevelKeySpawnPose)"},
        };
        std::set<std::string> done;
        for (std::size_t i = 0; i < levels->levelList.size(); ++i) {
            const std::string& name = levels->levelList[i];
            // Names the entry by its index from zero: the third level gives "levelList[2]".
            const std::string field = "levelList[" + std::to_string(i) + "]";
            if (name == kGameSceneName) {
                errors.push_back(
                    Message(levelsFile, "", field,
                            "'" + name + "' is the game scene, not a level; it is loaded once, first"));
                continue;
            }
            const json* document = library.SceneDocument(name);
            // The null test comes first, so only scenes with a document enter `done`. insert
            // returns false in .second for a name already there: for A, B, A the third entry is
            // skipped.
            if (document == nullptr || !done.insert(name).second) {
                continue; // a missing file is reported with the level list; a repeat is checked once
            }
            Types types;
            collect.Collect(*document, types);
            for (const auto& [type, missing] : needs) {
                if (!types.contains(type)) {
                    errors.push_back(Message(library.SceneFileShown(name), "", "objects",
                                             "the level scene '" + name + "' has " + missing));
                }
            }
        }
        // Says that the check was made, not that it passed; faults stand in `errors`.
        checked.push_back("levels.json: every level has a hole, a grinder and a key spawn point");
    }
    // Without the FindTemplate test an unknown name would get an empty set from OfTemplate and be
    // reported as lacking Money, when the template itself is not there.
    if (setting != nullptr && library.FindTemplate(setting->moneyPrefab) != nullptr &&
        !collect.OfTemplate(setting->moneyPrefab).contains("Money")) {
        errors.push_back(
            Message(library.DisplayPath("settings.json"), "Setting", "moneyPrefab",
                    "the template '" + setting->moneyPrefab +
                        "' has no Money component, so the grinder's output could never be collected"));
    }
    checked.push_back("scenes.json: the game scene comes first");
}
