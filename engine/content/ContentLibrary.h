#pragma once
// The game's content folder, read once at start-up:
//   assets.json         the asset index: {"Settings": {"type": "Setting", "file": "settings.json"}, ...}
//   scenes.json         the build order: {"scenes": ["Startup", "Game", "Level1", ...]}
//   scenes/NAME.json    one scene each (see SceneLoader.h and content/README.md)
//   templates/*.json    one object template each, named by its "name" member or its file name
// Assets are read by loaders that the higher layers register per asset type before Load;
// templates and scenes are kept as parsed JSON and built into objects on demand.
//
// Load refuses broken content: it reads everything it can, then throws the first error.
// Check goes further without touching a live scene: it runs every component factory of every
// scene and template over its fields and resolves every reference, and reports every error it
// meets together with what it checked (the app's --check-content prints it).
#include "engine/ContentError.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace eng {

class Engine;
class Scene;

// One loaded asset, type-erased; `type` tells what `value` points at.
struct AssetEntry {
    std::string name;
    std::string typeName; // the asset type as the index names it ("Setting")
    std::string file;     // as shown in errors
    std::type_index type = typeid(void);
    std::shared_ptr<void> value;
};

// What Check found: every error, and one line per thing checked.
struct ContentReport {
    std::vector<ContentError> errors;
    std::vector<std::string> checked;

    [[nodiscard]] bool ok() const { return errors.empty(); }
    // The checked lines, then the errors, then a one-line verdict.
    [[nodiscard]] std::string Format() const;
};

// Parses a content file's text; a syntax error is a ContentError at its line and column of `file`.
[[nodiscard]] nlohmann::json ParseContentJson(const std::string& text, const std::string& file);
// Reads and parses `path`, naming it `shownAs` in errors.
[[nodiscard]] nlohmann::json ReadContentJson(const std::filesystem::path& path, const std::string& shownAs);

class ContentLibrary {
public:
    // Finds a physics layer's number by its name; nullopt for an unknown name.
    using LayerLookup = std::function<std::optional<int>(const std::string&)>;
    // Reads an asset file's JSON; `file` names it in errors. Throws ContentError.
    using AssetLoader = std::function<std::shared_ptr<void>(const nlohmann::json&, const std::string& file)>;

    explicit ContentLibrary(const ComponentRegistry& registry = ComponentRegistry::Default());
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;
    ~ContentLibrary();

    // The library the game runs on, for code that turns a template's name into the template.
    [[nodiscard]] static ContentLibrary* Current() { return s_current; }
    static void SetCurrent(ContentLibrary* library) { s_current = library; }

    // Without a lookup only "Default" (0) is known.
    void SetLayerLookup(LayerLookup lookup) { _layerLookup = std::move(lookup); }
    [[nodiscard]] std::optional<int> FindLayer(const std::string& name) const;

    // Registering a type name again replaces its loader.
    void RegisterAssetType(const std::string& typeName, std::type_index type, AssetLoader loader);
    // `read(json, file)` returns the asset as a T.
    template <class T, class F> void RegisterAssetType(const std::string& typeName, F read) {
        RegisterAssetType(typeName, typeid(T),
                          [read = std::move(read)](const nlohmann::json& document, const std::string& file) {
                              return std::static_pointer_cast<void>(
                                  std::make_shared<T>(read(document, file)));
                          });
    }
    // The index's name of an asset type ("" when none is registered for it).
    [[nodiscard]] std::string AssetTypeName(std::type_index type) const;

    // Reads the content folder, replacing whatever was loaded before. Throws the first
    // ContentError after reading all it can; loadErrors() has them all.
    void Load(const std::filesystem::path& contentDir);
    [[nodiscard]] const std::vector<ContentError>& loadErrors() const { return _loadErrors; }
    [[nodiscard]] const std::filesystem::path& directory() const { return _directory; }
    [[nodiscard]] const ComponentRegistry& registry() const { return _registry; }

    [[nodiscard]] const Template* FindTemplate(const std::string& name) const;
    // Throws ContentError naming the missing template.
    [[nodiscard]] const Template& GetTemplate(const std::string& name) const;
    [[nodiscard]] std::vector<const Template*> templates() const;

    [[nodiscard]] const AssetEntry* FindAssetEntry(const std::string& name) const;
    // Null when there is no such asset or it is not a T.
    template <class T> [[nodiscard]] T* FindAsset(const std::string& name) const {
        const AssetEntry* entry = FindAssetEntry(name);
        return entry && entry->type == typeid(T) ? static_cast<T*>(entry->value.get()) : nullptr;
    }
    // Throws ContentError when there is no such asset or it is not a T.
    template <class T> [[nodiscard]] T& GetAsset(const std::string& name) const {
        return *static_cast<T*>(GetAssetValue(name, typeid(T)));
    }

    [[nodiscard]] bool HasScene(const std::string& name) const { return _scenes.count(name) != 0; }
    // The scene file's document and its shown name, for checks of what a scene holds; null
    // when there is no such scene.
    [[nodiscard]] const nlohmann::json* SceneDocument(const std::string& name) const {
        const auto found = _scenes.find(name);
        return found == _scenes.end() ? nullptr : &found->second.document;
    }
    // A content file's name as messages show it: the content folder joined with `relative`.
    [[nodiscard]] std::string DisplayPath(const std::filesystem::path& relative) const;
    [[nodiscard]] std::string SceneFileShown(const std::string& name) const {
        const auto found = _scenes.find(name);
        return found == _scenes.end() ? std::string() : found->second.file;
    }
    [[nodiscard]] std::vector<std::string> sceneNames() const;
    [[nodiscard]] const std::vector<std::string>& buildOrder() const { return _buildOrder; }
    // Builds the scene's objects into `scene`: they come to life once all exist, fields set
    // and references resolved. Throws ContentError (after logging every error) and builds
    // nothing when the scene is broken.
    void BuildScene(const std::string& name, Engine& engine, Scene& scene) const;
    // Registers a builder for every scene with the engine and hands it the build order. The
    // library must outlive the engine's use of them.
    void RegisterScenes(Engine& engine) const;

    [[nodiscard]] ContentReport Check() const;

private:
    struct SceneFile {
        std::string file;
        nlohmann::json document;
    };

    void* GetAssetValue(const std::string& name, std::type_index type) const;
    void LoadAssets();
    void LoadTemplates();
    void LoadScenes();
    void LoadBuildOrder();

    static inline ContentLibrary* s_current = nullptr;

    const ComponentRegistry& _registry;
    LayerLookup _layerLookup;
    struct AssetType {
        std::type_index type;
        AssetLoader loader;
    };
    std::map<std::string, AssetType> _assetTypes;

    std::filesystem::path _directory;
    std::vector<ContentError> _loadErrors;
    std::map<std::string, AssetEntry> _assets;
    std::map<std::string, std::unique_ptr<Template>> _templates;
    std::map<std::string, SceneFile> _scenes;
    std::vector<std::string> _buildOrder;
};

} // namespace eng
