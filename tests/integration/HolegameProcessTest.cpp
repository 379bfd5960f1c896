// Runs the real holegame executable: flags, the events stream, the summary and the saved game
// across processes.
#include "tests/support/Process.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

// A line that is not JSON makes parse throw and fails the test, so this also checks that stdout
// carries nothing but JSON. Empty lines are skipped.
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

// Each run gets its own save folder, which keeps the tests apart from each other and from a real
// saved game.
std::vector<std::string> Args(const TempDir& dir, std::vector<std::string> extra) {
    std::vector<std::string> args{HOLEGAME_EXE, "--headless", "--save-dir", dir.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The record is JSON kept as a string inside the JSON store, so it takes two parses. A missing
// "Save" key throws in at() and fails the test.
nlohmann::json StoredRecord(const TempDir& dir) {
    const auto store = nlohmann::json::parse(ReadFile(dir.path() / "save.json"));
    return nlohmann::json::parse(store.at("Save").get<std::string>());
}

TEST(HolegameProcess, BadFlagsExitWithTwoAndNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Values that once wrapped, saturated, ran for ever or were taken for something else.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames", "abc"}, "--frames"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seed", "x"}, "--seed"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e400"}, "--seconds"},
        {{"--frames", "9223372036854775808"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "0x10"}, "--frames"},
        {{"--frames", " 5"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--seed", std::string(400, '9')}, "--seed"},
        {{"--msaa", "3"}, "--msaa"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{HOLEGAME_EXE, "--headless", "--check-content"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunProcess(args);
        // The value is cut to 40 characters here because one case passes 400 digits.
        EXPECT_EQ(r.exitCode, 2) << c.named << " " << c.args.back().substr(0, 40);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // With fewer than 400 characters in all, the message cannot repeat the seed of 400 nines
        // in full.
        EXPECT_LT(r.err.size(), 400u) << "the message must stay readable: " << r.err;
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
    // The order of the output matters: the first line is the start event of frame 1, and the
    // summary comes last, after all events.
    const auto lines = JsonLines(r.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["event"], "GameInitEvent");
    EXPECT_EQ(lines.front()["frame"], 1);
    const auto& stats = lines.back();
    EXPECT_EQ(stats["frames"], 120);
    // 120 frames give 2 seconds, so a headless frame advances the game by 1/60 second however fast
    // it really runs.
    EXPECT_NEAR(stats["seconds"].get<double>(), 2.0, 1e-3);
    EXPECT_EQ(stats["level"], 1);
    EXPECT_EQ(stats["money"]["text"], "0");
    EXPECT_EQ(stats["events"]["GameInitEvent"], 1);
    EXPECT_EQ(StoredRecord(dir)["level"], 1);
}

TEST(HolegameProcess, FirstStartWritesNothingUntilTheBackgroundPathSaves) {
    for (int sig : {SIGTERM, SIGINT}) {
        TempDir dir;
        testsupport::BackgroundProcess game(Args(dir, {"--events"}));
        // Waiting for the start event makes the next check meaningful: before it, the file could
        // be absent merely because the game was not up yet.
        ASSERT_TRUE(game.WaitForOutput("GameInitEvent", std::chrono::seconds(30)));
        EXPECT_FALSE(fs::exists(dir.path() / "save.json"));
        game.Signal(sig);
        const auto r = game.Wait();
        // Left to its default action, either signal would kill the process without a save. Exit
        // code 0 and the record below show that the game handles it and shuts down in order.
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
    // The damage sits at different depths. In the first case the store parses but the record
    // inside is cut off; in the second both parse but the level is a string; the third has no
    // bytes at all; in the last the store ends inside the record's string, so its level 2 must not
    // be used.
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
        const auto stats = JsonLines(r.out).back();
        EXPECT_EQ(stats["level"], 1) << c.name;
        int backups = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            // The comparison adds 0 or 1 per file, so the total is the number of files set aside.
            // It must be exactly one: none would mean the player's data was lost.
            backups += entry.path().filename().string().find("corrupt") != std::string::npos;
        }
        EXPECT_EQ(backups, 1) << c.name;
        EXPECT_NE(r.err.find("corrupt"), std::string::npos) << c.name << ": " << r.err;
        // The fresh game has saved under the usual name again, beside the copy that was set aside.
        EXPECT_EQ(StoredRecord(dir)["level"], 1) << c.name;
    }
}

// A remote file that cannot be read stops the game with code 2 and its name, whatever it holds.
TEST(HolegameProcess, ABadRemoteFileExitsWithTwoNamingIt) {
    TempDir dir;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    // 1e400 is beyond the range of a double. The 100000 open brackets would exhaust the stack of a
    // parser that recurses without a limit. Opening a FIFO to read normally blocks until somebody
    // writes, so the file's kind has to be checked before it is opened; the time limit on the run
    // below ends a game that hangs.
    const Case cases[] = {
        {"huge.json", [](const fs::path& p) { WriteFile(p, R"({"interstitial_time": 1e400})"); },
         "not valid JSON"},
        {"deep.json", [](const fs::path& p) { WriteFile(p, "{\"x\":" + std::string(100000, '[') + "}"); },
         "nested deeper"},
        {"fifo.json", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path() / c.name;
        // An ASSERT inside the lambda returns only from the lambda, so if mkfifo fails the failure
        // is recorded but the loop still runs the game.
        c.make(file);
        const auto r = RunProcess(Args(dir, {"--frames", "2", "--remote-config", file.string()}),
                                  std::chrono::seconds(60));
        EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    }
}

// Two games on one folder would overwrite each other's progress: the second one is refused,
// the first one plays on and saves as usual.
TEST(HolegameProcess, ASecondGameOnTheSameSaveFolderIsRefused) {
    TempDir dir;
    testsupport::BackgroundProcess first(Args(dir, {"--events"}));
    // The second game may start only once the first is known to be running; otherwise either of
    // them could get the folder first.
    ASSERT_TRUE(first.WaitForOutput("GameInitEvent", std::chrono::seconds(30)));
    const auto second = RunProcess(Args(dir, {"--frames", "2"}));
    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_NE(second.err.find("in use by another running game"), std::string::npos) << second.err;
    // The first game has not saved yet either, so a file here could only come from a write that
    // should not have happened.
    EXPECT_FALSE(fs::exists(dir.path() / "save.json")) << "the refused game must write nothing";
    first.Signal(SIGTERM);
    const auto r = first.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(StoredRecord(dir)["level"], 1);
    // The same folder must be usable again after the first game has ended, or one run would block
    // all later ones.
    const auto after = RunProcess(Args(dir, {"--frames", "2"}));
    EXPECT_EQ(after.exitCode, 0) << "the lock goes with its game: " << after.err;
}

// A save folder that cannot even be made (here: a name too long for the file system) costs the
// saves, with a message each time, never the run.
TEST(HolegameProcess, AnUnusableSaveFolderPlaysOnAndSaysSo) {
    TempDir dir;
    // 300 characters exceed the usual limit of 255 bytes for one name. Unlike a folder without
    // write permission, this fails for root as well, so the test does not depend on who runs it.
    const fs::path unusable = dir.path() / std::string(300, 'n');
    const auto r = RunProcess({HOLEGAME_EXE, "--headless", "--frames", "30", "--save-dir", unusable.string()},
                              std::chrono::seconds(60));
    // The save error may be logged many times in a run, so only the first 2000 characters are
    // shown when a check fails.
    EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find("cannot create the save folder"), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err.substr(0, 2000);
}

// The store file damaged around an intact record: the game goes on from the record.
TEST(HolegameProcess, ADamagedStoreKeepsTheLevelItHolds) {
    TempDir dir;
    // The store breaks only after the "Save" string is complete: the number is out of range and
    // the closing brace is missing. The record can therefore still be recovered, unlike in the
    // truncated store above, where the string itself is cut.
    WriteFile(dir.path() / "save.json", R"({"Save":"{\"level\":4}","x":1e400)");
    const auto r = RunProcess(Args(dir, {"--frames", "2", "--stats"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonLines(r.out).back()["level"], 4) << r.err;
    EXPECT_NE(r.err.find("corrupt"), std::string::npos) << r.err;
    // StoredRecord parses the whole store, so this also shows that the file was written anew as
    // valid JSON with level 4 kept.
    EXPECT_EQ(StoredRecord(dir)["level"], 4);
}

TEST(HolegameProcess, ProgressCarriesOverBetweenRuns) {
    TempDir dir;
    WriteFile(
        dir.path() / "save.json",
        R"({"Save":"{\"level\":4,\"currentStats\":{\"radius\":1.5,\"radiusIndex\":2,\"radiusUpgradeCount\":3,\"speedIndex\":1,\"speedUpgradeCount\":1,\"capacityIndex\":1,\"capacityUpgradeCount\":1},\"firstInterSeen\":true,\"money\":{\"significant\":123,\"power\":2},\"grinderMoney\":{\"significant\":0,\"power\":0}}"})");
    const auto r = RunProcess(Args(dir, {"--frames", "2", "--stats"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto stats = JsonLines(r.out).back();
    EXPECT_EQ(stats["level"], 4);
    // 123 with power 2 is 123 * 100 = 12300, shown as 12.3K.
    EXPECT_EQ(stats["money"]["text"], "12.3K");
    // The second half of the round trip: values loaded at the start must come out unchanged in the
    // save made at the exit. 1.5 has an exact binary form, so plain equality is enough.
    const auto record = StoredRecord(dir);
    EXPECT_EQ(record["currentStats"]["radius"], 1.5);
    EXPECT_EQ(record["firstInterSeen"], true);
}

} // namespace
