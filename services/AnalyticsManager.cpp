/*
 * Translates level, advert and upgrade events into records for five analytics services, written
 * through Analytics::Record together with the current level. The first manager in an engine run
 * claims `instance` and subscribes; a later one marks itself as a duplicate and is removed in
 * OnStart. The level, advert and upgrade handlers begin with Live(), so they report nothing once
 * the instance is cleared or belongs to another engine epoch. Publisher and EngineEvent fill in
 * the service name and the level for their callers.
 */
#include "services/AnalyticsManager.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RunState.h"

#include <algorithm>
#include <cctype>

namespace {

// Service files under "analytics/".
constexpr const char* kPublisher = "veltrom";
constexpr const char* kFacebook = "facebook";
constexpr const char* kFirebase = "firebase";
constexpr const char* kAdjust = "adjust";
constexpr const char* kEngine = "engine";

int32_t Level() {
    return GameManager::CurrentLevel;
}

void Publisher(std::string_view call, std::string_view event,
               const std::optional<AnalyticsParams>& params = {}) {
    Analytics::Record(kPublisher, call, event, params, Level());
}

void EngineEvent(std::string_view name, AnalyticsParams params) {
    Analytics::Record(kEngine, "CustomEvent", name, std::move(params), Level());
}

} // namespace

bool AnalyticsManager::IsValidAdjustToken(std::string_view token) {
    // The cast keeps isalnum defined for negative chars. "abc123" passes, "abc-12" does not.
    return token.size() == 6 && std::all_of(token.begin(), token.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

AnalyticsManager* AnalyticsManager::Live() {
    // A pointer left from an earlier engine could dangle; comparing epochs rejects it without
    // touching the object.
    return instance && _instanceEpoch == eng::Engine::Epoch() ? instance : nullptr;
}

void AnalyticsManager::OnCreate() {
    eng::Engine* engine = eng::Engine::Current();
    // Checked before anything is subscribed: a second set of subscriptions would report the same
    // event twice.
    if (Live()) {
        // Destroyed at its first frame, not here: destroying an object while it is still being
        // built outside a frame would free it under its own AddComponent.
        _duplicate = true;
        return;
    }
    // Pointer and epoch belong together: with only one of them set, Live() would still return null
    // and the handlers would stay silent.
    instance = this;
    _instanceEpoch = eng::Engine::Epoch();
    engine->DontDestroyOnLoad(gameObject());

    // The desktop client is initialised by the time it is asked, so the completion handler's
    // success branch is the one that runs.
    Analytics::Record(kFacebook, "Init", "", std::nullopt, Level());
    Analytics::Record(kFacebook, "ActivateApp", "", std::nullopt, Level());
    eng::Log::Info("facebook is initialized: True");

    GameManager::LevelStartEvent.Add(this, [] { LevelStart(); });
    GameManager::LevelSuccessEvent.Add(this, [] { LevelComplete(); });
    GameManager::LevelFailEvent.Add(this, [] { LevelFail(); });
    AdManager::RewardedFinishedEvent.Add(this, &AnalyticsManager::OnRewardedFinished);
    AdManager::ShowInterstitialEvent.Add(this, &AnalyticsManager::OnShowInterstitial);
    AdManager::ShowRewardedEvent.Add(this, &AnalyticsManager::OnShowRewarded);
    // A report per rung bought or won: the hole's refresh events also fire at its start and for
    // the boosters, which are no upgrades.
    EventManager::UpgradePurchasedEvent.Add(this, &AnalyticsManager::OnUpgradePurchased);

    // The dependency check of the desktop client always finds everything available.
    Analytics::Record(kFirebase, "SetAnalyticsCollectionEnabled", "", AnalyticsParams{{"enabled", 1}},
                      Level());

    AnalyticsImpressions::ImpressionSuccessEvent.Add(
        this, [](const ImpressionData& data) { OnImpressionSuccess(data); });
}

void AnalyticsManager::OnStart() {
    if (_duplicate) {
        // This removes the whole game object, so other components beside a duplicate manager go
        // with it.
        eng::Engine::Current()->Destroy(gameObject());
    }
}

void AnalyticsManager::FinishTutorial() {
    if (Live()) {
        Publisher("Event", "finish_tutorial");
    }
}

void AnalyticsManager::LevelStart() {
    if (!Live()) {
        return;
    }
    Publisher("LevelStarted", "");
    Analytics::Record(kFacebook, "LogAppEvent", "LevelStart", AnalyticsParams{{"level", Level()}}, Level());
    EngineEvent("LevelStart", {{"gameLevel", Level()}});
}

void AnalyticsManager::LevelComplete() {
    if (!Live()) {
        return;
    }
    const int32_t level = Level();
    Publisher("LevelCompleted", "");
    // The position in LevelMilestones picks the token: level 10 is at index 2, so it uses
    // AdjustLevelTokens[2] and the name "LevelCompleted10". Level 7 is not in the list and goes
    // only to the publisher and the engine's analytics.
    const auto milestone = std::find(LevelMilestones.begin(), LevelMilestones.end(), level);
    if (milestone != LevelMilestones.end()) {
        const auto index = static_cast<std::size_t>(milestone - LevelMilestones.begin());
        const std::string name = "LevelCompleted" + std::to_string(level);
        // The tokens come from content and may be fewer than the milestones. With two tokens,
        // level 10 gets a warning instead of an Adjust event, while Firebase and Facebook still
        // receive theirs.
        if (index < AdjustLevelTokens.size()) {
            Analytics::Record(kAdjust, "trackEvent", AdjustLevelTokens[index], std::nullopt, level);
        } else {
            eng::Log::Warning("analytics: no Adjust token for level " + std::to_string(level) +
                              " (set \"adjustLevelTokens\" in content/services.json)");
        }
        Analytics::Record(kFirebase, "LogEvent", name, std::nullopt, level);
        Analytics::Record(kFacebook, "LogAppEvent", name, std::nullopt, level);
    }
    EngineEvent("LevelCompleted", {{"gameLevel", level}});
}

void AnalyticsManager::LevelFail() {
    if (!Live()) {
        return;
    }
    Publisher("LevelFailed", "");
    Analytics::Record(kFacebook, "LogAppEvent", "LevelFail", AnalyticsParams{{"level", Level()}}, Level());
    EngineEvent("LevelFail", {{"gameLevel", Level()}});
}

// AdManager raises this event whether or not an advert was available, so the reports count
// requests for rewarded adverts, not showings.
void AnalyticsManager::OnShowRewarded(RewardImpressionType type) {
    if (!Live()) {
        return;
    }
    const std::string typeName(ToString(type));
    eng::Log::Info("AdManager_ShowRewardedEvent: " + typeName);
    Publisher("Event", "ShowRewarded:" + typeName);
    EngineEvent("AdManager_ShowRewardedEvent", {{"rewardedType", typeName}});
}

// Unlike the rewarded event, this one is raised only after the wrapper was told to show an
// interstitial, so refused requests are not reported.
void AnalyticsManager::OnShowInterstitial() {
    if (!Live()) {
        return;
    }
    eng::Log::Info("AdManager_ShowInterstitialEvent: ");
    Publisher("Event", "ShowInterstitial");
    EngineEvent("AdManager_ShowInterstitialEvent", {{"gameLevel", Level()}});
}

void AnalyticsManager::OnRewardedFinished(RewardImpressionType type, NQRewardedAdResult result) {
    if (!Live()) {
        return;
    }
    const std::string typeName(ToString(type));
    const std::string resultName(TavoniGames::Advertisements::ToString(result));
    eng::Log::Info("AdManager_RewardedFinishedEvent: " + typeName + ", " + resultName);
    // The result goes to the log and the publisher; the engine event carries the type alone.
    Publisher("Event", "RewardedFinishEvent", AnalyticsParams{{"Type", typeName}, {"Result", resultName}});
    EngineEvent("AdManager_RewardedFinishedEvent", {{"rewardedType", typeName}});
}

void AnalyticsManager::OnUpgradePurchased(const UpgradePurchased& purchase) {
    if (!Live()) {
        return;
    }
    // The log prefix and event names are looked up by upgrade kind, so one handler serves every
    // kind.
    const UpgradeKindInfo& info = InfoOf(purchase.kind);
    const int32_t count = purchase.newCount;
    eng::Log::Info(std::string(info.logPrefix) + ": " + std::to_string(count));
    Publisher("Event", info.publisherEvent, AnalyticsParams{{"UpgradeLevel", count}});
    EngineEvent(info.engineEvent, {{std::string(info.engineParam), count}});
}

void AnalyticsManager::OnImpressionSuccess(const ImpressionData& data) {
    // An impression without revenue still counts as an impression: it goes out with a value of
    // 0, and the warning tells it apart from one that really earned nothing.
    if (!data.revenue) {
        eng::Log::Warning("analytics: impression from \"" + data.adNetwork +
                          "\" without revenue; reported with 0");
    }
    // The currency is a fixed "USD", so the revenue is taken to be in dollars. value_or(0.0)
    // supplies the 0 that the warning above announces.
    const AnalyticsParams params = {{"ad_platform", "ironSource"},         {"ad_source", data.adNetwork},
                                    {"ad_unit_name", data.adUnit},         {"ad_format", data.instanceName},
                                    {"value", data.revenue.value_or(0.0)}, {"currency", "USD"},
                                    {"precision", data.precision}};
    // Both events share one parameter list, so a changed field changes both reports.
    Analytics::Record(kFirebase, "LogEvent", "ad_impression", params, Level());
    Analytics::Record(kFirebase, "LogEvent", "custom_ad_impression", params, Level());
}

void AnalyticsManager::ResetStatics() {
    // From here Live() returns null until another manager is created. The tokens have to be set
    // again before a milestone level is won, or that win sends nothing to Adjust.
    instance = nullptr;
    _instanceEpoch = 0;
    AdjustLevelTokens.clear();
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&AnalyticsManager::ResetStatics);
