/*
 * Reads a content folder into memory, turns its scenes into objects on request and checks the
 * whole of it for errors. Load fills the maps of assets, templates and scenes and then the build
 * order, collecting errors as it goes and throwing the first only at the end. Whatever was read
 * without fault stays, so Check can still run after a Load that threw. Building and checking both
 * pass the stored JSON to a SceneLoader, with a live scene for the former and without one for the
 * latter. Asset types have to be registered before Load, since each index entry is matched to its
 * loader there.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/Engine.h"
#include "engine/JsonValue.h"
#include "engine/TextFile.h"
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Line and column (from 1) of the character at `offset` in `text`.
std::pair<int, int> LineColumn(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, static_cast<int>(offset - lineStart) + 1};
}

std::vector<fs::path> JsonFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder gives an empty list, not an error, so content without a templates or scenes
    // folder still loads.
    if (!fs::is_directory(folder, ec)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Subfolders are not entered, and the extension has to match exactly in lower case.
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // The system lists files in no fixed order. Sorting makes the order of errors, and the choice
    // between two templates of one name, the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

json ParseContentJson(const std::string& text, const std::string& file) {
    // Nesting is checked on the raw text, before the parser builds anything from it.
    if (std::string nesting = JsonNestingProblem(text); !nesting.empty()) {
        throw ContentError(file, "", "", "invalid JSON: " + nesting);
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& error) {
        // The parser counts the offending character from 1; 0 means "before anything".
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        const auto [line, column] = LineColumn(text, offset);
        // Drop the parser's own prefix and position ("[json.exception...] parse error at ...: ").
        std::string message = error.what();
        // The underscore in the prefix "parse_error" does not match "parse error", so the search
        // lands on the sentence itself. The first ": " after it ends the position, and what
        // follows is kept. If either is not found, the message stays whole.
        if (const auto at = message.find("parse error"); at != std::string::npos) {
            if (const auto colon = message.find(": ", at); colon != std::string::npos) {
                message.erase(0, colon + 2);
            }
        }
        throw ContentError(file, line, column, "invalid JSON: " + message);
    } catch (const json::exception& error) {
        // A number too large for a double, and the like: no position, the parser's words.
        std::string message = error.what();
        // Only a message that starts with the library's prefix is cut, up to and including the
        // first "] ".
        if (const auto bracket = message.find("] ");
            message.rfind("[json.exception", 0) == 0 && bracket != std::string::npos) {
            message.erase(0, bracket + 2);
        }
        throw ContentError(file, "", "", "invalid JSON: " + message);
    }
}

json ReadContentJson(const fs::path& path, const std::string& shownAs) {
    std::string text;
    // The helper reports failure as a non-empty text, which becomes part of the error. Files are
    // read under the limit kMaxContentFileBytes.
    if (std::string problem = ReadRegularFile(path, kMaxContentFileBytes, text); !problem.empty()) {
        throw ContentError(shownAs, "", "", "cannot be read: " + problem);
    }
    return ParseContentJson(text, shownAs);
}

std::string ContentReport::Format() const {
    std::string text;
    for (const std::string& line : checked) {
        text += "checked " + line + "\n";
    }
    for (const ContentError& error : errors) {
        text += std::string("error: ") + error.what() + "\n";
    }
    text += errors.empty() ? "content OK\n"
                           : "content has " + std::to_string(errors.size()) +
                                 (errors.size() == 1 ? " error\n" : " errors\n");
    return text;
}

// Only a reference is kept, so the registry must outlive the library.
ContentLibrary::ContentLibrary(const ComponentRegistry& registry) : _registry(registry) {}

ContentLibrary::~ContentLibrary() {
    // Only the current library clears the pointer. Destroying a second one, such as a temporary
    // library, leaves Current() alone.
    if (s_current == this) {
        s_current = nullptr;
    }
}

std::optional<int> ContentLibrary::FindLayer(const std::string& name) const {
    // Once set, the lookup answers for every name, "Default" included; the fallback below is then
    // not used.
    if (_layerLookup) {
        return _layerLookup(name);
    }
    return name == "Default" ? std::optional<int>(0) : std::nullopt;
}

void ContentLibrary::RegisterAssetType(const std::string& typeName, std::type_index type,
                                       AssetLoader loader) {
    // Replaces type and loader together. Assets already loaded keep the type they were stored with
    // until the next Load.
    _assetTypes.insert_or_assign(typeName, AssetType{type, std::move(loader)});
}

std::string ContentLibrary::AssetTypeName(std::type_index type) const {
    // If several names are registered for one C++ type, the alphabetically first is returned.
    for (const auto& [name, assetType] : _assetTypes) {
        if (assetType.type == type) {
            return name;
        }
    }
    return {};
}

std::string ContentLibrary::DisplayPath(const fs::path& relative) const {
    // Works on the text of the path alone, so it can also name files that do not exist. With the
    // folder "content", "a/../b.json" is shown as "content/b.json".
    return (_directory / relative).lexically_normal().string();
}

void ContentLibrary::Load(const fs::path& contentDir) {
    _directory = contentDir;
    // Pointers to templates, asset entries and scene documents handed out earlier dangle after
    // these clears. The registered asset types and the layer lookup are kept.
    _loadErrors.clear();
    _assets.clear();
    _templates.clear();
    _scenes.clear();
    _buildOrder.clear();
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        _loadErrors.emplace_back(contentDir.string(), "", "", "is not a content folder: no such directory");
    } else {
        LoadAssets();
        LoadTemplates();
        LoadScenes();
        // Runs after LoadScenes, because it checks the listed names against _scenes.
        LoadBuildOrder();
    }
    if (!_loadErrors.empty()) {
        // Throws a copy, so loadErrors() still holds the full list for the caller that catches it.
        throw _loadErrors.front();
    }
}

void ContentLibrary::LoadAssets() {
    const std::string indexFile = DisplayPath("assets.json");
    json index;
    try {
        index = ReadContentJson(_directory / "assets.json", indexFile);
        if (!index.is_object()) {
            throw ContentError(indexFile, "", "",
                               "expected an object of named assets, found " + DescribeJson(index));
        }
    } catch (const ContentError& error) {
        // Without a usable index there are no entries to go through, but Load still goes on to
        // templates and scenes.
        _loadErrors.push_back(error);
        return;
    }
    for (const auto& [name, entry] : index.items()) {
        // The key "//" holds a remark in the index, since JSON has no comments.
        if (name == "//") {
            continue;
        }
        const FieldContext context(indexFile, name, "", "");
        // The try block is inside the loop, so a broken entry is recorded and the next ones are
        // still read.
        try {
            context.ExpectObject(entry, {"type", "file"});
            std::string typeName;
            std::string file;
            context.Member(entry, "type", typeName);
            context.Member(entry, "file", file);
            const auto type = _assetTypes.find(typeName);
            if (type == _assetTypes.end()) {
                std::string known;
                for (const auto& [registered, unused] : _assetTypes) {
                    known += (known.empty() ? "" : ", ") + registered;
                }
                // The lines below dereference `type`, so this call must not return. The message
                // lists the registered names, joined by ", ", to make a misspelling easy to spot.
                context.At("type").Fail("unknown asset type '" + typeName + "'" +
                                        (known.empty() ? "" : " (known: " + known + ")"));
            }
            const std::string shown = DisplayPath(file);
            const json document = ReadContentJson(_directory / file, shown);
            std::shared_ptr<void> value;
            try {
                value = type->second.loader(document, shown);
            } catch (const ContentError&) {
                // Passed on unchanged, to keep the file and position the loader gave.
                throw;
            } catch (const std::exception& error) {
                // The outer handler takes only ContentError. Any other standard exception from a
                // loader is turned into one here; otherwise it would leave Load at once and the
                // remaining entries would go unread.
                throw ContentError(shown, "", "",
                                   std::string("cannot be read as a ") + typeName + ": " + error.what());
            }
            // Reached only when the loader succeeded, so a failed asset has no entry at all. The
            // stored type is the registered one, which later lookups compare before they cast
            // `value`.
            _assets.insert_or_assign(name,
                                     AssetEntry{name, typeName, shown, type->second.type, std::move(value)});
        } catch (const ContentError& error) {
            _loadErrors.push_back(error);
        }
    }
}

void ContentLibrary::LoadTemplates() {
    for (const fs::path& path : JsonFilesIn(_directory / "templates")) {
        const std::string shown = DisplayPath(fs::path("templates") / path.filename());
        try {
            json root = ReadContentJson(path, shown);
            if (!root.is_object()) {
                throw ContentError(shown, "", "",
                                   "expected the template's root object, found " + DescribeJson(root));
            }
            // A bad "name" is reported when the template is built; the file name stands in.
            std::string name = path.stem().string();
            if (const auto given = root.find("name");
                given != root.end() && given->is_string() && !given->empty()) {
                name = given->get<std::string>();
            }
            // Files come in sorted order, so the first keeps the name. If a.json and b.json both
            // name themselves "Door", a.json is stored and b.json gets the error.
            if (const auto existing = _templates.find(name); existing != _templates.end()) {
                throw ContentError(shown, "", "name",
                                   "a template named '" + name + "' is already defined in " +
                                       existing->second->file());
            }
            // The template receives a reference to this library. The unique_ptr keeps its address
            // fixed, so pointers from FindTemplate last until the next Load or the library's end.
            _templates.emplace(name, std::make_unique<Template>(name, shown, std::move(root), *this));
        } catch (const ContentError& error) {
            _loadErrors.push_back(error);
        }
    }
}

void ContentLibrary::LoadScenes() {
    for (const fs::path& path : JsonFilesIn(_directory / "scenes")) {
        const std::string shown = DisplayPath(fs::path("scenes") / path.filename());
        try {
            // The key is the file name without ".json", whatever the document says inside. Its
            // shape is not examined here, only its syntax.
            _scenes.insert_or_assign(path.stem().string(), SceneFile{shown, ReadContentJson(path, shown)});
        } catch (const ContentError& error) {
            _loadErrors.push_back(error);
        }
    }
}

void ContentLibrary::LoadBuildOrder() {
    const std::string shown = DisplayPath("scenes.json");
    try {
        const json document = ReadContentJson(_directory / "scenes.json", shown);
        const FieldContext context(shown, "", "", "");
        context.ExpectObject(document, {"scenes"});
        std::vector<std::string> names;
        context.Member(document, "scenes", names);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const FieldContext entry = context.At("scenes").At(i);
            // Looks only at the names before position i, so a first mention passes and each repeat
            // is reported at its own place. For ["A", "B", "A"], the error is at index 2.
            if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
                names.begin() + static_cast<std::ptrdiff_t>(i)) {
                _loadErrors.push_back(entry.Error("scene '" + names[i] + "' is listed twice"));
            } else if (std::error_code missing;
                       !_scenes.contains(names[i]) &&
                       !fs::exists(_directory / "scenes" / (names[i] + ".json"), missing)) {
                // A scene that is not in _scenes although its file exists has failed to parse, and
                // LoadScenes has reported that already. Only a file that is really absent is an
                // error here.
                _loadErrors.push_back(
                    entry.Error("no scene file " + DisplayPath(fs::path("scenes") / (names[i] + ".json"))));
            }
        }
        // The list is stored even when some entries were reported. If the document itself is
        // malformed, the order stays empty after the clear in Load.
        _buildOrder = std::move(names);
    } catch (const ContentError& error) {
        _loadErrors.push_back(error);
    }
}

const Template* ContentLibrary::FindTemplate(const std::string& name) const {
    const auto found = _templates.find(name);
    return found == _templates.end() ? nullptr : found->second.get();
}

const Template& ContentLibrary::GetTemplate(const std::string& name) const {
    if (const Template* found = FindTemplate(name)) {
        return *found;
    }
    throw ContentError(DisplayPath("templates"), "", "", "no template named '" + name + "'");
}

// Sorted by name. The library keeps ownership of the templates.
std::vector<const Template*> ContentLibrary::templates() const {
    std::vector<const Template*> list;
    for (const auto& [name, t] : _templates) {
        list.push_back(t.get());
    }
    return list;
}

const AssetEntry* ContentLibrary::FindAssetEntry(const std::string& name) const {
    const auto found = _assets.find(name);
    return found == _assets.end() ? nullptr : &found->second;
}

void* ContentLibrary::GetAssetValue(const std::string& name, std::type_index type) const {
    const AssetEntry* entry = FindAssetEntry(name);
    if (!entry) {
        throw ContentError(DisplayPath("assets.json"), name, "", "no asset of that name in the asset index");
    }
    // GetAsset casts the returned pointer without a further check, so the type has to match
    // exactly: asking for a base class of the stored type is refused too.
    if (entry->type != type) {
        // Empty when no asset type is registered for the requested C++ type; the message then says
        // "different type".
        const std::string wanted = AssetTypeName(type);
        throw ContentError(DisplayPath("assets.json"), name, "type",
                           "the asset is a " + entry->typeName + ", not a " +
                               (wanted.empty() ? "different type" : wanted));
    }
    // A plain pointer with no share in the ownership: the next Load may destroy the value behind
    // it.
    return entry->value.get();
}

std::vector<std::string> ContentLibrary::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, scene] : _scenes) {
        names.push_back(name);
    }
    return names;
}

void ContentLibrary::BuildScene(const std::string& name, Engine& engine, Scene& scene) const {
    const auto found = _scenes.find(name);
    if (found == _scenes.end()) {
        throw ContentError(DisplayPath("scenes"), "", "", "no scene named '" + name + "'");
    }
    SceneLoader loader(*this, engine, scene);
    loader.AddScene(found->second.document, found->second.file, name);
    loader.Finish();
}

void ContentLibrary::RegisterScenes(Engine& engine) const {
    for (const auto& [name, scene] : _scenes) {
        // The builder holds the library and the engine by address, so both must still exist when
        // it runs. The name is copied, and the scene is looked up only at build time: after
        // another Load the new document is used, or BuildScene throws if the scene is gone.
        engine.RegisterScene(name, [this, &engine, sceneName = name](Scene& target) {
            BuildScene(sceneName, engine, target);
        });
    }
    engine.SetBuildOrder(_buildOrder);
}

ContentReport ContentLibrary::Check() const {
    ContentReport report;
    std::set<std::string> seen; // a template's fault shows once, not again in every instance
    const auto add = [&](const ContentError& error) {
        // Errors count as the same when their full text is equal; `second` is true only for the
        // first of them.
        if (seen.insert(error.what()).second) {
            report.errors.push_back(error);
        }
    };
    // Load errors go in first and head the report. They are kept from the last Load, which may
    // have thrown.
    for (const ContentError& error : _loadErrors) {
        add(error);
    }
    // Assets are only listed here, as their loaders already ran during Load. One that failed has
    // no entry and shows up among the errors instead.
    for (const auto& [name, asset] : _assets) {
        report.checked.push_back("asset '" + name + "' (" + asset.typeName + ") in " + asset.file);
    }
    const auto summary = [](const SceneLoader& loader) {
        return ": " + std::to_string(loader.objectCount()) + " objects, " +
               std::to_string(loader.componentCount()) + " components, " +
               std::to_string(loader.referenceCount()) + " references";
    };
    for (const auto& [name, original] : _templates) {
        // A fresh loader for each template keeps its errors and counts apart from the others. The
        // errors are read from the loader after Finish, so one broken template does not end the
        // check.
        SceneLoader loader(*this);
        loader.AddTemplateInstance(*original, nullptr);
        loader.Finish();
        for (const ContentError& error : loader.errors()) {
            add(error);
        }
        // Added even when errors were found: the line says that the template was examined, not
        // that it passed.
        report.checked.push_back("template '" + name + "' in " + original->file() + summary(loader));
    }
    for (const auto& [name, scene] : _scenes) {
        // Scenes get the same treatment. A fault that comes from a template used in several scenes
        // is dropped by `add` when its text repeats.
        SceneLoader loader(*this);
        loader.AddScene(scene.document, scene.file, name);
        loader.Finish();
        for (const ContentError& error : loader.errors()) {
            add(error);
        }
        report.checked.push_back("scene '" + name + "' in " + scene.file + summary(loader));
    }
    std::string order;
    for (const std::string& name : _buildOrder) {
        order += (order.empty() ? "" : ", ") + name;
    }
    // An empty order is written out as "(empty)", so the line does not look cut off.
    report.checked.push_back("build order: " + (order.empty() ? std::string("(empty)") : order));
    return report;
}

} // namespace eng
