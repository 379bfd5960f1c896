/*
 * Drives the haptics throttle by hand: engine frames move the clock that VibrationManager::Haptic
 * compares with the caller's interval, and a haptic that passes shows up in the Haptics counters
 * and as a log line. The clock, the counters and GameManager::VibrationOn are static, so the
 * fixture resets them around each test. VibrationManager::Instance() has to exist before the first
 * frame, because its frame step advances the clock.
 */
#include "platform/Haptics.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/VibrationManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        VibrationManager::ResetStatics();
        Haptics::Reset();
        GameManager::VibrationOn = true;
        eng::Log::SetSink([this](eng::LogLevel, const std::string& line) { lines.push_back(line); });
        (void)VibrationManager::Instance(); // its frame step runs the clock
    }
    void TearDown() override {
        VibrationManager::ResetStatics();
        Haptics::Reset();
        GameManager::VibrationOn = true;
        // The sink captures this and appends to lines, which is destroyed before engine, so it
        // must be detached before the fixture's members go.
        eng::Log::SetSink(nullptr);
    }

    eng::Engine engine;
    std::vector<std::string> lines;
};

TEST_F(HapticsTest, HapticsCloserThanTheIntervalPlayOnce) {
    VibrationManager::Haptic(HapticTypes::LightImpact, 0.1f); // no time has passed since the start
    EXPECT_EQ(Haptics::PlayedCount(), 0);

    // Two frames give 0.2 s, clearly past the 0.1 s interval; a single one would only equal it,
    // and elapsed time has to exceed the interval.
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    VibrationManager::Haptic(HapticTypes::LightImpact, 0.1f);
    engine.Frame(0.05f);
    VibrationManager::Haptic(HapticTypes::HeavyImpact, 0.1f); // suppressed, and not queued
    EXPECT_EQ(Haptics::PlayedCount(), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"haptic: LightImpact"});

    engine.Frame(0.06f); // 0.11 s since the last one played
    VibrationManager::Haptic(HapticTypes::Selection, 0.1f);
    EXPECT_EQ(Haptics::PlayedCount(), 2);
    EXPECT_EQ(Haptics::LastPlayed(), HapticTypes::Selection);
}

TEST_F(HapticsTest, IntervalZeroPlaysWheneverAnyTimeHasPassed) {
    // Even an interval of zero needs some time to pass, so one short frame comes before the first
    // call.
    engine.Frame(0.001f);
    VibrationManager::Haptic(HapticTypes::MediumImpact, 0.0f);
    VibrationManager::Haptic(HapticTypes::MediumImpact, 0.0f); // same frame: no time has passed
    EXPECT_EQ(Haptics::PlayedCount(), 1);
    engine.Frame(0.001f);
    VibrationManager::Haptic(HapticTypes::MediumImpact, 0.0f);
    EXPECT_EQ(Haptics::PlayedCount(), 2);
}

TEST_F(HapticsTest, TheHapticsSwitchSilencesGameplayHaptics) {
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    GameManager::VibrationOn = false;
    VibrationManager::Haptic(HapticTypes::Success, 0.1f);
    EXPECT_EQ(Haptics::PlayedCount(), 0);
    GameManager::VibrationOn = true;
    VibrationManager::Haptic(HapticTypes::Success, 0.1f); // the clock was not reset by the silent call
    EXPECT_EQ(Haptics::PlayedCount(), 1);
}

TEST_F(HapticsTest, EachHapticPlayedIsALineAndReachesTheRumbleHook) {
    std::vector<HapticTypes> rumbled;
    // The hook holds a reference to a local vector, so it must not fire after this test body
    // returns.
    Haptics::RumbleHook = [&](HapticTypes type) { rumbled.push_back(type); };
    Haptics::Play(HapticTypes::Vibrate, false);
    Haptics::Play(HapticTypes::Warning, true);
    EXPECT_EQ(lines, (std::vector<std::string>{"haptic: Vibrate", "haptic: Warning (vibration fallback)"}));
    EXPECT_EQ(rumbled, (std::vector<HapticTypes>{HapticTypes::Vibrate, HapticTypes::Warning}));
    EXPECT_EQ(Haptics::PlayedCount(), 2);
}

} // namespace
