// The shipped level scenes and object templates are the level generator's output: regenerated
// into a scratch folder, every file it writes comes out byte for byte as committed. An edit by
// hand to a generated file, or a generator change committed without its output, fails here.
#include "tests/support/Process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::TempDir;

TEST(LevelGen, RegeneratingTheContentGivesTheShippedFilesByteForByte) {
    const std::string python = HOLE_PYTHON3;
    ASSERT_FALSE(python.empty())
        << "python3 was not found when the build was configured (scripts/install-deps installs it)";
    const fs::path source(HOLE_SOURCE_DIR);
    TempDir out;
    const auto r = RunProcess(
        {python, (source / "tools" / "levelgen" / "levelgen.py").string(), "--out", out.path().string()},
        std::chrono::seconds(120));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::set<std::string> generated;
    for (const char* folder : {"scenes", "templates"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(out.path() / folder)) {
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            generated.insert(name);
            const fs::path shipped = source / "content" / name;
            ASSERT_TRUE(fs::exists(shipped)) << name << " is generated but not in content/";
            EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(shipped))
                << "content/" << name
                << " differs from the generator's output: run python3 tools/levelgen/levelgen.py and commit";
        }
    }
    // Every level of the list comes from the generator.
    const auto levels = nlohmann::json::parse(ReadFile(source / "content" / "levels.json")).at("levelList");
    for (const auto& level : levels) {
        EXPECT_TRUE(generated.count("scenes/" + level.get<std::string>() + ".json")) << level;
    }
    EXPECT_GE(generated.size(), 20u);
}

} // namespace
