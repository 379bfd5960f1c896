// Runs the real holegame with its window: offscreen (no display at all) and under a virtual X
// display with synthetic input, and looks at the screenshots it writes.
#include "render/Screenshot.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <set>
#include <signal.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::BackgroundProcess;
using testsupport::RunProcess;
using testsupport::TempDir;

// The shell is needed because command is built into it and is not a program of its own. The name
// becomes part of the shell's command line, so it has to be a plain word such as xdotool.
bool OnPath(const std::string& tool) {
    return RunProcess({"/bin/sh", "-c", "command -v " + tool}).exitCode == 0;
}

// The run without a display: SDL's offscreen driver still gives a GL context.
std::vector<std::string> Offscreen(std::vector<std::string> args) {
    // Both display variables are removed, so the run behaves the same on a desktop as on a machine
    // without a screen. The order matters to env: its options first, then the assignment, then the
    // program. Whatever the caller adds goes to the game.
    std::vector<std::string> all{
        "/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", HOLEGAME_EXE};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// A picture is "not blank" when it has many colours and no colour covers almost all of it.
void ExpectAPicture(const fs::path& file) {
    // A failed assertion here returns only from this helper. The calling test goes on, but is
    // still marked as failed.
    ASSERT_TRUE(fs::exists(file)) << file;
    const eng::render::Picture p = eng::render::ReadPng(file);
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 960);
    std::map<uint32_t, int> counts;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        // Red, green and blue are packed into one 24-bit key and alpha is ignored: (255, 128, 0)
        // becomes 0xFF8000.
        ++counts[(uint32_t(p.rgba[i]) << 16) | (uint32_t(p.rgba[i + 1]) << 8) | p.rgba[i + 2]];
    }
    int most = 0;
    for (const auto& [colour, n] : counts) {
        most = std::max(most, n);
    }
    EXPECT_GT(counts.size(), 50u) << file << " has hardly any colours";
    // For 540x960 the limit is 466560 of 518400 pixels. Together with the colour count this
    // rejects a cleared frame as well as one with only a few specks on it.
    EXPECT_LT(most, p.width * p.height * 9 / 10) << file << " is nearly one colour";
}

TEST(WindowedRun, WithoutADisplayTheGameDrawsOffscreenAndWritesItsScreenshot) {
    TempDir dir;
    // The test does not create the "shots" folder, so the game has to make it before it can write
    // the picture.
    const fs::path shot = dir.path() / "shots" / "end.png";
    const auto r = RunProcess(
        Offscreen({"--frames", "45", "--screenshot", shot.string(), "--save-dir", dir.path().string()}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("offscreen"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("screenshot " + shot.string() + " (540x960)"), std::string::npos) << r.err;
    ExpectAPicture(shot);
    EXPECT_TRUE(fs::exists(dir.path() / "save.json")) << "the end of the run saves";
}

TEST(WindowedRun, WindowFlagsAreCheckedAndKeptAwayFromHeadlessRuns) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // The first value lacks a height; the second is well formed but must be refused all the same.
    // The other two pair a window flag with --headless, and the message must name the window flag.
    for (const Case& c : {Case{{"--window", "540"}, "--window"}, Case{{"--window", "20x20"}, "--window"},
                          Case{{"--headless", "--screenshot", "x.png"}, "--screenshot"},
                          Case{{"--headless", "--fullscreen"}, "--fullscreen"}}) {
        std::vector<std::string> args{HOLEGAME_EXE};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunProcess(args);
        // Exactly 2 is expected, not just any failure, so a crash or a failed start does not pass
        // for a refused option.
        EXPECT_EQ(r.exitCode, 2) << c.named << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

TEST(WindowedRun, ATerminatedWindowedRunSavesAndExitsCleanly) {
    TempDir dir;
    // No --frames or --seconds is given, so the signal is what ends this run. --events makes the
    // game print the event the test waits for.
    BackgroundProcess game(Offscreen({"--events", "--save-dir", dir.path().string()}));
    ASSERT_TRUE(game.WaitForOutput("GameInitEvent", std::chrono::seconds(60))) << game.Stdout();
    // Sent only after the game has reported its start. By default SIGTERM would kill the process
    // without saving, so exit code 0 and the save file show that the game handled it.
    game.Signal(SIGTERM);
    const auto r = game.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir.path() / "save.json"));
}

TEST(WindowedRun, UnderAVirtualDisplayTheWindowTakesAClickAndAKeyAndWritesItsScreenshot) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool")) {
        GTEST_SKIP() << "xvfb-run or xdotool is missing (scripts/install-deps installs them)";
    }
    TempDir dir;
    const fs::path shot = dir.path() / "xvfb.png";
    // A landscape window: the picture is letterboxed, the click lands in its middle. The pointer
    // has to move onto the window before X delivers its clicks there.
    const std::string script = R"(
        "$1" --seconds 4 --window 1080x960 --events --screenshot "$2" --save-dir "$3" & app=$!
        wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^holegame$' 2>/dev/null | head -n 1)
        if [ -z "$wid" ]; then kill $app; wait $app; exit 90; fi
        sleep 0.5
        xdotool mousemove --window "$wid" 10 10; sleep 0.2
        xdotool mousemove --window "$wid" 540 480; sleep 0.2
        xdotool click 1; sleep 0.3
        xdotool key w
        wait $app
    )";
    // "play" only fills $0, so the program, the screenshot and the save folder arrive as $1, $2
    // and $3. The option -a picks a free display number, and the 1280x1024 screen has room for the
    // 1080x960 window.
    const auto r = RunProcess({"/usr/bin/env", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "/bin/bash",
                               "-c", script, "play", HOLEGAME_EXE, shot.string(), dir.path().string()},
                              std::chrono::seconds(180));
    // 90 is the script's own code for finding no window. Otherwise the script ends with wait, so
    // its exit code is the game's.
    ASSERT_NE(r.exitCode, 90) << "no window appeared: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("1080x960 pixels"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"LevelStartEvent\""), std::string::npos)
        << "the click reached the game: " << r.out;
    // The window is 1080 wide, but the screenshot must still be 540x960, without the bars at the
    // sides.
    ExpectAPicture(shot);
}

TEST(WindowedRun, WithoutADisplayTheGameSaysOnceThatItDrawsOffscreen) {
    TempDir dir;
    // Unlike Offscreen(), this also removes SDL_VIDEODRIVER, so the game has to find out by itself
    // that there is no display.
    const auto r =
        RunProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                    HOLEGAME_EXE, "--frames", "5", "--save-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string line = "no display found";
    const auto first = r.err.find(line);
    ASSERT_NE(first, std::string::npos) << r.err;
    // The search starts one character after the first match, so a hit would be a second message.
    EXPECT_EQ(r.err.find(line, first + 1), std::string::npos) << "said once: " << r.err;
    EXPECT_NE(r.err.find("draws offscreen"), std::string::npos) << r.err;

    // Asked for by name, the offscreen driver needs no explanation.
    const auto asked = RunProcess(Offscreen({"--frames", "5", "--save-dir", dir.path().string()}));
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_EQ(asked.err.find(line), std::string::npos) << asked.err;
}

// Without a window manager nobody carries out a fullscreen request, though SDL reports the
// screen's size for the window from then on; the picture must keep to the window's real size
// through F11, F11 again and a resize.
TEST(WindowedRun, UnderAVirtualDisplayThePictureFollowsTheWindowThroughFullscreenAndBack) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool") || !OnPath("xwininfo")) {
        GTEST_SKIP() << "xvfb-run, xdotool or xwininfo is missing (scripts/install-deps installs them)";
    }
    TempDir dir;
    // F11 is pressed four times, twice in and twice out, and then the window is resized. After
    // each step size asks the X server, not SDL, how large the window is. The steps take about
    // nine seconds, so the signal ends the run well before its 30 seconds are up.
    const std::string script = R"(
        "$1" --seconds 30 --save-dir "$2" & app=$!
        wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^holegame$' 2>/dev/null | head -n 1)
        if [ -z "$wid" ]; then kill $app; wait $app; exit 90; fi
        size() { xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print "x11 size " w "x" h}'; }
        sleep 1
        xdotool mousemove --window "$wid" 270 480; sleep 0.3
        xdotool key F11; sleep 1.5; size
        xdotool key F11; sleep 1.5; size
        xdotool key F11; sleep 1.5; size
        xdotool key F11; sleep 1.5; size
        xdotool windowsize "$wid" 600 800; sleep 1.5; size
        kill -TERM $app; wait $app
    )";
    const auto r = RunProcess({"/usr/bin/env", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "/bin/bash",
                               "-c", script, "play", HOLEGAME_EXE, dir.path().string()},
                              std::chrono::seconds(180));
    ASSERT_NE(r.exitCode, 90) << "no window appeared: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A set, because the script prints five sizes and the repeated ones should count once.
    std::set<std::string> windowSizes;
    for (std::size_t at = 0; (at = r.out.find("x11 size ", at)) != std::string::npos; ++at) {
        // The tag is 9 characters long. For a line "x11 size 540x960" starting at 0 the newline is
        // at 16, and 16 - 0 - 9 leaves the 7 characters of "540x960".
        windowSizes.insert(r.out.substr(at + 9, r.out.find('\n', at) - at - 9));
    }
    ASSERT_EQ(windowSizes, (std::set<std::string>{"540x960", "600x800"}))
        << "the window stayed put until resized: " << r.out;
    // A vector this time, because the order matters: the last size drawn must be the one after the
    // resize.
    std::vector<std::string> drawn;
    const std::string tag = "window: drawing at ";
    for (std::size_t at = 0; (at = r.err.find(tag, at)) != std::string::npos; ++at) {
        drawn.push_back(r.err.substr(at + tag.size(), r.err.find(' ', at + tag.size()) - at - tag.size()));
    }
    // This has to stop the test when nothing was found, since back() must not be called on an
    // empty vector.
    ASSERT_FALSE(drawn.empty()) << "the resize was followed: " << r.err;
    EXPECT_EQ(drawn.back(), "600x800") << r.err;
    for (const std::string& size : drawn) {
        // If the game drew at the size of the screen, 1280x1024, after a fullscreen request that
        // nobody carried out, that size would not be in the set and would fail here.
        EXPECT_TRUE(windowSizes.count(size))
            << "drew at " << size << ", a size the window never had: " << r.err;
    }
}

} // namespace
