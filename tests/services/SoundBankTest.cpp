// Every sound the game makes for itself is safe to play: no DC offset, no click at either end,
// a peak below full scale, short; the music loops without a seam. And the sound table refuses
// what would leave the game silent or broken, naming the field.
#include "services/SoundBank.h"

#include "engine/ContentError.h"
#include "engine/audio/Synth.h"
#include "services/SoundTable.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using eng::audio::synth::Mean;
using eng::audio::synth::Peak;
using eng::audio::synth::Rms;

constexpr int kRate = 48000;

// Rate of sign changes over a stretch: a falling pitch crosses zero less and less often.
double Crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    }
    return static_cast<double>(n) / static_cast<double>(to - from);
}

TEST(SoundBank, EveryOneShotIsShortCleanAndBelowFullScale) {
    for (const std::string& name : SoundBank::Names()) {
        if (name == SoundBank::kMusic) {
            continue;
        }
        const eng::audio::AudioClip clip = SoundBank::Make(name, kRate);
        const std::vector<float>& s = clip.samples;
        ASSERT_GT(s.size(), 1000u) << name;
        EXPECT_EQ(clip.sampleRate, kRate) << name;
        EXPECT_LE(clip.seconds(), 2.0) << name << " is short";
        EXPECT_LE(Peak(s), 0.9f) << name << " peaks below full scale";
        EXPECT_GE(Peak(s), 0.4f) << name << " is not near silence";
        EXPECT_LT(std::fabs(Mean(s)), 1e-4) << name << " carries no DC offset";
        EXPECT_LT(std::fabs(s.front()), 1e-4) << name << " starts at zero";
        EXPECT_LT(std::fabs(s.back()), 1e-4) << name << " ends at zero";
        // The start rises from silence (a coin's attack is quick, but not a step) and the last
        // millisecond has faded out: no click at either end.
        for (std::size_t i = 0; i < 24; ++i) {
            EXPECT_LT(std::fabs(s[i]), 0.1f) << name << " at sample " << i;
        }
        for (std::size_t i = 0; i < 48; ++i) {
            EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.05f) << name << " at the end - " << i;
        }
    }
    EXPECT_TRUE(SoundBank::Make("nothing", kRate).samples.empty());
}

TEST(SoundBank, TheSwallowIsAPopThatFallsInPitch) {
    const eng::audio::AudioClip pop = SoundBank::Make("swallow", kRate);
    const std::size_t n = pop.samples.size();
    EXPECT_GT(Crossings(pop.samples, n / 20, n / 4), 1.5 * Crossings(pop.samples, n / 2, 3 * n / 4));
    EXPECT_LT(pop.seconds(), 0.3);
}

TEST(SoundBank, TheMusicIsACalmLoopWithoutASeam) {
    const eng::audio::AudioClip music = SoundBank::Make(SoundBank::kMusic, kRate);
    const std::vector<float>& s = music.samples;
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(music.seconds(), SoundBank::MusicSeconds(), 0.01);
    EXPECT_GE(music.seconds(), 15.0);
    EXPECT_LE(Peak(s), 0.6f);
    EXPECT_LT(std::fabs(Mean(s)), 1e-5);
    // Calm: never silent, never loud.
    const double rms = Rms(s);
    EXPECT_GT(rms, 0.05);
    EXPECT_LT(rms, 0.3);
    // The step across the loop point is like any other step of the music, not a jump.
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) {
        steps.push_back(std::fabs(s[i] - s[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const float p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), p99)
        << "seam " << std::fabs(s.front() - s.back()) << ", 99th percentile " << p99;
    // Every stretch of a second plays something (the tails of the last bar run into the first).
    const std::size_t second = static_cast<std::size_t>(music.sampleRate);
    for (std::size_t at = 0; at + second <= s.size(); at += second) {
        EXPECT_GT(Rms(std::vector<float>(s.begin() + static_cast<long>(at),
                                         s.begin() + static_cast<long>(at + second))),
                  0.02)
            << "second " << at / second;
    }
}

TEST(SoundTable, ReadsTheShippedShapeAndNamesEveryFault) {
    const nlohmann::json good = nlohmann::json::parse(R"({
        "music": {"sound": "music", "volume": 0.4, "advertVolume": 0.3},
        "events": {"HoleEatObjectEvent": {"sound": "swallow", "volume": 0.5, "pitch": [0.9, 1.1], "pitchPerSize": -0.1, "voices": 4, "interval": 0.03},
                   "ButtonTap": {"sound": "tap"}}})");
    const SoundTable table = LoadSoundTable(good, "sounds.json");
    ASSERT_NE(table.Find("HoleEatObjectEvent"), nullptr);
    EXPECT_EQ(table.Find("HoleEatObjectEvent")->voices, 4);
    EXPECT_FLOAT_EQ(table.Find("ButtonTap")->volume, 1.0f) << "defaults";
    EXPECT_EQ(table.Find("LevelFailEvent"), nullptr) << "an event left out plays nothing";
    EXPECT_EQ(table.music, "music");

    struct Case {
        const char* json;
        const char* named;
    };
    for (const Case& c : {
             Case{R"({"events": {"Swallowed": {"sound": "swallow"}}})", "Swallowed"},
             Case{R"({"events": {"ButtonTap": {"sound": "boing"}}})", "unknown sound \"boing\""},
             Case{R"({"events": {"ButtonTap": {"sound": "music"}}})", "unknown sound \"music\""},
             Case{R"({"events": {"ButtonTap": {"sound": "tap", "volume": 1.5}}})", "volume"},
             Case{R"({"events": {"ButtonTap": {"sound": "tap", "pitch": [1.2, 0.8]}}})", "pitch"},
             Case{R"({"events": {"ButtonTap": {"sound": "tap", "voices": 0}}})", "voices"},
             Case{R"({"events": {"ButtonTap": {"sound": "tap", "loud": true}}})", "loud"},
             Case{R"({"music": {"sound": "tap"}, "events": {}})", "music"},
             Case{R"({"music": {"sound": "music"}})", "events"},
         }) {
        try {
            (void)LoadSoundTable(nlohmann::json::parse(c.json), "sounds.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const eng::ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("sounds.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.named), std::string::npos) << what;
        }
    }
}

} // namespace
