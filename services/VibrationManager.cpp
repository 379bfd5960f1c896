/*
 * Limits haptics with one static clock that OnFrame advances and each played haptic resets.
 */
#include "services/VibrationManager.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "platform/Haptics.h"

void VibrationManager::Haptic(HapticTypes hapticType, float interval) {
    // Even with interval 0, a second call in the same frame is dropped, as 0 <= 0.
    if (!GameManager::VibrationOn || _hapticTime <= interval) {
        return;
    }
    Haptics::Play(hapticType, false);
    _hapticTime = 0.0f;
}

void VibrationManager::OnFrame() {
    _hapticTime += eng::Time::deltaTime();
}
