/*
 * Binds type names used in content to C++ types: components go to the registry, with a field
 * reader where one has content fields, and asset types go to the library with a loader that
 * receives the parsed JSON and its file name.
 */
#include "core/CoreContent.h"

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FieldReader.h"

void RegisterCoreComponents(eng::ComponentRegistry& registry) {
    registry.RegisterComponent<GameManager>("GameManager", [](GameManager& c, eng::FieldReader& r) {
        r.RequiredAssetReference("setting", c.setting);
    });
    // Registered by name alone, as is PoolManager: a member that should come from content needs a
    // reader lambda like GameManager's.
    registry.RegisterComponent<RemoteManager>("RemoteManager");
    registry.RegisterComponent<PoolManager>("PoolManager");
}

void RegisterCoreAssets(eng::ContentLibrary& library) {
    library.RegisterAssetType<Setting>(
        "Setting", [](const nlohmann::json& doc, const std::string& file) { return LoadSetting(doc, file); });
    library.RegisterAssetType<LevelList>("LevelList", [](const nlohmann::json& doc, const std::string& file) {
        return LoadLevelList(doc, file);
    });
}
