#include "core/RemoteManager.h"

#include "engine/Engine.h"
#include "engine/RunState.h"
#include "platform/RemoteConfig.h"

#include <array>
#include <variant>

namespace {

// The pointer's type also selects which client getter reads the key, so changing a field's type in
// the header needs no change in the table.
struct RemoteField {
    const char* key;
    std::variant<float*, int32_t*, bool*> field;
};

// The remote keys in reading order, each with the field it overwrites.
const std::array<RemoteField, 16> kFields = {{
    {"interstitial_time", &RemoteManager::InterstitialTime},
    {"first_interstitial_time", &RemoteManager::FirstInterstitialTime},
    {"inter_show_type", &RemoteManager::InterShowType},
    {"free_popup_level", &RemoteManager::FreePopUpLevel},
    {"max_speed_level_upgrade_with_rewarded", &RemoteManager::MaxSpeedLevelUpgradeWithRewarded},
    {"max_capacity_level_upgrade_with_rewarded", &RemoteManager::MaxCapacityLevelUpgradeWithRewarded},
    {"max_size_level_upgrade_with_rewarded", &RemoteManager::MaxSizeLevelUpgradeWithRewarded},
    {"capacity_boost_percentage", &RemoteManager::CapacityBoostPercentage},
    {"boost_count_per_level", &RemoteManager::BoostCountPerLevel},
    {"rate_us_level_1", &RemoteManager::RateUsLevel},
    {"cast_shadow", &RemoteManager::CastShadow},
    {"booster_buttons_open_time", &RemoteManager::BoosterButtonsOpenTime},
    {"double_popup_show_count", &RemoteManager::DoublePopUpShowCount},
    {"double_popup_reward_time", &RemoteManager::DoublePopUpRewardTime},
    {"ad_pause_active", &RemoteManager::AdPauseActive},
    {"no_thanks_open_time", &RemoteManager::NoThanksOpenTime},
}};

using FieldValue = std::variant<float, int32_t, bool>;

// Assigning *field makes each variant hold the field's own type, for example float 100 for the
// first row. ResetDefaults depends on that match.
std::array<FieldValue, kFields.size()> Capture() {
    std::array<FieldValue, kFields.size()> values;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        std::visit([&](auto* field) { values[i] = *field; }, kFields[i].field);
    }
    return values;
}

// The fields' initialisers are constants, so they are in place before this dynamic
// initialisation runs: it captures the built-in defaults, and the header stays their one source.
const std::array<FieldValue, kFields.size()> kDefaults = Capture();

} // namespace

std::vector<std::string> RemoteManager::Keys() {
    std::vector<std::string> keys;
    keys.reserve(kFields.size());
    for (const RemoteField& f : kFields) {
        keys.emplace_back(f.key);
    }
    return keys;
}

void RemoteManager::ResetDefaults() {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        // std::get throws if the stored alternative differs from the field's type; it cannot
        // differ here, because Capture filled the same index from the same pointer.
        std::visit(
            [&](auto* field) { *field = std::get<std::remove_reference_t<decltype(*field)>>(kDefaults[i]); },
            kFields[i].field);
    }
}

// The current field value is passed as the fallback, so after a changed run ResetDefaults must
// come first for the built-in defaults to apply again.
void RemoteManager::OnCreate() {
    eng::Engine::Current()->DontDestroyOnLoad(gameObject());
    // Lets the stand-in client point out keys that nothing reads (a misspelt key would
    // otherwise be dropped silently).
    VeltromSDK::RemoteConfig::ExpectKeys(Keys());
    for (const RemoteField& f : kFields) {
        std::visit(
            [&](auto* field) {
                using T = std::remove_reference_t<decltype(*field)>;
                VeltromSDK::RemoteConfig* client = VeltromSDK::RemoteConfig::GetInstance();
                // The branch is chosen at compile time for each of the three pointer types, so
                // each field is read by the getter of its own type.
                if constexpr (std::is_same_v<T, float>) {
                    *field = client->GetFloat(f.key, *field);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    *field = client->GetInt(f.key, *field);
                } else {
                    *field = client->GetBool(f.key, *field);
                }
            },
            f.field);
    }
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&RemoteManager::ResetDefaults);
