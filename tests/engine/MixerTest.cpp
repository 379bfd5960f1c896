// The software mixer: voices sum and clip, pitch changes length, the voice limit drops the
// oldest without a click, music loops without a seam, and pause holds everything still.
#include "engine/audio/Mixer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using eng::audio::AudioClip;
using eng::audio::Mixer;

constexpr int kRate = 48000;

std::shared_ptr<AudioClip> Constant(float value, std::size_t samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(samples, value);
    return clip;
}

// A mixer whose gains have finished their glide to full, so every sample is the plain sum.
Mixer Settled() {
    Mixer mixer(kRate);
    mixer.SetGains(1.0f, 1.0f);
    std::vector<float> warm(2 * 4800);
    mixer.Mix(warm.data(), 4800);
    return mixer;
}

std::vector<float> MixFrames(Mixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    mixer.Mix(out.data(), frames);
    return out;
}

// Frames until the voice stops sounding.
int FramesPlayed(Mixer& mixer, uint64_t voice) {
    int frames = 0;
    while (mixer.IsPlaying(voice) && frames < 10 * kRate) {
        MixFrames(mixer, 1);
        ++frames;
    }
    return frames;
}

TEST(Mixer, VoicesSumAndTheSumIsClippedToFullScale) {
    struct Case {
        float a, b, expected;
        int16_t expected16;
    };
    for (const Case& c : {Case{0.3f, 0.5f, 0.8f, 26214}, Case{0.7f, 0.6f, 1.0f, 32767},
                          Case{-0.7f, -0.6f, -1.0f, -32767}, Case{0.75f, -0.25f, 0.5f, 16384}}) {
        Mixer mixer = Settled();
        mixer.AddClip("a", Constant(c.a, 1000));
        mixer.AddClip("b", Constant(c.b, 1000));
        ASSERT_NE(mixer.Play("a", 1.0f, 1.0f, 0.0f), 0u);
        ASSERT_NE(mixer.Play("b", 1.0f, 1.0f, 0.0f), 0u);
        const std::vector<float> out = MixFrames(mixer, 10);
        for (float v : out) {
            EXPECT_NEAR(v, c.expected, 1e-6) << c.a << " + " << c.b;
        }
        std::vector<int16_t> pcm(20);
        mixer.Mix(pcm.data(), 10);
        EXPECT_EQ(pcm[0], c.expected16) << c.a << " + " << c.b;
        EXPECT_EQ(pcm[1], c.expected16);
    }
}

TEST(Mixer, VolumeAndPanScaleEachSide) {
    Mixer mixer = Settled();
    mixer.AddClip("a", Constant(0.8f, 1000));
    mixer.Play("a", 0.5f, 1.0f, -1.0f); // half as loud, all left
    const std::vector<float> out = MixFrames(mixer, 4);
    EXPECT_NEAR(out[0], 0.4f, 1e-6);
    EXPECT_NEAR(out[1], 0.0f, 1e-6);
}

TEST(Mixer, PitchTwoLastsHalfAsLongAndHalfLastsTwiceAsLong) {
    Mixer mixer = Settled();
    mixer.AddClip("a", Constant(0.1f, 4801));
    const int normal = FramesPlayed(mixer, mixer.Play("a", 1.0f, 1.0f, 0.0f));
    const int high = FramesPlayed(mixer, mixer.Play("a", 1.0f, 2.0f, 0.0f));
    const int low = FramesPlayed(mixer, mixer.Play("a", 1.0f, 0.5f, 0.0f));
    EXPECT_NEAR(normal, 4800, 1);
    EXPECT_NEAR(high, 2400, 1);
    EXPECT_NEAR(low, 9600, 1);
    EXPECT_EQ(mixer.Play("a", 1.0f, 0.0f, 0.0f), 0u) << "a pitch of 0 plays nothing";
    EXPECT_EQ(mixer.Play("nothing", 1.0f, 1.0f, 0.0f), 0u);
}

TEST(Mixer, TheVoiceLimitDropsTheOldestAndItFadesOutWithoutAClick) {
    Mixer mixer = Settled();
    mixer.AddClip("coin", Constant(0.2f, 48000));
    mixer.AddClip("pop", Constant(0.1f, 48000));
    mixer.SetVoiceLimit("coin", 2);
    const uint64_t first = mixer.Play("coin", 1.0f, 1.0f, 0.0f);
    const uint64_t second = mixer.Play("coin", 1.0f, 1.0f, 0.0f);
    const uint64_t pop = mixer.Play("pop", 1.0f, 1.0f, 0.0f);
    MixFrames(mixer, 100);
    const uint64_t third = mixer.Play("coin", 1.0f, 1.0f, 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(first)) << "the oldest coin made room";
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_TRUE(mixer.IsPlaying(third));
    EXPECT_TRUE(mixer.IsPlaying(pop)) << "other sounds keep their voices";
    EXPECT_EQ(mixer.activeVoices(), 3);
    // The dropped coin glides from 0.2 to nothing over a few milliseconds: no step in the output.
    const std::vector<float> out = MixFrames(mixer, 480);
    float before = 0.2f * 3 + 0.1f;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        EXPECT_LT(std::fabs(out[i] - before), 0.01f) << "frame " << i / 2;
        before = out[i];
    }
    EXPECT_NEAR(out.back(), 0.2f * 2 + 0.1f, 1e-5) << "and then it is gone";
}

TEST(Mixer, MusicLoopsWithoutASeamAndPauseHoldsItStill) {
    Mixer mixer(kRate);
    // Exactly ten periods of a sine: the sample after the last one is the first one again.
    auto loop = std::make_shared<AudioClip>();
    const int n = 4800;
    for (int i = 0; i < n; ++i) {
        loop->samples.push_back(0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 10.0 * i / n)));
    }
    mixer.AddClip("music", loop);
    mixer.SetGains(1.0f, 1.0f);
    mixer.PlayMusic("music");
    MixFrames(mixer, kRate + 100); // past the fade-in, in the middle of a loop
    // Over several loop points the largest step between samples is the sine's own.
    const std::vector<float> out = MixFrames(mixer, 3 * n);
    const float sineStep = 0.5f * static_cast<float>(2.0 * std::numbers::pi * 10.0 / n);
    float largest = 0.0f;
    for (std::size_t i = 2; i < out.size(); i += 2) {
        largest = std::max(largest, std::fabs(out[i] - out[i - 2]));
    }
    EXPECT_LE(largest, sineStep * 1.001f);

    mixer.SetPaused(true);
    const std::vector<float> fading = MixFrames(mixer, 2400);
    EXPECT_NEAR(fading.back(), 0.0f, 1e-6) << "paused: silent after the glide";
    for (float v : MixFrames(mixer, 4800)) {
        ASSERT_EQ(v, 0.0f);
    }
    mixer.SetPaused(false);
    EXPECT_TRUE(mixer.musicPlaying());
    const std::vector<float> resumed = MixFrames(mixer, 2400);
    EXPECT_GT(std::fabs(resumed[2 * 2000]), 0.0f) << "the music comes back";

    mixer.StopMusic();
    MixFrames(mixer, kRate);
    EXPECT_FALSE(mixer.musicPlaying());
    for (float v : MixFrames(mixer, 100)) {
        ASSERT_EQ(v, 0.0f);
    }
}

TEST(Mixer, GainsGlideSoASwitchNeverClicks) {
    Mixer mixer = Settled();
    mixer.AddClip("a", Constant(0.5f, 48000));
    mixer.Play("a", 1.0f, 1.0f, 0.0f);
    MixFrames(mixer, 10);
    mixer.SetGains(0.0f, 0.0f);
    const std::vector<float> out = MixFrames(mixer, 2400);
    for (std::size_t i = 2; i < out.size(); i += 2) {
        EXPECT_LT(std::fabs(out[i] - out[i - 2]), 0.5f / 900.0f);
    }
    EXPECT_EQ(out.back(), 0.0f);
}

} // namespace
