#pragma once
// Local stand-in for the haptics library. A desktop has no vibration motor, so each haptic
// played is one log line ("haptic: LightImpact") and a count; the window layer may install a
// rumble hook to pass haptics on to a gamepad.
#include "platform/HapticTypes.h"

#include <cstdint>
#include <functional>
#include <optional>

class Haptics {
public:
    Haptics() = delete;

    // Plays `type`. `fallbackVibration` asks for a plain vibration where the device has no
    // haptic engine; the line then says so.
    static void Play(HapticTypes type, bool fallbackVibration);

    // Haptics played since the last Reset.
    [[nodiscard]] static int64_t PlayedCount() { return _played; }
    [[nodiscard]] static std::optional<HapticTypes> LastPlayed() { return _last; }

    // Called after the log line of each haptic played (a gamepad rumble, for instance).
    static inline std::function<void(HapticTypes)> RumbleHook;

    // Count and last type cleared, hook removed.
    static void Reset();

private:
    static inline int64_t _played = 0;
    static inline std::optional<HapticTypes> _last;
};
