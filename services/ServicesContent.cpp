/*
 * Fills two registries of the content layer, one with the service components and one with the
 * asset types ServiceSettings and SoundTable. A component with data of its own gets a reader
 * lambda that copies fields into the new object; the others get a name alone. Assets go through a
 * loader that takes the JSON document and its file name, the name serving the error messages.
 * LoadServiceSettings checks keys and tokens while it reads, so a malformed document stops at the
 * first bad field.
 */
#include "services/ServicesContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/PauseManager.h"
#include "services/RateUsManager.h"
#include "services/ScheduleNotifications.h"
#include "services/UIBannerManager.h"
#include "services/VibrationManager.h"

void RegisterServiceComponents(eng::ComponentRegistry& registry) {
    registry.RegisterComponent<AdManager>("AdManager");
    registry.RegisterComponent<AnalyticsManager>("AnalyticsManager");
    registry.RegisterComponent<RateUsManager>("RateUsManager");
    registry.RegisterComponent<ScheduleNotifications>(
        "ScheduleNotifications", [](ScheduleNotifications& c, eng::FieldReader& r) {
            r.OptionalField("test", c.test);
            r.Field("scheduleDays", c.scheduleDays);
            // Days from now: a negative day is in the past, and ten years is as far as a plan goes.
            for (std::size_t i = 0; i < c.scheduleDays.size(); ++i) {
                // The upper end is 10 * 365 days. With test on, ScheduleNotifications counts an
                // offset as tens of seconds, so the same 3650 comes to 36500 seconds, about ten
                // hours.
                r.Limit("scheduleDays", c.scheduleDays[i], int32_t{0}, int32_t{3650});
            }
            r.Field("perDayNotifications", c.perDayNotifications);
        });
    registry.RegisterComponent<PauseManager>("PauseManager");
    registry.RegisterComponent<UIBannerManager>("UIBannerManager",
                                                [](UIBannerManager& c, eng::FieldReader& r) {
                                                    r.ObjectReference("banner", c.banner);
                                                    r.ObjectReference("bannerSafe", c.bannerSafe);
                                                });
    registry.RegisterComponent<VibrationManager>("VibrationManager");
}

#include "engine/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "services/ServiceSettings.h"
#include "services/SoundTable.h"

ServiceSettings LoadServiceSettings(const nlohmann::json& document, const std::string& file) {
    eng::FieldContext root(file, "", "", "");
    root.ExpectObject(document, {"adAppKey", "adjustLevelTokens", "facebookAppId", "firebaseProjectId"});
    ServiceSettings s;
    root.Member(document, "adAppKey", s.adAppKey);
    if (!AdManager::IsValidAppKey(s.adAppKey)) {
        root.At("adAppKey").Fail("expected 9 letters or digits, found \"" + s.adAppKey + "\"");
    }
    root.Member(document, "adjustLevelTokens", s.adjustLevelTokens);
    // Tokens are matched to milestones by position, so the list has to be as long as
    // LevelMilestones. The size in the message follows that array, but the level numbers are
    // literal text and must be edited along with it.
    if (s.adjustLevelTokens.size() != AnalyticsManager::LevelMilestones.size()) {
        root.At("adjustLevelTokens")
            .Fail("expected " + std::to_string(AnalyticsManager::LevelMilestones.size()) +
                  " tokens (levels 2, 5, 10, 15, 30), found " + std::to_string(s.adjustLevelTokens.size()));
    }
    // The index goes into the error context along with the field name, so a bad third token is
    // reported as entry 2 of adjustLevelTokens.
    for (std::size_t i = 0; i < s.adjustLevelTokens.size(); ++i) {
        if (!AnalyticsManager::IsValidAdjustToken(s.adjustLevelTokens[i])) {
            root.At("adjustLevelTokens")
                .At(i)
                .Fail("expected 6 letters or digits, found \"" + s.adjustLevelTokens[i] + "\"");
        }
    }
    root.Member(document, "facebookAppId", s.facebookAppId);
    root.Member(document, "firebaseProjectId", s.firebaseProjectId);
    return s;
}

void RegisterServiceAssets(eng::ContentLibrary& library) {
    library.RegisterAssetType<ServiceSettings>(
        "ServiceSettings",
        [](const nlohmann::json& doc, const std::string& file) { return LoadServiceSettings(doc, file); });
    library.RegisterAssetType<SoundTable>(
        "SoundTable",
        [](const nlohmann::json& doc, const std::string& file) { return LoadSoundTable(doc, file); });
}
