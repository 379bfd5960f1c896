// The windowed game's sound, recorded as it was really mixed: SDL's disk audio driver writes the
// output stream (16-bit stereo, 48 kHz) to a file, and the test looks at its levels. A run that
// plays is well above silence and does not sit at full scale; a muted run, and a run whose saved
// switches are both off, write nothing but silence.
#include "tests/support/Process.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::TempDir;

struct Levels {
    std::size_t samples = 0;
    double rms = 0.0; // of full scale
    int peak = 0;
    std::size_t atFullScale = 0; // samples at or next to the largest value
};

Levels Measure(const fs::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> pcm;
    int16_t v = 0;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) {
        pcm.push_back(v);
    }
    Levels l;
    l.samples = pcm.size();
    double sum = 0.0;
    for (int16_t s : pcm) {
        sum += static_cast<double>(s) * s;
        l.peak = std::max(l.peak, std::abs(static_cast<int>(s)));
        l.atFullScale += std::abs(static_cast<int>(s)) >= 32700;
    }
    l.rms = pcm.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(pcm.size())) / 32768.0;
    return l;
}

// A windowed run without a display, its audio going to `raw`.
testsupport::ProcessResult Record(const fs::path& raw, const fs::path& saveDir,
                                  std::vector<std::string> extra) {
    std::vector<std::string> args{"/usr/bin/env",
                                  "-u",
                                  "DISPLAY",
                                  "-u",
                                  "WAYLAND_DISPLAY",
                                  "SDL_VIDEODRIVER=offscreen",
                                  "SDL_AUDIODRIVER=disk",
                                  "SDL_DISKAUDIOFILE=" + raw.string(),
                                  HOLEGAME_EXE,
                                  "--autoplay",
                                  "--seconds",
                                  "5",
                                  "--ads",
                                  "instant",
                                  "--save-dir",
                                  saveDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProcess(args, std::chrono::seconds(120));
}

TEST(WindowAudio, ThePlayedGameIsHeardAndNeverClips) {
    TempDir dir;
    const fs::path raw = dir.path() / "out.raw";
    const auto r = Record(raw, dir.path() / "save", {});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("audio: disk output, 48000 Hz stereo"), std::string::npos) << r.err;
    const Levels l = Measure(raw);
    // The disk driver writes in real time: about five seconds of stereo frames.
    EXPECT_GT(l.samples, 2u * 48000u * 3u);
    EXPECT_GT(l.rms, 0.01) << "music and sounds are heard";
    EXPECT_LT(l.peak, 32767) << "nothing reaches full scale";
    EXPECT_EQ(l.atFullScale, 0u);
}

TEST(WindowAudio, MuteAndBothSwitchesOffAreSilent) {
    {
        TempDir dir;
        const fs::path raw = dir.path() / "muted.raw";
        const auto r = Record(raw, dir.path() / "save", {"--mute"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Levels l = Measure(raw);
        EXPECT_GT(l.samples, 2u * 48000u * 3u) << "the device still runs";
        EXPECT_EQ(l.peak, 0) << "--mute";
    }
    {
        TempDir dir;
        fs::create_directories(dir.path() / "save");
        std::ofstream(dir.path() / "save" / "save.json")
            << R"({"AudioSettings": "{\"sound\":false,\"music\":false}"})";
        const fs::path raw = dir.path() / "off.raw";
        const auto r = Record(raw, dir.path() / "save", {});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Measure(raw).peak, 0) << "both switches saved off";
    }
}

} // namespace
