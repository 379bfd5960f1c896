/*
 * Counts, remembers and logs a haptic before calling the rumble hook, so a hook that asks for
 * PlayedCount or LastPlayed already sees this one.
 */
#include "platform/Haptics.h"

#include "engine/Log.h"
#include "engine/RunState.h"

#include <string>

void Haptics::Play(HapticTypes type, bool fallbackVibration) {
    ++_played;
    _last = type;
    std::string line = "haptic: ";
    line += HapticTypeName(type);
    if (fallbackVibration) {
        line += " (vibration fallback)";
    }
    eng::Log::Info(line);
    // Calling an empty std::function would throw std::bad_function_call.
    if (RumbleHook) {
        RumbleHook(type);
    }
}

void Haptics::Reset() {
    _played = 0;
    _last.reset();
    RumbleHook = nullptr;
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&Haptics::Reset);
