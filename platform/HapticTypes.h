#pragma once
// The nine kinds of haptic feedback the haptics service can play, numbered as the service
// numbers them (0 to 8). Content names them by their enumerator names.
#include <array>
#include <optional>
#include <string_view>

enum class HapticTypes {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    None,
    Vibrate
};

inline constexpr std::array<std::string_view, 9> HapticTypeNames = {
    "Selection",    "Success",     "Warning", "Failure", "LightImpact",
    "MediumImpact", "HeavyImpact", "None",    "Vibrate"};

[[nodiscard]] constexpr std::string_view HapticTypeName(HapticTypes type) {
    const auto index = static_cast<std::size_t>(type);
    return index < HapticTypeNames.size() ? HapticTypeNames[index] : std::string_view("?");
}

// The type with exactly this name (case matters), or nothing.
[[nodiscard]] constexpr std::optional<HapticTypes> HapticTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < HapticTypeNames.size(); ++i) {
        if (HapticTypeNames[i] == name) {
            return static_cast<HapticTypes>(i);
        }
    }
    return std::nullopt;
}
