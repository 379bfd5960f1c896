#pragma once
// Strict readings of JSON numbers for data the game keeps in 32-bit fields. A number is taken
// only when it fits the field as it is: an integer field takes whole numbers inside 32 bits
// (written 3 or 3.0 alike), a float field any number that stays finite as a 32-bit float.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace eng {

[[nodiscard]] inline std::optional<int32_t> JsonAsInt32(const nlohmann::json& value) {
    constexpr auto lowest = std::numeric_limits<int32_t>::min();
    constexpr auto highest = std::numeric_limits<int32_t>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        return number <= static_cast<uint64_t>(highest) ? std::optional<int32_t>(static_cast<int32_t>(number))
                                                        : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        return number >= lowest && number <= highest ? std::optional<int32_t>(static_cast<int32_t>(number))
                                                     : std::nullopt;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::trunc(number) == number && number >= lowest && number <= highest) {
            return static_cast<int32_t>(number);
        }
    }
    return std::nullopt;
}

[[nodiscard]] inline std::optional<float> JsonAsFloat(const nlohmann::json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const auto number = static_cast<float>(value.get<double>());
    return std::isfinite(number) ? std::optional<float>(number) : std::nullopt;
}

// A short description of a value for error messages: "the string \"abc\"", "the number 2.5",
// "an array", "null".
[[nodiscard]] inline std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return "the string " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "the number " + value.dump();
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return value.type_name();
    }
}

} // namespace eng
