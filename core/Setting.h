#pragma once
// The game's tuning, filled in by designers and read everywhere through Setting::Instance: hole
// growth, the three upgrade ladders and their prices, level money and sizes, forces, speeds,
// timings, boosters, haptics, object templates and the trail's look. Installed once at start-up
// and never changed while the game runs. LevelList is the ordered list of level scenes.
//
// File format (content/settings.json, content/levels.json). A settings file is one JSON object
// whose members are the fields below by name; every field is required except
// camZoomOutMultiple (1.0), and an unknown member is an error, so a misspelt name cannot pass
// silently. Shapes of the non-plain fields:
//   float, int                 a JSON number (an int field takes whole numbers inside 32 bits)
//   object template, material  the content name as a string, e.g. "Money"
//   haptic type                the name of a HapticTypes value, e.g. "LightImpact"
//   Upgrade                    {"cost": 2, "upgradedValue": 5.5}
//   BigMoney                   {"significant": 10, "power": 0}
//   levelMinMaxSizes entry     [minimum, maximum]
//   curve                      {"interpolation": "smooth" | "linear", "keys": [[time, value], ...]}
//                              interpolation may be left out (smooth); at least one key
//   gradient                   {"colorKeys": [[time, r, g, b], ...], "alphaKeys": [[time, alpha], ...]}
//                              components from 0 to 1; at least one key of each
// A level list file is {"levelList": ["Level1", "Level2", ...]} with at least one name.
//
// Loading checks each field's presence and type; ValidateSetting then checks what the fields
// must satisfy together. Both throw eng::ContentError naming the file, object and field.
#include "core/BigMoney.h"
#include "core/HapticTypes.h"
#include "engine/AnimationCurve.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// One rung of the speed or capacity ladder.
struct Upgrade {
    int32_t cost = 0;           // price multiplier, times the level's minimum money
    float upgradedValue = 0.0f; // the hole's speed, or its capacity in units of object size
};

class Setting {
public:
    // Limits ValidateSetting holds the tuning to (documented in content/README.md).
    static constexpr float kMinStartRadius = 0.05f;
    static constexpr float kMaxStartRadius = 100.0f;
    static constexpr int32_t kMaxContentMoneyPower = 1000;

    // The installed asset; null until GameManager installs it at start-up.
    static inline Setting* Instance = nullptr;

    float camZoomOutMultiple = 1.0f;
    std::string capacityBoostPrefab;
    std::string sizeBoostPrefab;
    float startRadius = 0.0f;
    float radiusMultiplier = 0.0f;
    // Price multipliers of the radius ladder, indexed like the speed and capacity ladders.
    std::vector<int32_t> radiusUpgradeCosts;
    std::vector<Upgrade> speedUpgrades;
    std::vector<Upgrade> capacityUpgrades;
    // Minimum money per level scene (list order); the last entry also scales later loops.
    std::vector<BigMoney> levelMinMoneys;
    int32_t lastLoopMultiplier = 0;
    // (minimum, maximum) hole size per level scene, in multiples of startRadius.
    std::vector<glm::vec2> levelMinMaxSizes;
    eng::AnimationCurve capacityFullAnimCurve;
    float closeAndOpenTime = 0.0f;
    float holeSuckPower = 0.0f;
    float holeAreaSuckPower = 0.0f;
    float humanSpeed = 0.0f;
    float carSpeed = 0.0f;
    std::string moneyPrefab;
    std::string moneyTextPrefab;
    std::string levelKeyPrefab;
    std::string trailMaterial;
    eng::Gradient trailGradient;
    eng::AnimationCurve trailWidthCurve;
    HapticTypes eatableHaptic = HapticTypes::Selection;
    HapticTypes grinderHaptic = HapticTypes::Selection;
    std::string textPrefab; // must name the same template as moneyTextPrefab
    float moneyMaxReleaseTime = 0.0f;
    float moneyTextTime = 0.0f;
    float grinderParticleTime = 0.0f;
    float boosterButtonsAnimTime = 0.0f;
    float sellBuffPlusAmount = 0.0f;
    std::vector<float> sellBuffTime; // seconds, by activation: first, second
    float sizeBuffAmount = 0.0f;
    float sizeBuffTime = 0.0f;
    float capacityBuffTime = 0.0f;
};

// The level scene names in play order; the level number wraps over them.
struct LevelList {
    std::vector<std::string> levelList;
};

// Reads a settings object; `fileName` names the file in errors. Throws eng::ContentError.
Setting LoadSetting(const nlohmann::json& document, const std::string& fileName);
// Reads and parses the file, then as above.
Setting LoadSetting(const std::filesystem::path& file);

LevelList LoadLevelList(const nlohmann::json& document, const std::string& fileName);
LevelList LoadLevelList(const std::filesystem::path& file);

// Checks the relations between the fields and the level list that the game relies on (enough
// per-level entries, ladders of at least two rungs, two sell-booster durations, one money-text
// template, a positive start radius). Throws eng::ContentError naming the field of `file`.
void ValidateSetting(const Setting& setting, const LevelList& levels, const std::string& file);
