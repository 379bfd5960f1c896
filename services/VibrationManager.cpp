/*
 * Plays a haptic only while the switch is on and the shared clock, advanced every frame and zeroed
 * by each haptic played, has passed the caller's interval.
 */
#include "services/VibrationManager.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/RunState.h"
#include "platform/Haptics.h"

void VibrationManager::Haptic(HapticTypes hapticType, float interval) {
    if (!GameManager::VibrationOn || _hapticTime <= interval) {
        return;
    }
    Haptics::Play(hapticType, false);
    // One clock serves all haptic types, so playing one also holds back the others.
    _hapticTime = 0.0f;
}

void VibrationManager::OnFrame() {
    _hapticTime += eng::Time::deltaTime();
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&VibrationManager::ResetStatics);
