// The analytics stand-in's files must never grow without end: they shared the disk with the
// saved game and once filled it first.
#include "platform/Analytics.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(AnalyticsFileCap, AFullReportFileIsRotatedAndNeitherPassesTheCap) {
    const fs::path folder = fs::temp_directory_path() / ("analytics-cap-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(std::random_device{}()));
    Analytics::Reset();
    Analytics::SaveFolder = folder;
    const AnalyticsParams params = {{"level_name", std::string(200, 'x')}};
    // About 260 bytes a line: enough lines for two rotations.
    const int lines = static_cast<int>(2.5 * static_cast<double>(Analytics::MaxFileBytes) / 260.0);
    for (int i = 0; i < lines; ++i) {
        Analytics::Record("CapService", "LogEvent", "level_start", params, i);
    }
    const fs::path file = Analytics::FileOf("CapService");
    fs::path older = file;
    older += ".1";
    ASSERT_TRUE(fs::exists(file));
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(file), Analytics::MaxFileBytes);
    EXPECT_LE(fs::file_size(older), Analytics::MaxFileBytes);
    EXPECT_GT(fs::file_size(older), Analytics::MaxFileBytes / 2) << "rotated when full, not early";
    EXPECT_EQ(Analytics::FailedWrites(), 0);

    // The newest report is the last line of the current file, whole.
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line)) {
        last = line;
    }
    EXPECT_NE(last.find("\"level\":" + std::to_string(lines - 1)), std::string::npos) << last;
    Analytics::Reset();
    fs::remove_all(folder);
}

} // namespace
