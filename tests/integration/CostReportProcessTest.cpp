// holegame --cost-report: the real executable loading a scene from a content folder.
#include "tests/support/Process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

// std::getline drops each newline and yields nothing after the last one, so text ending in a
// newline gives no extra empty entry, while a blank line in the middle is kept and breaks an exact
// comparison.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(CostReportProcess, AFixtureSceneIsTotalledPerKindOnStdoutAndInTheLog) {
    TempDir dir;
    const fs::path content = dir.path() / "content";
    // The whole content folder is copied, so the fixture scene can use the real Crate and Bin
    // templates without a file being added to the source tree.
    fs::copy(fs::path(HOLE_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    // Two crates alike (2 and 1000: the 2 is below the kept digits), a bin, and an inactive crate
    // that does not count.
    WriteFile(content / "scenes" / "CostFixture.json", R"({"objects": [{"name": "Town", "children": [
        {"template": "Crate", "name": "Crate", "position": [0, 0, 0]},
        {"template": "Crate", "name": "Crate", "position": [2, 0, 0],
         "components": [{"type": "Eatable", "money": {"significant": 100, "power": 1}}]},
        {"template": "Bin", "name": "Bin", "position": [4, 0, 0]},
        {"template": "Crate", "name": "Crate", "position": [6, 0, 0], "active": false}]}]})");
    const auto r = RunProcess({HOLEGAME_EXE, "--content", content.string(), "--cost-report", "CostFixture"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Three active objects are counted. The second crate's 100 with power 1 is 100 * 10 = 1000,
    // shown as 1K; the comparison also fixes the order of the kinds.
    const std::vector<std::string> expected{"Total object count :3 Total Cost :1K", "Crate :2 / Cost:1K",
                                            "Bin :1 / Cost:2"};
    EXPECT_EQ(Lines(r.out), expected);
    for (const std::string& line : expected) {
        // The log goes to stderr. The added newline makes the match end where the log line ends,
        // though other text may stand before it.
        EXPECT_NE(r.err.find(line + "\n"), std::string::npos) << r.err;
    }
}

TEST(CostReportProcess, TheShippedFirstLevelAddsUp) {
    const auto r = RunProcess({HOLEGAME_EXE, "--cost-report", "Level1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u) << r.out;
    const std::string head = "Total object count :";
    ASSERT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
    // std::stoi stops at the first character that is no digit, so the cost text behind the count
    // is ignored.
    const int total = std::stoi(lines[0].substr(head.size()));
    EXPECT_GT(total, 0);
    int counted = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The last " :" stands before the count, as "Cost:" has no space before its colon. In
        // "Crate :2 / Cost:1K" colon is 5 and slash is 8, so one character from position 7 is
        // read: "2".
        const auto colon = lines[i].rfind(" :");
        const auto slash = lines[i].find(" / Cost:", colon);
        ASSERT_TRUE(colon != std::string::npos && slash != std::string::npos) << lines[i];
        counted += std::stoi(lines[i].substr(colon + 2, slash - colon - 2));
    }
    EXPECT_EQ(counted, total);
}

TEST(CostReportProcess, ASceneThatIsNoLevelExitsWithTwoAndNamesIt) {
    for (const std::string scene : {"NoSuchLevel", "Game"}) {
        const auto r = RunProcess({HOLEGAME_EXE, "--cost-report", scene});
        EXPECT_EQ(r.exitCode, 2) << scene;
        EXPECT_NE(r.err.find("'" + scene + "'"), std::string::npos) << r.err;
        // A refused scene leaves stdout empty, so whoever reads the report from there never takes
        // an error for one.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

} // namespace
