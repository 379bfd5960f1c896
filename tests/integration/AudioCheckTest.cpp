// The recording checker (tools/audiocheck) on recordings whose answers are known: a tone that
// loops exactly has no click and repeats with its period; the same tone with a cut in it has its
// click found at the cut. A checker that misses clicks or misreads levels would pass bad audio.
#include "tests/support/Process.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::TempDir;

constexpr int kRate = 48000;

// Six seconds of a 0.3 full-scale 440 Hz tone, which loops every half second (220 whole periods),
// as the disk driver writes it; `cutAt` > 0 lifts 10 ms from there by 0.05 full scale.
void WriteTone(const fs::path& file, double cutAt) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < 6 * kRate; ++i) {
        double v = 0.3 * std::sin(2.0 * std::numbers::pi * 440.0 * i / kRate);
        if (cutAt > 0.0 && i >= cutAt * kRate && i < (cutAt + 0.01) * kRate) {
            v += 0.05;
        }
        const auto s = static_cast<int16_t>(std::lrint(v * 32767.0));
        pcm.push_back(s);
        pcm.push_back(s);
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
}

nlohmann::json Check(const fs::path& raw) {
    const std::string python = HOLE_PYTHON3;
    if (python.empty()) {
        ADD_FAILURE()
            << "python3 was not found when the build was configured (scripts/install-deps installs it)";
        return {};
    }
    const fs::path tool = fs::path(HOLE_SOURCE_DIR) / "tools" / "audiocheck" / "audiocheck.py";
    const auto r = RunProcess({python, tool.string(), raw.string(), "--clicks", "--loop", "0.5"},
                              std::chrono::seconds(120));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out, nullptr, false);
}

TEST(AudioCheck, ALoopingToneIsCleanAndACutInItIsAClick) {
    TempDir dir;
    WriteTone(dir.path() / "clean.raw", 0.0);
    WriteTone(dir.path() / "cut.raw", 3.0);

    const nlohmann::json clean = Check(dir.path() / "clean.raw");
    ASSERT_TRUE(clean.is_object());
    EXPECT_NEAR(clean["levels"]["peak_dbfs"].get<double>(), 20.0 * std::log10(0.3), 0.05);
    EXPECT_EQ(clean["levels"]["samples_at_full_scale"], 0);
    EXPECT_EQ(clean["click_candidates"]["count"], 0);
    const nlohmann::json& loop = clean["music_loop"];
    EXPECT_EQ(loop["repeat_mismatch_of_fs"]["0"].get<double>(), 0.0) << "repeats with its period";
    EXPECT_GT(loop["repeat_mismatch_of_fs"]["1"].get<double>(), 0.001) << "and with no other";
    ASSERT_GE(loop["loop_points"].size(), 5u);
    for (const auto& point : loop["loop_points"]) {
        EXPECT_LE(point["step_at_seam"].get<double>(), point["largest_step_within_10ms"].get<double>())
            << point;
    }

    const nlohmann::json cut = Check(dir.path() / "cut.raw");
    ASSERT_TRUE(cut.is_object());
    ASSERT_GE(cut["click_candidates"]["count"].get<int>(), 1);
    EXPECT_NEAR(cut["click_candidates"]["first"][0][0].get<double>(), 3.0, 0.001) << cut["click_candidates"];
}

} // namespace
