// Runs the real holegame executable: flags, the events stream, the summary and the saved game
// across processes.
#include <signal.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

// Starts the built executable on a temporary save folder and judges it by its exit code, its
// output and the save.json it leaves. Events and the summary are read from stdout as one JSON
// value per line; a line that does not parse throws and fails the test. Tests that need an earlier
// game write save.json before the start. The record is read back only after the process has ended,
// because the game saves on its way out.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(nlohmann::json::parse(line));
        }
    }
    return lines;
}

std::vector<std::string> Args(const TempDir& dir, std::vector<std::string> extra) {
    std::vector<std::string> args{HOLEGAME_EXE, "--headless", "--save-dir", dir.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The store is JSON whose "Save" value is a string that holds the record as JSON again, hence two
// parses. A missing file or key throws, so a run that saved nothing fails the test here.
nlohmann::json StoredRecord(const TempDir& dir) {
    const auto store = nlohmann::json::parse(ReadFile(dir.path() / "save.json"));
    return nlohmann::json::parse(store.at("Save").get<std::string>());
}

TEST(HolegameProcess, BadFlagsExitWithTwoAndNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Where a flag takes a value, the message must name the flag and not just the bad value: for
    // "--frames abc" the test looks for "--frames".
    for (const Case& c : {Case{{"--bogus"}, "--bogus"}, Case{{"--frames", "abc"}, "--frames"}, Case{{"--seconds", "-1"}, "--seconds"},
                          Case{{"--seed", "x"}, "--seed"}}) {
        std::vector<std::string> args{HOLEGAME_EXE};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunProcess(args);
        EXPECT_EQ(r.exitCode, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    const auto help = RunProcess({HOLEGAME_EXE, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--save-dir"), std::string::npos);
}

TEST(HolegameProcess, HeadlessRunPrintsEventsAndSummaryAndSavesOnTheWayOut) {
    TempDir dir;
    const auto r = RunProcess(Args(dir, {"--frames", "120", "--events", "--stats"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = JsonLines(r.out);
    // One event and the summary at least, so that the first and the last line are different ones.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["event"], "GameInitEvent");
    EXPECT_EQ(lines.front()["frame"], 1);
    const auto& stats = lines.back();
    EXPECT_EQ(stats["frames"], 120);
    // Headless frames advance the game by a fixed step: 120 frames at 60 a second are 2 seconds,
    // however long the run really takes.
    EXPECT_NEAR(stats["seconds"].get<double>(), 2.0, 1e-3);
    EXPECT_EQ(stats["level"], 1);
    EXPECT_EQ(stats["money"]["text"], "0");
    EXPECT_EQ(stats["events"]["GameInitEvent"], 1);
    EXPECT_EQ(StoredRecord(dir)["level"], 1);
}

TEST(HolegameProcess, FirstStartWritesNothingUntilTheBackgroundPathSaves) {
    for (int sig : {SIGTERM, SIGINT}) {
        TempDir dir;
        // Without --frames the run goes on until the signal. --events is needed too, since the
        // wait below looks for an event's name in the output.
        testsupport::BackgroundProcess game(Args(dir, {"--events"}));
        ASSERT_TRUE(game.WaitForOutput("GameInitEvent", std::chrono::seconds(30)));
        // This has to be checked before the signal: the shutdown writes the file, and afterwards
        // nobody could tell when it appeared.
        EXPECT_FALSE(fs::exists(dir.path() / "save.json"));
        game.Signal(sig);
        const auto r = game.Wait();
        // Zero means the game caught the signal and left in its normal way; the default action of
        // either signal would kill it before it could save.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const auto record = StoredRecord(dir);
        EXPECT_EQ(record["level"], 1);
        EXPECT_EQ(record["money"]["significant"], 0);
    }
}

TEST(HolegameProcess, UnreadableRecordsAreKeptAsideAndAFreshGameStarts) {
    struct Case {
        const char* name;
        std::string storeText;
    };
    // The first two are sound stores with a bad record inside, one cut short and one with text for
    // the level; in the last two the store file itself does not parse. All four must end the same
    // way.
    const Case cases[] = {
        {"corrupt record", R"({"Save":"{\"level\":3,\"currentStats\":{"})"},
        {"wrong type", R"({"Save":"{\"level\":\"three\"}"})"},
        {"empty store file", ""},
        {"truncated store file", R"({"Save":"{\"level\":2)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.path() / "save.json", c.storeText);
        const auto r = RunProcess(Args(dir, {"--frames", "3", "--stats"}));
        ASSERT_EQ(r.exitCode, 0) << c.name << r.err;
        // Plain auto copies the summary out of the temporary vector. A reference would dangle once
        // this statement ends.
        const auto stats = JsonLines(r.out).back();
        EXPECT_EQ(stats["level"], 1) << c.name;
        int backups = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            // The comparison adds 1 for a name with "corrupt" in it and 0 otherwise; exactly one
            // file must be set aside.
            backups += entry.path().filename().string().find("corrupt") != std::string::npos;
        }
        EXPECT_EQ(backups, 1) << c.name;
        EXPECT_NE(r.err.find("corrupt"), std::string::npos) << c.name << ": " << r.err;
        // The new record is under the usual name again, so the file set aside does not stop the
        // fresh game from saving.
        EXPECT_EQ(StoredRecord(dir)["level"], 1) << c.name;
    }
}

TEST(HolegameProcess, ProgressCarriesOverBetweenRuns) {
    TempDir dir;
    WriteFile(dir.path() / "save.json",
              R"({"Save":"{\"level\":4,\"currentStats\":{\"radius\":1.5,\"radiusIndex\":2,\"radiusUpgradeCount\":3,\"speedIndex\":1,\"speedUpgradeCount\":1,\"capacityIndex\":1,\"capacityUpgradeCount\":1},\"firstInterSeen\":true,\"money\":{\"significant\":123,\"power\":2},\"grinderMoney\":{\"significant\":0,\"power\":0}}"})");
    const auto r = RunProcess(Args(dir, {"--frames", "2", "--stats"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto stats = JsonLines(r.out).back();
    EXPECT_EQ(stats["level"], 4);
    // 123 with power 2 is 123 * 10^2 = 12300, shown as 12.3K.
    EXPECT_EQ(stats["money"]["text"], "12.3K");
    const auto record = StoredRecord(dir);
    // 1.5 is exact in binary, so it survives the load and the save unchanged and can be compared
    // without a tolerance.
    EXPECT_EQ(record["currentStats"]["radius"], 1.5);
    EXPECT_EQ(record["firstInterSeen"], true);
}

}  // namespace
