#pragma once
// Haptic feedback at most once per interval: a burst of objects falling into the hole gives
// one pulse, not a buzz. The clock runs in scaled frame time from the start of the run.
//
// Gameplay haptics respect the HUD's haptics switch (GameManager::VibrationOn): a player who
// turned haptics off feels none. The switch's own feedback is asked for only after it is on.
#include "framework/Singleton.h"
#include "platform/HapticTypes.h"

class VibrationManager : public Murn::Singleton<VibrationManager> {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "VibrationManager"; }

    // Plays `hapticType` (without vibration fallback) if strictly more than `interval` seconds
    // have passed since the last haptic played; otherwise, or while haptics are switched off,
    // nothing. A suppressed haptic is not queued.
    static void Haptic(HapticTypes hapticType, float interval);

    // Seconds since the last haptic played.
    [[nodiscard]] static float HapticTime() { return _hapticTime; }

    // The clock back to 0: a new run of the game.
    static void ResetStatics() { _hapticTime = 0.0f; }

    void OnFrame() override;

private:
    static inline float _hapticTime = 0.0f;
};
