/*
 * Registers the component and asset types of the game's layers, then loads a content folder and
 * judges whether the game can run on it. The two Register functions tell the engine how to read
 * the files. LoadAndCheckContent then loads the folder and runs the library's own check, followed
 * by the game's rules on tuning, levels, templates and required assets. Problems are gathered as
 * messages instead of stopping at the first, so one pass can report several mistakes. Only a
 * failed load ends the work early.
 */
#include "app/GameContent.h"

#include "app/ContentRules.h"
#include "core/CoreContent.h"
#include "core/Setting.h"
#include "engine/ContentError.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/FrameworkContent.h"
#include "gameplay/GameplayContent.h"
#include "gameplay/ModelCheck.h"
#include "geometry/GeometryContent.h"
#include "levels/LevelsContent.h"
#include "services/ServiceSettings.h"
#include "services/ServicesContent.h"
#include "services/SoundTable.h"
#include "ui/SoundManager.h"
#include "ui/UIContent.h"

void RegisterGameComponents() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    eng::ComponentRegistry& registry = eng::ComponentRegistry::Default();
    eng::RegisterEngineComponents(registry);
    RegisterFrameworkComponents(registry);
    RegisterCoreComponents(registry);
    RegisterServiceComponents(registry);
    RegisterLevelComponents(registry);
    RegisterGameplayComponents(registry);
    RegisterUIComponents(registry);
}

// The layer lookup is stored in the library and captures that same library by reference, so it
// looks the layers asset up afresh at each call. That is why it can be installed here, before the
// asset has been loaded.
void RegisterGameAssets(eng::ContentLibrary& library) {
    RegisterCoreAssets(library);
    RegisterServiceAssets(library);
    RegisterGeometryAssets(library);
    library.RegisterAssetType<eng::PhysicsLayers>("PhysicsLayers",
                                                  [](const nlohmann::json& doc, const std::string& file) {
                                                      return eng::PhysicsLayers::LoadFromJson(doc, file);
                                                  });
    // Objects name their layer; the names come from the layers asset once it is loaded.
    library.SetLayerLookup([&library](const std::string& name) -> std::optional<int> {
        const auto* layers = library.FindAsset<eng::PhysicsLayers>("PhysicsLayers");
        // Until the layers asset is found only "Default" resolves, to layer 0. Another name gives
        // -1, which the next line turns into nullopt, the answer for an unknown layer.
        const int index = layers ? layers->NameToLayer(name) : (name == "Default" ? 0 : -1);
        return index < 0 ? std::nullopt : std::optional<int>(index);
    });
}

bool LoadAndCheckContent(eng::ContentLibrary& library, const std::filesystem::path& folder,
                         std::vector<std::string>& errors, std::vector<std::string>& checked) {
    try {
        library.Load(folder);
    } catch (const eng::ContentError&) {
        // The messages come from the library's list, not from the caught exception, so each
        // recorded load error is reported. The function returns here because the later checks need
        // loaded content, and `checked` is left as the caller passed it.
        for (const auto& e : library.loadErrors()) {
            errors.emplace_back(e.what());
        }
        return false;
    }
    const eng::ContentReport report = library.Check();
    for (const auto& e : report.errors) {
        errors.emplace_back(e.what());
    }
    // Assignment replaces whatever the caller had in `checked`, so it must come before the steps
    // below that append to it. `errors` is only appended to.
    checked = report.checked;
    // The tuning must fit the level list: every level scene needs its money and size entries.
    const Setting* setting = library.FindAsset<Setting>("Settings");
    const LevelList* levels = library.FindAsset<LevelList>("Levels");
    // Either asset may be missing or of another type. The checks that relate the two are then
    // skipped, since they dereference both pointers.
    if (!setting || !levels) {
        errors.emplace_back("content/assets.json: the assets 'Settings' (type Setting) and 'Levels' (type "
                            "LevelList) are required");
    } else {
        // ValidateSetting reports by throwing, so a failure adds one message here and the
        // remaining checks still run.
        try {
            ValidateSetting(*setting, *levels, "settings.json");
            checked.emplace_back("settings.json: tuning fits the level list");
        } catch (const eng::ContentError& e) {
            errors.emplace_back(e.what());
        }
        for (const auto& name : levels->levelList) {
            if (!library.HasScene(name)) {
                errors.emplace_back("levels.json: field 'levelList': the level scene '" + name +
                                    "' has no file in scenes/");
            }
        }
    }
    // These checks need only the settings, so they run even when the level list is missing. The
    // first entry spells out its pair type so that the others can be plain braces.
    if (setting) {
        // Every template the tuning names must exist.
        for (const auto& [field, name] :
             {std::pair<const char*, std::string>{"moneyPrefab", setting->moneyPrefab},
              {"moneyTextPrefab", setting->moneyTextPrefab},
              {"textPrefab", setting->textPrefab},
              {"levelKeyPrefab", setting->levelKeyPrefab},
              {"capacityBoostPrefab", setting->capacityBoostPrefab},
              {"sizeBoostPrefab", setting->sizeBoostPrefab}}) {
            if (!library.FindTemplate(name)) {
                errors.emplace_back(std::string("settings.json: field '") + field + "': no template named '" +
                                    name + "' in templates/");
            }
        }
    }
    // What the player sees of an eatable must be what the hole's physics swallows.
    std::vector<std::pair<std::string, const nlohmann::json*>> templates;
    // The list holds pointers to the JSON inside the library's templates, not copies, so it is
    // good only while the library keeps those templates.
    for (const eng::Template* t : library.templates()) {
        templates.emplace_back(t->name(), &t->root());
    }
    model_check::CheckTemplates(templates, errors, checked);
    // Both pointers go in as they were found, null included.
    CheckGameRules(library, setting, levels, errors, checked);
    if (!library.FindAsset<eng::PhysicsLayers>("PhysicsLayers")) {
        errors.emplace_back(
            "content/assets.json: the asset 'PhysicsLayers' (type PhysicsLayers) is required");
    }
    // The asset's name comes from SoundManager's constant, so the check and its message follow a
    // rename there.
    if (!library.FindAsset<SoundTable>(SoundManager::kTableAsset)) {
        errors.emplace_back(std::string("content/assets.json: the asset '") + SoundManager::kTableAsset +
                            "' (type SoundTable) is required");
    }
    if (!library.FindAsset<ServiceSettings>("Services")) {
        errors.emplace_back("content/assets.json: the asset 'Services' (type ServiceSettings) is required");
    }
    // The result covers the whole list, so a caller must pass `errors` in empty or get false even
    // for good content.
    return errors.empty();
}
