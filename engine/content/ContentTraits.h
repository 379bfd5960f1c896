#pragma once
// Strict reading of one JSON value into a C++ value, with errors that say where the value sits.
//
// ReadValue(json, context, out) knows bool, int32_t, uint32_t, float, double, std::string,
// glm::vec2/3/4 (arrays of that many numbers), glm::quat (Euler degrees [x, y, z]),
// std::vector<T>, enums that specialise ContentEnumNames, eng::AnimationCurve and eng::Gradient.
// A higher layer teaches it another type by specialising ContentTraits:
//
//   template <> struct eng::ContentTraits<Upgrade> {
//       static void Read(const nlohmann::json& value, eng::FieldContext& context, Upgrade& out) {
//           context.ExpectObject(value, {"cost", "upgradedValue"});
//           context.Member(value, "cost", out.cost);
//           context.Member(value, "upgradedValue", out.upgradedValue);
//       }
//   };
//
// Nothing is converted loosely: a fraction or a string is no int, a number is no string, null is
// nothing but null. A failed read throws ContentError and leaves `out` as it was or partly
// written; FieldReader reads into a copy so a component keeps its default.
#include "engine/AnimationCurve.h"
#include "engine/ContentError.h"
#include "engine/Transform.h"

#include <concepts>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

// The place of a value in the content, for error messages: the file, the object's path, the
// component's type and the field's path ("speedUpgrades[1].cost").
class FieldContext {
public:
    FieldContext() = default;
    FieldContext(std::string file, std::string object, std::string component, std::string field)
        : _file(std::move(file)), _object(std::move(object)), _component(std::move(component)),
          _field(std::move(field)) {}

    [[nodiscard]] const std::string& file() const { return _file; }
    [[nodiscard]] const std::string& object() const { return _object; }
    [[nodiscard]] const std::string& component() const { return _component; }
    [[nodiscard]] const std::string& field() const { return _field; }

    // The context of a member ("field.member") or an element ("field[3]") of this value.
    [[nodiscard]] FieldContext At(std::string_view member) const;
    [[nodiscard]] FieldContext At(std::size_t index) const;

    [[nodiscard]] ContentError Error(const std::string& problem) const;
    [[noreturn]] void Fail(const std::string& problem) const;
    // "expected EXPECTED, found <a description of value>".
    [[noreturn]] void WrongType(const nlohmann::json& value, std::string_view expected) const;

    // Fails unless `value` is an object whose members are all among `allowed` (a "//" member,
    // a comment, is always allowed).
    void ExpectObject(const nlohmann::json& value, std::initializer_list<std::string_view> allowed) const;
    // Reads member `name` of the object `value`; a required member that is absent fails.
    template <class T>
    void Member(const nlohmann::json& value, std::string_view name, T& out, bool required = true) const;

private:
    std::string _file;
    std::string _object;
    std::string _component;
    std::string _field;
};

// Specialise with `static void Read(const nlohmann::json&, FieldContext&, T&)` (see above).
template <class T> struct ContentTraits;

template <class E> struct EnumName {
    std::string_view name;
    E value;
};

// Specialise for an enum that content names by its enumerators:
//   template <> struct eng::ContentEnumNames<HapticTypes> {
//       static std::span<const eng::EnumName<HapticTypes>> Names();
//   };
template <class E> struct ContentEnumNames;

template <class T>
concept HasContentTraits = requires(const nlohmann::json& value, FieldContext& context, T& out) {
    ContentTraits<T>::Read(value, context, out);
};

template <class E>
concept HasContentEnumNames = std::is_enum_v<E> && requires {
    { ContentEnumNames<E>::Names() } -> std::convertible_to<std::span<const EnumName<E>>>;
};

// ---- readers of the plain types (throw ContentError)

[[nodiscard]] bool ReadBool(const nlohmann::json& value, const FieldContext& context);
[[nodiscard]] int32_t ReadInt32(const nlohmann::json& value, const FieldContext& context);
[[nodiscard]] uint32_t ReadUInt32(const nlohmann::json& value, const FieldContext& context);
[[nodiscard]] float ReadFloat(const nlohmann::json& value, const FieldContext& context);
[[nodiscard]] double ReadDouble(const nlohmann::json& value, const FieldContext& context);
[[nodiscard]] std::string ReadString(const nlohmann::json& value, const FieldContext& context);
// An array of exactly `count` numbers that fit a float.
void ReadFloats(const nlohmann::json& value, const FieldContext& context, float* out, std::size_t count);
// Fails with "expected one of A, B, C, found ..." unless `value` is one of `names`; returns
// the index of the name.
[[nodiscard]] std::size_t ReadEnumIndex(const nlohmann::json& value, const FieldContext& context,
                                        std::span<const std::string_view> names);

template <class E>
void ReadEnum(const nlohmann::json& value, const FieldContext& context, E& out,
              std::span<const EnumName<E>> names) {
    std::vector<std::string_view> plain;
    plain.reserve(names.size());
    for (const auto& entry : names) {
        plain.push_back(entry.name);
    }
    out = names[ReadEnumIndex(value, context, plain)].value;
}

template <class T> struct IsStdVector : std::false_type {};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T> inline constexpr bool kAlwaysFalse = false;

template <class T> void ReadValue(const nlohmann::json& value, FieldContext& context, T& out) {
    if constexpr (HasContentTraits<T>) {
        ContentTraits<T>::Read(value, context, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        out = ReadBool(value, context);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        out = ReadInt32(value, context);
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        out = ReadUInt32(value, context);
    } else if constexpr (std::is_same_v<T, float>) {
        out = ReadFloat(value, context);
    } else if constexpr (std::is_same_v<T, double>) {
        out = ReadDouble(value, context);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ReadString(value, context);
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        T result{0.0f};
        ReadFloats(value, context, &result[0], static_cast<std::size_t>(T::length()));
        out = result;
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        glm::vec3 degrees{0.0f};
        ReadFloats(value, context, &degrees[0], 3);
        out = EulerToQuat(degrees);
    } else if constexpr (IsStdVector<T>::value) {
        if (!value.is_array()) {
            context.WrongType(value, "an array");
        }
        T result;
        result.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            typename T::value_type item{};
            FieldContext element = context.At(i);
            ReadValue(value[i], element, item);
            result.push_back(std::move(item));
        }
        out = std::move(result);
    } else if constexpr (HasContentEnumNames<T>) {
        ReadEnum(value, context, out, std::span<const EnumName<T>>(ContentEnumNames<T>::Names()));
    } else {
        static_assert(kAlwaysFalse<T>, "no content reader for this type: specialise eng::ContentTraits<T>");
    }
}

template <class T>
void FieldContext::Member(const nlohmann::json& value, std::string_view name, T& out, bool required) const {
    const auto found = value.find(std::string(name));
    if (found == value.end()) {
        if (required) {
            At(name).Fail("missing required field");
        }
        return;
    }
    FieldContext member = At(name);
    ReadValue(*found, member, out);
}

// {"interpolation": "smooth" | "linear", "keys": [[time, value], ...]}; interpolation may be
// left out (smooth); at least one key.
template <> struct ContentTraits<AnimationCurve> {
    static void Read(const nlohmann::json& value, FieldContext& context, AnimationCurve& out);
};

// {"colorKeys": [[time, r, g, b], ...], "alphaKeys": [[time, alpha], ...]}; at least one key of
// each, components from 0 to 1.
template <> struct ContentTraits<Gradient> {
    static void Read(const nlohmann::json& value, FieldContext& context, Gradient& out);
};

} // namespace eng
