/*
 * Turns single JSON values into C++ values and throws a ContentError on the first thing that does
 * not fit. A FieldContext travels with each value and grows by a member name or an index at each
 * nesting step, so an error can name the exact spot. The plain readers test the JSON type, and the
 * range where it matters, before converting. The curve and gradient readers go back through Member
 * for their arrays, collect everything in locals and assign the result last, so a failed read
 * leaves the target untouched.
 */
#include "engine/content/ContentTraits.h"

#include "engine/JsonValue.h"

#include <cmath>
#include <limits>

namespace eng {

using nlohmann::json;

// An empty path takes the member name alone, which avoids a leading dot: "keys" at the root,
// "curve.keys" below "curve".
FieldContext FieldContext::At(std::string_view member) const {
    return FieldContext(_file, _object, _component,
                        _field.empty() ? std::string(member) : _field + "." + std::string(member));
}

// Chains with the member form: At("colorKeys").At(2) gives "colorKeys[2]".
FieldContext FieldContext::At(std::size_t index) const {
    return FieldContext(_file, _object, _component, _field + "[" + std::to_string(index) + "]");
}

ContentError FieldContext::Error(const std::string& problem) const {
    return ContentError(_file, _object, _component, _field, problem);
}

void FieldContext::Fail(const std::string& problem) const {
    throw Error(problem);
}

// Does not return, which is why the readers below can end in this call without a return statement.
void FieldContext::WrongType(const json& value, std::string_view expected) const {
    Fail("expected " + std::string(expected) + ", found " + DescribeJson(value));
}

// Checks only for surplus members. An allowed member that is absent passes here and is caught by
// Member if it is required.
void FieldContext::ExpectObject(const json& value, std::initializer_list<std::string_view> allowed) const {
    if (!value.is_object()) {
        WrongType(value, "an object");
    }
    for (const auto& [key, member] : value.items()) {
        if (key == "//") {
            continue;
        }
        bool known = false;
        for (std::string_view name : allowed) {
            known = known || name == key;
        }
        if (!known) {
            std::string names;
            for (std::string_view name : allowed) {
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
            At(key).Fail("unknown field (known: " + names + ")");
        }
    }
}

bool ReadBool(const json& value, const FieldContext& context) {
    if (!value.is_boolean()) {
        context.WrongType(value, "true or false");
    }
    return value.get<bool>();
}

int32_t ReadInt32(const json& value, const FieldContext& context) {
    if (const auto number = JsonAsInt32(value)) {
        return *number;
    }
    // Only picks the message: 3000000000 is whole but too large, so the range is named, while 2.5
    // or a string is told that a whole number is needed.
    const bool whole = value.is_number_integer() ||
                       (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>());
    context.WrongType(value, whole ? "a whole number within 32 bits" : "a whole number");
}

uint32_t ReadUInt32(const json& value, const FieldContext& context) {
    // The comparison is made in 64 bits before narrowing; without it 4294967296 would wrap to 0.
    if (value.is_number_unsigned() && value.get<uint64_t>() <= std::numeric_limits<uint32_t>::max()) {
        return static_cast<uint32_t>(value.get<uint64_t>());
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // A float spelling such as 3.0 is accepted as 3. The range has to be tested before the
        // cast, because converting an out-of-range double to an integer is undefined behaviour.
        if (std::trunc(number) == number && number >= 0.0 && number <= std::numeric_limits<uint32_t>::max()) {
            return static_cast<uint32_t>(number);
        }
    }
    // -1 is whole and gets the message with both bounds; 1.5 gets the shorter one.
    const bool whole = value.is_number_integer() ||
                       (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>());
    context.WrongType(value, whole ? "a whole number from 0 to 4294967295" : "a whole number of 0 or more");
}

float ReadFloat(const json& value, const FieldContext& context) {
    if (const auto number = JsonAsFloat(value)) {
        return *number;
    }
    context.WrongType(value, value.is_number() ? "a number within the range of a float" : "a number");
}

double ReadDouble(const json& value, const FieldContext& context) {
    if (!value.is_number()) {
        context.WrongType(value, "a number");
    }
    return value.get<double>();
}

std::string ReadString(const json& value, const FieldContext& context) {
    if (!value.is_string()) {
        context.WrongType(value, "a string");
    }
    return value.get<std::string>();
}

void ReadFloats(const json& value, const FieldContext& context, float* out, std::size_t count) {
    // The array test is needed besides the count, since size() is 1 for a plain number and the
    // member count for an object.
    if (!value.is_array() || value.size() != count) {
        context.WrongType(value, "an array of " + std::to_string(count) + " numbers");
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Elements are written as they are read, so a bad third element leaves the first two in
        // out.
        out[i] = ReadFloat(value[i], context.At(i));
    }
}

// The match is exact, including case. A value that is not a string ends in the same error as an
// unknown name.
std::size_t ReadEnumIndex(const json& value, const FieldContext& context,
                          std::span<const std::string_view> names) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                return i;
            }
        }
    }
    std::string list;
    for (std::string_view name : names) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    context.WrongType(value, "one of " + list);
}

void ContentTraits<AnimationCurve>::Read(const json& value, FieldContext& context, AnimationCurve& out) {
    context.ExpectObject(value, {"interpolation", "keys"});
    auto interpolation = AnimationCurve::Interpolation::Smooth;
    if (const auto found = value.find("interpolation"); found != value.end()) {
        static constexpr std::string_view kNames[] = {"smooth", "linear"};
        // Index 0 is "smooth", so the order of kNames matters to this test.
        interpolation = ReadEnumIndex(*found, context.At("interpolation"), kNames) == 0
                            ? AnimationCurve::Interpolation::Smooth
                            : AnimationCurve::Interpolation::Linear;
    }
    std::vector<glm::vec2> keys;
    context.Member(value, "keys", keys);
    // Member rejects an absent "keys", but an empty array reads successfully and has to be caught
    // here.
    if (keys.empty()) {
        context.At("keys").Fail("a curve needs at least one key");
    }
    std::vector<AnimationCurve::Keyframe> frames;
    frames.reserve(keys.size());
    for (const glm::vec2& key : keys) {
        frames.push_back({key.x, key.y});
    }
    out = AnimationCurve(std::move(frames), interpolation);
}

void ContentTraits<Gradient>::Read(const json& value, FieldContext& context, Gradient& out) {
    context.ExpectObject(value, {"colorKeys", "alphaKeys"});
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> alphas;
    context.Member(value, "colorKeys", colors);
    context.Member(value, "alphaKeys", alphas);
    if (colors.empty()) {
        context.At("colorKeys").Fail("a gradient needs at least one colour key");
    }
    if (alphas.empty()) {
        context.At("alphaKeys").Fail("a gradient needs at least one alpha key");
    }
    // Applied to colour and alpha components only, not to key times.
    const auto unit = [](float v) { return v >= 0.0f && v <= 1.0f; };
    std::vector<Gradient::ColorKey> colorKeys;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const glm::vec4& c = colors[i];
        if (!unit(c.y) || !unit(c.z) || !unit(c.w)) {
            context.At("colorKeys").At(i).Fail("colour components go from 0 to 1");
        }
        // [0.5, 1, 0, 0] becomes a key at time 0.5 with the colour (1, 0, 0).
        colorKeys.push_back({c.x, glm::vec3(c.y, c.z, c.w)});
    }
    std::vector<Gradient::AlphaKey> alphaKeys;
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        if (!unit(alphas[i].y)) {
            context.At("alphaKeys").At(i).Fail("alpha goes from 0 to 1");
        }
        alphaKeys.push_back({alphas[i].x, alphas[i].y});
    }
    out = Gradient(std::move(colorKeys), std::move(alphaKeys));
}

} // namespace eng
