/*
 * Runs KeyValueStore against real files, covering round trips, failed and background saves,
 * recovery from unreadable files, backup names and the default folder. Most tests write with one
 * store and load the same path into a second one, so the checks see what reached the disk and not
 * what the first store holds in memory. Failures are checked twice, in the returned result and in
 * the lines the store logs. The fixture gives each test its own folder and collects those lines;
 * the default folder test works on environment variables instead and restores them afterwards.
 */
#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::KeyValueStore;
using eng::StoreLoadStatus;

using testsupport::IsDatedName;
using testsupport::ReadBytes;

// Binary mode keeps the bytes exact, which the comparisons with the backup rely on. The stream
// does not create folders, so the parent must exist; the file is closed when the function returns.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << bytes;
}

// A private folder per test, and the lines the store logs.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep test processes running side by side out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("kvs-test-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        // Only the path is set here. No file is created, so a test that loads before saving finds
        // nothing.
        file = folder / "save.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    // The log callback captures the fixture, so a store must not outlive it. Stores made by one
    // test share logLines, which is why tests clear it just before the step whose lines they
    // count.
    KeyValueStore MakeStore(const fs::path& path) {
        KeyValueStore store(path);
        store.SetLog([this](const std::string& line) { logLines.push_back(line); });
        return store;
    }

    fs::path folder;
    fs::path file;
    std::vector<std::string> logLines;
};

TEST_F(KeyValueStoreTest, SavedValuesComeBackAndDeletedKeysStayGone) {
    const fs::path nested = folder / "not" / "yet" / "save.json";  // Save creates the folders
    KeyValueStore store = MakeStore(nested);
    EXPECT_EQ(store.Load().status, StoreLoadStatus::Missing);
    EXPECT_FALSE(fs::exists(nested)) << "loading must not create the file";

    store.SetString("Save", R"({"level":3,"name":"quote \" and \\ backslash"})");
    store.SetString("empty", "");
    store.SetString("unicode", "h\xC3\xA9llo \xE2\x82\xAC");
    store.SetString("gone", "x");
    store.DeleteKey("gone");
    // Deleting an unknown key must do no harm: the size of 3 checked below is Save, empty and
    // unicode.
    store.DeleteKey("never-there");
    ASSERT_TRUE(store.Save());
    // The staging file must not be left behind after a successful save.
    EXPECT_FALSE(fs::exists(store.TempFile()));

    KeyValueStore again = MakeStore(nested);
    EXPECT_EQ(again.Load().status, StoreLoadStatus::Loaded);
    EXPECT_EQ(again.Size(), 3u);
    EXPECT_EQ(again.GetString("Save"), R"({"level":3,"name":"quote \" and \\ backslash"})");
    EXPECT_TRUE(again.HasKey("empty"));
    // An empty string is a stored value, so the fallback is not used; it applies to absent keys
    // such as gone.
    EXPECT_EQ(again.GetString("empty", "fallback"), "");
    EXPECT_EQ(again.GetString("unicode"), "h\xC3\xA9llo \xE2\x82\xAC");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetString("gone", "fallback"), "fallback");
    EXPECT_TRUE(logLines.empty());
}

// Each obstacle makes one step of the atomic write fail; the old file must stay whole and the
// store must write again once the obstacle is gone.
TEST_F(KeyValueStoreTest, FailedSaveLeavesTheOldFileWholeAndIsReported) {
    struct Case {
        const char* name;
        // Receives the store's staging path and puts something there that the next save trips
        // over.
        std::function<void(const fs::path& temp)> obstruct;
    };
    // The two cases fail at different points: a folder cannot be opened for writing as a file,
    // while /dev/full opens normally and then refuses the data with a "no space left" error.
    const std::vector<Case> cases = {
        {"temp path is a folder (create fails)", [](const fs::path& temp) { fs::create_directory(temp); }},
        {"temp path leads to a full disk (write fails)",
         [](const fs::path& temp) { fs::create_symlink("/dev/full", temp); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. The first Save below has to create the folder again,
        // because nothing else does.
        fs::remove_all(folder);
        KeyValueStore store = MakeStore(file);
        store.SetString("Save", "old");
        ASSERT_TRUE(store.Save());
        const std::string before = ReadBytes(file);

        c.obstruct(store.TempFile());
        store.SetString("Save", "new");
        // Cleared after the good save, so that the single line expected below can come from the
        // failing one only.
        logLines.clear();
        const eng::StoreResult result = store.Save();
        EXPECT_FALSE(result.ok);
        // The message must name the real save file, not just the staging path where the failure
        // happened.
        EXPECT_NE(result.error.find(file.string()), std::string::npos) << result.error;
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_EQ(logLines[0], result.error);
        EXPECT_EQ(ReadBytes(file), before);

        KeyValueStore reader = MakeStore(file);
        EXPECT_EQ(reader.Load().status, StoreLoadStatus::Loaded);
        EXPECT_EQ(reader.GetString("Save"), "old");

        // Removes the empty folder or the symlink itself; the link's target, /dev/full, is not
        // touched.
        fs::remove(store.TempFile());
        ASSERT_TRUE(store.Save());
        // The same reader loads a second time, so this also checks that Load replaces the value
        // "old" it already holds.
        ASSERT_EQ(reader.Load().status, StoreLoadStatus::Loaded);
        EXPECT_EQ(reader.GetString("Save"), "new");
    }
}

// Saves in the middle of play go to the store's writer thread: the file ends with the newest
// contents whatever mix of queued and direct saves came before, and a failed background write
// is reported on the caller's side once.
TEST_F(KeyValueStoreTest, BackgroundSavesEndWithTheNewestContentsAndReportTheirFailures) {
    {
        KeyValueStore store = MakeStore(file);
        for (int i = 0; i < 50; ++i) {
            // Each round changes the value before queueing, so a stale write that landed last
            // would show as a number below 49.
            store.SetString("Save", "soon " + std::to_string(i));
            store.SaveSoon();
        }
        // Flush waits for the background work. Without it the reader could open the file before
        // the newest contents are there.
        ASSERT_TRUE(store.Flush());
        KeyValueStore reader = MakeStore(file);
        ASSERT_EQ(reader.Load().status, StoreLoadStatus::Loaded);
        EXPECT_EQ(reader.GetString("Save"), "soon 49");

        store.SetString("Save", "queued");
        store.SaveSoon();
        store.SetString("Save", "direct");
        ASSERT_TRUE(store.Save());  // waits for the queued write, which must not land after it
        ASSERT_EQ(reader.Load().status, StoreLoadStatus::Loaded);
        EXPECT_EQ(reader.GetString("Save"), "direct");

        store.SetString("Save", "at the end");
        store.SaveSoon();
    }  // the store goes with a write queued: it is finished, not dropped
    // Created after the block on purpose: the store's destructor has run by now, so the queued
    // write must already be on disk.
    KeyValueStore reader = MakeStore(file);
    ASSERT_EQ(reader.Load().status, StoreLoadStatus::Loaded);
    EXPECT_EQ(reader.GetString("Save"), "at the end");

    // This store never loads the file and holds nothing but the key set below. A write that got
    // through would therefore replace "at the end" with "lost".
    KeyValueStore store = MakeStore(file);
    fs::create_directory(store.TempFile());  // the staging file cannot be made
    store.SetString("Save", "lost");
    logLines.clear();
    store.SaveSoon();
    // SaveSoon gives this test no result to check, so the background failure is picked up here, in
    // the same form a direct Save would return: an error that names the file and one equal log
    // line.
    const eng::StoreResult failed = store.Flush();
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find(file.string()), std::string::npos) << failed.error;
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], failed.error);
    EXPECT_TRUE(store.Flush()) << "a failure is reported once";
    EXPECT_EQ(ReadBytes(file), "{\"Save\":\"at the end\"}") << "the old file stays whole";
}

TEST_F(KeyValueStoreTest, SaveIntoAFolderThatCannotExistReportsWithoutThrowing) {
    // A plain file takes the place of the parent folder, so creating the folder fails before any
    // staging file can be opened. The error must arrive as a result and one log line, not as a
    // filesystem exception.
    WriteBytes(folder / "blocker", "a file where the folder should be");
    KeyValueStore store = MakeStore(folder / "blocker" / "save.json");
    store.SetString("k", "v");
    const eng::StoreResult result = store.Save();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot create the save folder"), std::string::npos) << result.error;
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(KeyValueStoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // part of the reported reason
    };
    // The rows fail at different depths: text that does not parse, valid JSON whose top level is
    // not an object, and an object with a value that is not a string. In the last kind the reason
    // names the key.
    const std::vector<Case> cases = {
        {"garbage", "this is not json", "not valid JSON"},
        {"truncated", R"({"Save":"{\"level\":3,\"curr)", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"array", R"(["Save"])", "not a JSON object"},
        {"value not a string", R"({"Save":{"level":3}})", "key 'Save'"},
        {"invalid UTF-8", "{\"Save\":\"\xFF\xFE\"}", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        // Needed here because WriteBytes, unlike Save, does not create folders.
        fs::create_directories(folder);
        WriteBytes(file, c.bytes);
        logLines.clear();

        KeyValueStore store = MakeStore(file);
        // Put in memory before loading to show that Load drops earlier contents even when the file
        // gives it nothing to replace them with; Size must be 0 afterwards.
        store.SetString("stale", "dropped by Load");
        const eng::StoreLoadReport report = store.Load();
        EXPECT_EQ(report.status, StoreLoadStatus::Recovered);
        EXPECT_NE(report.problem.find(c.problem), std::string::npos) << report.problem;
        EXPECT_EQ(store.Size(), 0u);
        // The file is moved, not copied: the original path is free and the backup holds the same
        // bytes.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(IsDatedName(report.backup.filename().string(), "save.json.corrupt-", "")) << report.backup;
        EXPECT_EQ(report.backup.parent_path(), folder);
        EXPECT_EQ(ReadBytes(report.backup), c.bytes);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(report.backup.string()), std::string::npos) << logLines[0];

        store.SetString("Save", "fresh");
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadBytes(report.backup), c.bytes) << "a later save must not touch the backup";
    }
}

TEST_F(KeyValueStoreTest, AFolderInPlaceOfTheFileIsMovedAsideToo) {
    // Moving aside has to work for a directory as well. Save succeeds at the end only if the path
    // has really been freed.
    fs::create_directory(file);
    KeyValueStore store = MakeStore(file);
    const eng::StoreLoadReport report = store.Load();
    EXPECT_EQ(report.status, StoreLoadStatus::Recovered);
    EXPECT_TRUE(fs::is_directory(report.backup));
    store.SetString("k", "v");
    EXPECT_TRUE(store.Save());
}

TEST_F(KeyValueStoreTest, BackupNamesNeverReuseATakenName) {
    std::vector<fs::path> taken;
    for (int i = 0; i < 3; ++i) {
        // The three names are requested in quick succession and may fall on the same date and
        // time, so the date alone cannot keep them apart. Each name is taken by writing the file
        // before the next one is requested.
        const fs::path path = eng::DatedBackupPath(file, "Save-corrupt", ".txt");
        EXPECT_TRUE(IsDatedName(path.filename().string(), "save.json.Save-corrupt-", ".txt")) << path;
        for (const fs::path& old : taken) {
            EXPECT_NE(path, old);
        }
        ASSERT_TRUE(eng::WriteNewFile(path, "copy " + std::to_string(i)));
        EXPECT_FALSE(eng::WriteNewFile(path, "again")) << "WriteNewFile must never replace a file";
        // Read after the refused second write, to show that the first contents survived it.
        EXPECT_EQ(ReadBytes(path), "copy " + std::to_string(i));
        taken.push_back(path);
    }
}

// Restores one environment variable when the test ends.
class ScopedEnv {
public:
    // Copies the value, because the pointer from getenv may stop being valid once the variable is
    // changed. The name is kept as a bare pointer and must outlive the object; the callers pass
    // string literals.
    explicit ScopedEnv(const char* name) : _name(name) {
        if (const char* value = std::getenv(name)) {
            _old = value;
        }
    }
    // A variable that was unset is unset again rather than left as an empty string, since the two
    // are different states of the environment.
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // Null removes the variable. The method is const because it changes the environment and not
    // the object, so the test can hold const guards.
    void Set(const char* value) const {
        if (value) {
            ::setenv(_name, value, 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    const char* _name;
    // Empty when the variable did not exist at construction.
    std::optional<std::string> _old;
};

TEST(KeyValueStoreFolder, DefaultFolderFollowsXdgDataHomeThenHome) {
    const ScopedEnv xdg("XDG_DATA_HOME");
    const ScopedEnv home("HOME");
    home.Set("/home/player");
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME is used directly. An empty or missing one falls back to HOME, so
    // "" gives /home/player/.local/share/holegame.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/holegame"},
        {"relative/xdg", "/home/player/.local/share/holegame"},  // relative values are ignored
        {"", "/home/player/.local/share/holegame"},
        {nullptr, "/home/player/.local/share/holegame"},
    };
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        EXPECT_EQ(KeyValueStore::DefaultSaveFolder(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
