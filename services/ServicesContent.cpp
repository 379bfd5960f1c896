#include "services/ServicesContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "services/AdManager.h"
#include "services/PauseManager.h"
#include "services/UIBannerManager.h"
#include "services/VibrationManager.h"

void RegisterServiceComponents(eng::ComponentRegistry& registry) {
    registry.RegisterComponent<AdManager>("AdManager");
    registry.RegisterComponent<PauseManager>("PauseManager");
    registry.RegisterComponent<UIBannerManager>("UIBannerManager", [](UIBannerManager& c, eng::FieldReader& r) {
        r.ObjectReference("banner", c.banner);
        r.ObjectReference("bannerSafe", c.bannerSafe);
    });
    registry.RegisterComponent<VibrationManager>("VibrationManager");
}

#include "engine/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "services/ServiceSettings.h"

ServiceSettings LoadServiceSettings(const nlohmann::json& document, const std::string& file) {
    eng::FieldContext root(file, "", "", "");
    root.ExpectObject(document, {"adAppKey"});
    ServiceSettings s;
    root.Member(document, "adAppKey", s.adAppKey);
    if (!AdManager::IsValidAppKey(s.adAppKey)) {
        root.At("adAppKey").Fail("expected 9 letters or digits, found \"" + s.adAppKey + "\"");
    }
    return s;
}

void RegisterServiceAssets(eng::ContentLibrary& library) {
    library.RegisterAssetType<ServiceSettings>("ServiceSettings", [](const nlohmann::json& doc, const std::string& file) {
        return LoadServiceSettings(doc, file);
    });
}
