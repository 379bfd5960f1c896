/*
 * Turns JSON into Setting and LevelList values and stops with a ContentError at the first fault.
 * ReadJsonFile makes the document, then a Reader walks it, passing each nested value to the method
 * for its shape together with the path that leads to it. The loaders check form: member names,
 * types and lengths. ValidateSetting is a separate call that the loaders do not make; it needs
 * both results, because it checks ranges and whether the tables are long enough for the level
 * list.
 */
#include "core/Setting.h"

#include "engine/ContentError.h"
#include "engine/JsonValue.h"
#include "engine/RunState.h"
#include "engine/TextFile.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <utility>

namespace {

using nlohmann::json;

// Reads the members of one JSON object, turning every fault into a ContentError that names the
// file, the object and the member's path (e.g. "speedUpgrades[1].cost").
class Reader {
public:
    Reader(const std::string& file, std::string object) : _file(file), _object(std::move(object)) {}

    // Every fault found inside the Reader ends here, so file and object name are added in one
    // place. Being noreturn, it lets a method finish with a failure and no return value.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw eng::ContentError(_file, _object, field, problem);
    }

    [[noreturn]] void WrongType(const json& value, const std::string& field,
                                const std::string& expected) const {
        Fail(field, "expected " + expected + ", found " + eng::DescribeJson(value));
    }

    // The members of an object value, checked against the names it may have.
    class Members {
    public:
        // Unknown names are refused before a single member is read, so a misspelt key is reported
        // under the spelling used in the file and not as a missing field. The allowed set is
        // needed just for this check and is not kept.
        Members(const Reader& reader, const json& object, std::string path, std::set<std::string> allowed)
            : _reader(reader), _object(object), _path(std::move(path)) {
            for (const auto& [key, value] : object.items()) {
                if (allowed.count(key) == 0) {
                    _reader.Fail(Join(key), "unknown field");
                }
            }
        }

        // The reference points into the document, so it stays valid as long as the document is
        // neither changed nor destroyed.
        [[nodiscard]] const json& Required(const std::string& name) const {
            const auto found = _object.find(name);
            if (found == _object.end()) {
                _reader.Fail(Join(name), "is missing");
            }
            return *found;
        }
        // Null means the name is absent. A member written as JSON null is present, so the caller
        // gets a pointer to it and its type is checked like that of other values.
        [[nodiscard]] const json* Optional(const std::string& name) const {
            const auto found = _object.find(name);
            return found == _object.end() ? nullptr : &*found;
        }
        // At the top level the path is empty and the name stands alone, as in "startRadius". Below
        // it the two are joined with a dot: path "speedUpgrades[1]" and name "cost" give
        // "speedUpgrades[1].cost".
        [[nodiscard]] std::string Join(const std::string& name) const {
            return _path.empty() ? name : _path + "." + name;
        }

    private:
        // Reader and object are both borrowed, so a Members must not outlive either. The methods
        // here use it as a local while the document is still held by the caller.
        const Reader& _reader;
        const json& _object;
        std::string _path;
    };

    [[nodiscard]] Members Object(const json& value, const std::string& path,
                                 std::set<std::string> allowed) const {
        // The type is tested before Members is built, because items() also walks arrays: [5] would
        // be reported as having an unknown field "0", and [] as lacking its first required member.
        if (!value.is_object()) {
            WrongType(value, path, "an object");
        }
        return Members(*this, value, path, std::move(allowed));
    }

    // A number that does not fit a float gets its own wording; otherwise the message would say
    // that a number was expected and a number was found.
    [[nodiscard]] float Float(const json& value, const std::string& field) const {
        if (const auto number = eng::JsonAsFloat(value)) {
            return *number;
        }
        WrongType(value, field, value.is_number() ? "a number within the range of a float" : "a number");
    }

    [[nodiscard]] int32_t Int(const json& value, const std::string& field) const {
        if (const auto number = eng::JsonAsInt32(value)) {
            return *number;
        }
        WrongType(value, field, "a whole number within 32 bits");
    }

    [[nodiscard]] std::string Name(const json& value, const std::string& field) const {
        // The order of the two tests matters: get_ref throws the library's own type error on a
        // value that is not a string, and that error would carry no file or field.
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            WrongType(value, field, "a non-empty content name");
        }
        return value.get<std::string>();
    }

    // A value of the wrong type and a string that names no haptic type end in the same message.
    // The list of names is put together only on that failing path, from HapticTypeNames, so it
    // follows the table when a type is added.
    [[nodiscard]] HapticTypes Haptic(const json& value, const std::string& field) const {
        if (value.is_string()) {
            if (const auto type = HapticTypeFromName(value.get_ref<const std::string&>())) {
                return *type;
            }
        }
        std::string names;
        for (const std::string_view name : HapticTypeNames) {
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        WrongType(value, field, "a haptic type (one of " + names + ")");
    }

    // Each element of an array value through `read(element, "path[i]")`.
    template <class T>
    std::vector<T> Array(const json& value, const std::string& field,
                         const std::function<T(const json&, const std::string&)>& read) const {
        // An empty array passes and gives an empty vector. Callers that need entries check for
        // them afterwards, either right after the read or in ValidateSetting.
        if (!value.is_array()) {
            WrongType(value, field, "an array");
        }
        std::vector<T> result;
        result.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The index goes into the path before the element is read, so a fault deep inside
            // keeps its position: the third entry of levelMinMoneys is read as
            // "levelMinMoneys[2]", and its power as "levelMinMoneys[2].power".
            result.push_back(read(value[i], field + "[" + std::to_string(i) + "]"));
        }
        return result;
    }

    // A fixed-length array of numbers, e.g. [time, value].
    std::vector<float> Tuple(const json& value, const std::string& field, std::size_t length,
                             const std::string& shape) const {
        // With the length fixed here, callers may index the result up to length - 1 without a
        // check of their own. Too many numbers are refused as well as too few, and the message
        // shows the expected shape.
        if (!value.is_array() || value.size() != length) {
            WrongType(value, field, shape);
        }
        std::vector<float> numbers;
        for (std::size_t i = 0; i < length; ++i) {
            numbers.push_back(Float(value[i], field + "[" + std::to_string(i) + "]"));
        }
        return numbers;
    }

    // Both parts must be whole numbers within 32 bits. Their limits depend on the game's rules, so
    // a negative part is let through here and refused by ValidateSetting.
    [[nodiscard]] BigMoney Money(const json& value, const std::string& field) const {
        const Members members = Object(value, field, {"significant", "power"});
        return BigMoney(Int(members.Required("significant"), members.Join("significant")),
                        Int(members.Required("power"), members.Join("power")));
    }

    [[nodiscard]] Upgrade Rung(const json& value, const std::string& field) const {
        const Members members = Object(value, field, {"cost", "upgradedValue"});
        // Braces evaluate their parts from left to right, so when both members are bad the cost is
        // the one reported.
        return Upgrade{Int(members.Required("cost"), members.Join("cost")),
                       Float(members.Required("upgradedValue"), members.Join("upgradedValue"))};
    }

    [[nodiscard]] eng::AnimationCurve Curve(const json& value, const std::string& field) const {
        const Members members = Object(value, field, {"interpolation", "keys"});
        // Smooth applies when the member is left out; the file has to say "linear" to change it.
        auto interpolation = eng::AnimationCurve::Interpolation::Smooth;
        if (const json* mode = members.Optional("interpolation")) {
            // Comparing a JSON value of another type with a string gives false and does not throw,
            // so a number or null falls through to the WrongType branch like an unknown word.
            if (*mode == "linear") {
                interpolation = eng::AnimationCurve::Interpolation::Linear;
            } else if (*mode != "smooth") {
                WrongType(*mode, members.Join("interpolation"), "\"smooth\" or \"linear\"");
            }
        }
        const std::string keysField = members.Join("keys");
        auto keys = Array<eng::AnimationCurve::Keyframe>(
            members.Required("keys"), keysField, [this](const json& key, const std::string& path) {
                const auto numbers = Tuple(key, path, 2, "a key [time, value]");
                return eng::AnimationCurve::Keyframe{numbers[0], numbers[1]};
            });
        // Array accepts an empty list, so the rule of at least one key is enforced here, before
        // the keys are moved into the curve.
        if (keys.empty()) {
            Fail(keysField, "needs at least one key");
        }
        return eng::AnimationCurve(std::move(keys), interpolation);
    }

    // Colour and alpha are separate key lists that may differ in length and in times. The first
    // number of a key is its time: [0.5, 1, 0, 0] is a colour key at time 0.5 with r = 1, g = 0
    // and b = 0.
    [[nodiscard]] eng::Gradient Gradient(const json& value, const std::string& field) const {
        const Members members = Object(value, field, {"colorKeys", "alphaKeys"});
        const std::string colorField = members.Join("colorKeys");
        const std::string alphaField = members.Join("alphaKeys");
        auto colors = Array<eng::Gradient::ColorKey>(
            members.Required("colorKeys"), colorField, [this](const json& key, const std::string& path) {
                const auto numbers = Tuple(key, path, 4, "a colour key [time, r, g, b]");
                return eng::Gradient::ColorKey{numbers[0], {numbers[1], numbers[2], numbers[3]}};
            });
        auto alphas = Array<eng::Gradient::AlphaKey>(
            members.Required("alphaKeys"), alphaField, [this](const json& key, const std::string& path) {
                const auto numbers = Tuple(key, path, 2, "an alpha key [time, alpha]");
                return eng::Gradient::AlphaKey{numbers[0], numbers[1]};
            });
        if (colors.empty()) {
            Fail(colorField, "needs at least one key");
        }
        if (alphas.empty()) {
            Fail(alphaField, "needs at least one key");
        }
        return eng::Gradient(std::move(colors), std::move(alphas));
    }

private:
    // Held by reference, so the string given to the constructor must outlive the Reader. Each
    // loader keeps its Reader as a local, while the fileName parameter refers to a string of the
    // caller.
    const std::string& _file;
    std::string _object;
};

// Reading and parsing both report trouble as text, with an empty string for success, and that text
// becomes a ContentError. Object and field stay empty because no member has been reached yet. The
// size limit is handed to the reading step, ahead of parsing.
json ReadJsonFile(const std::filesystem::path& file) {
    std::string text;
    if (std::string problem = eng::ReadRegularFile(file, eng::kMaxContentFileBytes, text); !problem.empty()) {
        throw eng::ContentError(file.string(), "", "", "cannot be opened: " + problem);
    }
    json document;
    if (std::string problem = eng::ParseOutsideJson(text, document); !problem.empty()) {
        throw eng::ContentError(file.string(), "", "", "is " + problem);
    }
    return document;
}

} // namespace

// Takes a parsed document, so it can be used without a file; fileName serves the messages. A new
// setting needs its name in the list of allowed members as well as a line that reads it: without
// the first, a file that has the field is refused as having an unknown one.
Setting LoadSetting(const json& document, const std::string& fileName) {
    const Reader read(fileName, "Setting");
    const Reader::Members fields = read.Object(document, "",
                                               {"camZoomOutMultiple",
                                                "capacityBoostPrefab",
                                                "sizeBoostPrefab",
                                                "startRadius",
                                                "radiusMultiplier",
                                                "radiusUpgradeCosts",
                                                "speedUpgrades",
                                                "capacityUpgrades",
                                                "levelMinMoneys",
                                                "lastLoopMultiplier",
                                                "levelMinMaxSizes",
                                                "capacityFullAnimCurve",
                                                "closeAndOpenTime",
                                                "holeSuckPower",
                                                "holeAreaSuckPower",
                                                "humanSpeed",
                                                "carSpeed",
                                                "moneyPrefab",
                                                "moneyTextPrefab",
                                                "levelKeyPrefab",
                                                "trailMaterial",
                                                "trailGradient",
                                                "trailWidthCurve",
                                                "eatableHaptic",
                                                "grinderHaptic",
                                                "textPrefab",
                                                "moneyMaxReleaseTime",
                                                "moneyTextTime",
                                                "grinderParticleTime",
                                                "boosterButtonsAnimTime",
                                                "sellBuffPlusAmount",
                                                "sellBuffTime",
                                                "sizeBuffAmount",
                                                "sizeBuffTime",
                                                "capacityBuffTime"});

    // These fields sit at the top level, so one name serves as the key to look up and as the path
    // shown in messages.
    const auto floatField = [&](const char* name) { return read.Float(fields.Required(name), name); };
    const auto nameField = [&](const char* name) { return read.Name(fields.Required(name), name); };
    const auto rungs = [&](const char* name) {
        return read.Array<Upgrade>(
            fields.Required(name), name,
            [&read](const json& value, const std::string& path) { return read.Rung(value, path); });
    };

    Setting setting;
    // The one top-level member that may be left out; the value that Setting itself starts with
    // then stays. Leaving out another member fails with "is missing".
    if (const json* zoom = fields.Optional("camZoomOutMultiple")) {
        setting.camZoomOutMultiple = read.Float(*zoom, "camZoomOutMultiple");
    }
    setting.capacityBoostPrefab = nameField("capacityBoostPrefab");
    setting.sizeBoostPrefab = nameField("sizeBoostPrefab");
    setting.startRadius = floatField("startRadius");
    setting.radiusMultiplier = floatField("radiusMultiplier");
    setting.radiusUpgradeCosts = read.Array<int32_t>(
        fields.Required("radiusUpgradeCosts"), "radiusUpgradeCosts",
        [&read](const json& value, const std::string& path) { return read.Int(value, path); });
    setting.speedUpgrades = rungs("speedUpgrades");
    setting.capacityUpgrades = rungs("capacityUpgrades");
    setting.levelMinMoneys = read.Array<BigMoney>(
        fields.Required("levelMinMoneys"), "levelMinMoneys",
        [&read](const json& value, const std::string& path) { return read.Money(value, path); });
    setting.lastLoopMultiplier = read.Int(fields.Required("lastLoopMultiplier"), "lastLoopMultiplier");
    setting.levelMinMaxSizes = read.Array<glm::vec2>(fields.Required("levelMinMaxSizes"), "levelMinMaxSizes",
                                                     [&read](const json& value, const std::string& path) {
                                                         const auto numbers = read.Tuple(
                                                             value, path, 2, "a pair [minimum, maximum]");
                                                         // The minimum goes to x and the maximum to y, in the
                                                         // order the file gives them.
                                                         return glm::vec2(numbers[0], numbers[1]);
                                                     });
    setting.capacityFullAnimCurve =
        read.Curve(fields.Required("capacityFullAnimCurve"), "capacityFullAnimCurve");
    setting.closeAndOpenTime = floatField("closeAndOpenTime");
    setting.holeSuckPower = floatField("holeSuckPower");
    setting.holeAreaSuckPower = floatField("holeAreaSuckPower");
    setting.humanSpeed = floatField("humanSpeed");
    setting.carSpeed = floatField("carSpeed");
    setting.moneyPrefab = nameField("moneyPrefab");
    setting.moneyTextPrefab = nameField("moneyTextPrefab");
    setting.levelKeyPrefab = nameField("levelKeyPrefab");
    setting.trailMaterial = nameField("trailMaterial");
    setting.trailGradient = read.Gradient(fields.Required("trailGradient"), "trailGradient");
    setting.trailWidthCurve = read.Curve(fields.Required("trailWidthCurve"), "trailWidthCurve");
    setting.eatableHaptic = read.Haptic(fields.Required("eatableHaptic"), "eatableHaptic");
    setting.grinderHaptic = read.Haptic(fields.Required("grinderHaptic"), "grinderHaptic");
    setting.textPrefab = nameField("textPrefab");
    setting.moneyMaxReleaseTime = floatField("moneyMaxReleaseTime");
    setting.moneyTextTime = floatField("moneyTextTime");
    setting.grinderParticleTime = floatField("grinderParticleTime");
    setting.boosterButtonsAnimTime = floatField("boosterButtonsAnimTime");
    setting.sellBuffPlusAmount = floatField("sellBuffPlusAmount");
    setting.sellBuffTime = read.Array<float>(
        fields.Required("sellBuffTime"), "sellBuffTime",
        [&read](const json& value, const std::string& path) { return read.Float(value, path); });
    setting.sizeBuffAmount = floatField("sizeBuffAmount");
    setting.sizeBuffTime = floatField("sizeBuffTime");
    setting.capacityBuffTime = floatField("capacityBuffTime");
    return setting;
}

Setting LoadSetting(const std::filesystem::path& file) {
    // The temporary made by file.string() lives until the whole call has returned, which covers
    // the time the Reader inside refers to it.
    return LoadSetting(ReadJsonFile(file), file.string());
}

LevelList LoadLevelList(const json& document, const std::string& fileName) {
    const Reader read(fileName, "LevelList");
    const Reader::Members fields = read.Object(document, "", {"levelList"});
    LevelList levels;
    levels.levelList = read.Array<std::string>(
        fields.Required("levelList"), "levelList",
        [&read](const json& value, const std::string& path) { return read.Name(value, path); });
    // Array lets an empty list through, and a game with no level scene has nothing to load, so it
    // is refused at once instead of being left to ValidateSetting.
    if (levels.levelList.empty()) {
        read.Fail("levelList", "needs at least one level scene");
    }
    return levels;
}

LevelList LoadLevelList(const std::filesystem::path& file) {
    return LoadLevelList(ReadJsonFile(file), file.string());
}

// Returns normally if the content holds together and throws at the first rule broken, so one call
// reports one fault. The values of single entries are checked before the lengths of most tables.
// The file argument is used just for the messages.
void ValidateSetting(const Setting& setting, const LevelList& levels, const std::string& file) {
    const auto fail = [&file](const std::string& field, const std::string& problem) {
        throw eng::ContentError(file, "Setting", field, problem);
    };
    const std::size_t levelCount = levels.levelList.size();
    const auto perLevel = [&](const std::string& field, std::size_t count) {
        // Zero needs its own test: with an empty level list the comparison below would be 0 < 0
        // and let an empty table through.
        if (count == 0) {
            fail(field, "needs at least one entry");
        }
        // Having more entries than levels is allowed. With 12 levels, a table of 10 entries fails
        // and one of 15 passes.
        if (count < levelCount) {
            fail(field, "has " + std::to_string(count) + " entries but the level list has " +
                            std::to_string(levelCount) + " levels; it needs one per level");
        }
    };
    const auto ladder = [&](const std::string& field, std::size_t count) {
        if (count < 2) {
            fail(field, "needs at least 2 rungs (the first level's rung and the rung every later level "
                        "starts on), has " +
                            std::to_string(count));
        }
    };

    // Written as a negated comparison so that NaN fails too. The range test below would let NaN
    // through, since both of its comparisons are false for it.
    if (!(setting.startRadius > 0.0f)) {
        char text[32];
        // to_chars writes the shortest text that reads back as the same float, where
        // std::to_string would show 0.00000001 as 0.000000. It adds no terminating zero, so the
        // string is built from the start and end pointers.
        const auto end = std::to_chars(text, text + sizeof text, setting.startRadius).ptr;
        fail("startRadius", "must be greater than 0, is " + std::string(text, end));
    }
    // A hole smaller than this can never swallow anything the levels hold.
    if (setting.startRadius < Setting::kMinStartRadius || setting.startRadius > Setting::kMaxStartRadius) {
        const auto text = [](float value) {
            char buffer[32];
            return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        };
        fail("startRadius", "must be from " + text(Setting::kMinStartRadius) + " to " +
                                text(Setting::kMaxStartRadius) + ", is " + text(setting.startRadius));
    }
    // The upper limit is a parameter because speed and capacity have different ones. It is printed
    // through a cast to int, so a new limit should be a whole number to appear exactly in the
    // message.
    const auto rungs = [&](const std::string& field, const std::vector<Upgrade>& upgrades, float highest) {
        for (std::size_t i = 0; i < upgrades.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            // The accepted range is stated and then negated, so NaN, for which both comparisons
            // are false, is refused. A value equal to the highest passes: a speed of 1000 is
            // accepted.
            if (!(upgrades[i].upgradedValue > 0.0f && upgrades[i].upgradedValue <= highest)) {
                fail(at + ".upgradedValue",
                     "must be greater than 0 and at most " + std::to_string(static_cast<int>(highest)) +
                         " (a hole with nothing here can never take or move anything), is " +
                         std::to_string(upgrades[i].upgradedValue));
            }
            // Zero is a valid cost, so a rung may be free; the same holds for the radius costs
            // below.
            if (upgrades[i].cost < 0) {
                fail(at + ".cost", "must not be negative, is " + std::to_string(upgrades[i].cost));
            }
        }
    };
    rungs("speedUpgrades", setting.speedUpgrades, 1000.0f);
    rungs("capacityUpgrades", setting.capacityUpgrades, 1'000'000.0f);
    // Radius rungs hold just a cost, with no value of their own, so they are checked here and not
    // through the rungs helper.
    for (std::size_t i = 0; i < setting.radiusUpgradeCosts.size(); ++i) {
        if (setting.radiusUpgradeCosts[i] < 0) {
            fail("radiusUpgradeCosts[" + std::to_string(i) + "]",
                 "must not be negative, is " + std::to_string(setting.radiusUpgradeCosts[i]));
        }
    }
    // Money in play is these amounts times prices and loop factors: powers near the 32-bit limit
    // would overflow the money arithmetic the moment a level starts.
    for (std::size_t i = 0; i < setting.levelMinMoneys.size(); ++i) {
        const BigMoney& money = setting.levelMinMoneys[i];
        // The upper limit is on the power alone; a significant may be as large as 32 bits allow.
        // An entry of (0, 0) passes, while (5, -1) and (-5, 1) are refused.
        if (money.power < 0 || money.power > Setting::kMaxContentMoneyPower || money.significant < 0) {
            fail("levelMinMoneys[" + std::to_string(i) + "]",
                 "must have a significant of 0 or more and a power from 0 to " +
                     std::to_string(Setting::kMaxContentMoneyPower) + ", is (" +
                     std::to_string(money.significant) + ", " + std::to_string(money.power) + ")");
        }
    }
    // Zero would wipe out an amount multiplied by it, and a negative factor would turn it
    // negative, so 1, which changes nothing, is the lowest accepted.
    if (setting.lastLoopMultiplier < 1 || setting.lastLoopMultiplier > 1000) {
        fail("lastLoopMultiplier",
             "must be from 1 to 1000, is " + std::to_string(setting.lastLoopMultiplier));
    }
    // The loops above have nothing to visit in an empty table, so a missing ladder gets past them
    // and is caught by these length checks.
    ladder("radiusUpgradeCosts", setting.radiusUpgradeCosts.size());
    ladder("speedUpgrades", setting.speedUpgrades.size());
    ladder("capacityUpgrades", setting.capacityUpgrades.size());
    perLevel("levelMinMoneys", setting.levelMinMoneys.size());
    perLevel("levelMinMaxSizes", setting.levelMinMaxSizes.size());
    // Further durations beyond the second are accepted; the test sets a minimum and not an exact
    // length.
    if (setting.sellBuffTime.size() < 2) {
        fail("sellBuffTime", "needs at least 2 durations (first and second activation), has " +
                                 std::to_string(setting.sellBuffTime.size()));
    }
    if (setting.textPrefab != setting.moneyTextPrefab) {
        fail("textPrefab", "must name the same template as moneyTextPrefab ('" + setting.moneyTextPrefab +
                               "') because only that template has a text pool, is '" + setting.textPrefab +
                               "'");
    }
}

// The tuning a run plays with is the run's: the asset it points at goes with the run's content.
[[maybe_unused]] const bool kRunStateRegistered =
    eng::RunState::Register([] { Setting::Instance = nullptr; });
