// The engine's device-free audio: what it plays, what it drops, and the gains it hands on.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

namespace {

// Each case starts from a fresh Audio, changes at most one switch and plays once. The return
// value, the record, the announcement and the count must then agree on whether the play took
// place.
TEST(Audio, PlaysAreRecordedAndAnnouncedUnlessMutedSwitchedOffOrPaused) {
    struct Case {
        const char* state;
        // A lambda without captures converts to a plain function pointer, which is what lets the
        // table hold one setter per case.
        void (*set)(eng::Audio&);
        bool plays;
    };
    const Case cases[] = {
        {"default", [](eng::Audio&) {}, true},
        {"muted", [](eng::Audio& a) { a.SetMuted(true); }, false},
        {"sounds off", [](eng::Audio& a) { a.SetSoundOn(false); }, false},
        {"music off", [](eng::Audio& a) { a.SetMusicOn(false); }, true},
        {"paused", [](eng::Audio& a) { a.SetPaused(true); }, false},
    };
    for (const Case& c : cases) {
        eng::Audio audio;
        int announced = 0;
        audio.SoundPlayed.Add(&announced, [&announced](const eng::SoundPlay& p) {
            ++announced;
            EXPECT_EQ(p.name, "swallow");
            EXPECT_FLOAT_EQ(p.pitch, 0.8f);
        });
        c.set(audio);
        EXPECT_EQ(audio.Play("swallow", 0.5f, 0.8f), c.plays) << c.state;
        EXPECT_EQ(audio.recording().plays.size(), c.plays ? 1u : 0u) << c.state;
        EXPECT_EQ(announced, c.plays ? 1 : 0) << c.state;
        EXPECT_EQ(audio.playedCount(), c.plays ? 1 : 0) << c.state;
    }
}

TEST(Audio, TheSilentRecordKeepsOnlyTheLatestPlays) {
    eng::Audio audio;
    const std::size_t kept = eng::RecordingAudioOutput::kKeptPlays;
    for (std::size_t i = 0; i < kept + 10; ++i) {
        // The pitch carries the index of the play. Steps of 1/4096 are a power of two, so a float
        // holds them exactly and neighbouring plays stay distinct.
        audio.Play("coin", 1.0f, 1.0f + static_cast<float>(i) / 4096.0f);
    }
    ASSERT_EQ(audio.recording().plays.size(), kept) << "a long headless run stays the same size";
    // Ten plays too many push out indexes 0 to 9, so the front is index 10.
    EXPECT_FLOAT_EQ(audio.recording().plays.front().pitch, 1.0f + 10.0f / 4096.0f) << "the oldest went first";
    EXPECT_EQ(audio.playedCount(), static_cast<int64_t>(kept + 10)) << "the count is of every play";
}

TEST(Audio, GainsFollowVolumesSwitchesMuteAndTheAdvertDuck) {
    eng::Audio audio;
    audio.SetMasterVolume(0.5f);
    audio.SetSoundVolume(0.8f);
    audio.SetMusicVolume(0.4f);
    // Sound is 0.5 * 0.8 = 0.4 and music is 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(audio.recording().soundGain, 0.4f);
    EXPECT_FLOAT_EQ(audio.recording().musicGain, 0.2f);
    audio.SetMusicDuck(0.5f);
    EXPECT_FLOAT_EQ(audio.recording().musicGain, 0.1f);
    audio.SetMusicOn(false);
    EXPECT_FLOAT_EQ(audio.recording().musicGain, 0.0f);
    EXPECT_FLOAT_EQ(audio.recording().soundGain, 0.4f);
    // Music goes back on first, so that the zero music gain below can only come from the mute.
    audio.SetMusicOn(true);
    audio.SetMuted(true);
    EXPECT_FLOAT_EQ(audio.recording().soundGain, 0.0f);
    EXPECT_FLOAT_EQ(audio.recording().musicGain, 0.0f);
    audio.SetPaused(true);
    EXPECT_TRUE(audio.recording().paused);
}

TEST(Audio, ANewOutputTakesTheMusicTheVoiceLimitsAndTheGains) {
    struct Spy final : eng::AudioOutput {
        void Play(const eng::SoundPlay&) override {}
        void SetVoiceLimit(const std::string& sound, int voices) override { limits[sound] = voices; }
        void PlayMusic(const std::string& name) override { music = name; }
        void StopMusic() override { music.clear(); }
        void SetGains(float sound, float, bool) override { soundGain = sound; }
        std::map<std::string, int> limits;
        std::string music;
        // A gain below zero shows whether SetGains was called at all.
        float soundGain = -1.0f;
    } spy;
    eng::Audio audio;
    // All of this is set before the spy is attached, so the spy can know it only if SetOutput
    // hands it over.
    audio.SetVoiceLimit("coin", 3);
    audio.PlayMusic("music");
    audio.SetSoundVolume(0.7f);
    audio.SetOutput(&spy);
    EXPECT_EQ(spy.limits["coin"], 3);
    EXPECT_EQ(spy.music, "music");
    EXPECT_FLOAT_EQ(spy.soundGain, 0.7f);
    // A null output selects the built-in record again, which then holds just the one play that
    // follows.
    audio.SetOutput(nullptr);
    audio.Play("coin");
    EXPECT_EQ(audio.recording().plays.size(), 1u) << "back to the silent record";
}

} // namespace
