/*
 * Runs a string key-value store against real files in a private temporary folder and checks what
 * is left on disk, in memory and in the log. Values go in through SetString, reach disk through
 * Save or through SaveSoon and Flush, and are usually read back by a second store, so the check
 * covers the file and not the first store's memory. Loading is tested with whole, damaged, missing
 * and special files, with and without the last good copy beside them. Helpers for dated backup
 * names, the default folder and stale temporary files are covered as well.
 */
#include "engine/KeyValueStore.h"

#include "engine/TextFile.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::KeyValueStore;
using eng::StoreLoadStatus;

using testsupport::IsDatedName;
using testsupport::ReadBytes;

// Writes the bytes exactly as given, replacing what was there. The stream closes on return, so a
// Load right after the call sees the complete contents. Write errors are not checked.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << bytes;
}

// A private folder per test, and the lines the store logs.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep test processes that run at the same time out of
        // each other's folders.
        folder = fs::temp_directory_path() /
                 ("kvs-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        file = folder / "save.json";
    }
    // Stores are locals of the test bodies, so their destructors, which finish queued writes, have
    // run before the folder is removed.
    void TearDown() override { fs::remove_all(folder); }

    // The log callback captures the fixture and not the store, so it stays valid when the store is
    // returned by value. Stores made here share logLines, which is why tests clear it before they
    // count lines.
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
    const fs::path nested = folder / "not" / "yet" / "save.json"; // Save creates the folders
    KeyValueStore store = MakeStore(nested);
    EXPECT_EQ(store.Load().status, StoreLoadStatus::Missing);
    EXPECT_FALSE(fs::exists(nested)) << "loading must not create the file";

    store.SetString("Save", R"({"level":3,"name":"quote \" and \\ backslash"})");
    store.SetString("empty", "");
    store.SetString("unicode", "h\xC3\xA9llo \xE2\x82\xAC");
    store.SetString("gone", "x");
    store.DeleteKey("gone");
    store.DeleteKey("never-there");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(store.TempFile()));

    KeyValueStore again = MakeStore(nested);
    EXPECT_EQ(again.Load().status, StoreLoadStatus::Loaded);
    // "Save", "empty" and "unicode" remain; "gone" was deleted before the save.
    EXPECT_EQ(again.Size(), 3u);
    EXPECT_EQ(again.GetString("Save"), R"({"level":3,"name":"quote \" and \\ backslash"})");
    EXPECT_TRUE(again.HasKey("empty"));
    // An empty string is a stored value, so the fallback must not replace it.
    EXPECT_EQ(again.GetString("empty", "fallback"), "");
    EXPECT_EQ(again.GetString("unicode"), "h\xC3\xA9llo \xE2\x82\xAC");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetString("gone", "fallback"), "fallback");
    // Neither loading a missing file nor deleting an absent key counts as a problem worth a log
    // line.
    EXPECT_TRUE(logLines.empty());
}

// Each obstacle makes one step of the atomic write fail; the old file must stay whole and the
// store must write again once the obstacle is gone.
TEST_F(KeyValueStoreTest, FailedSaveLeavesTheOldFileWholeAndIsReported) {
    struct Case {
        const char* name;
        // Gets the staging path, not the save file: the failure has to happen before the old file
        // is replaced.
        std::function<void(const fs::path& temp)> obstruct;
    };
    // /dev/full can be opened, but writes to it fail with "no space left", so the second case gets
    // past the create step that stops the first.
    const std::vector<Case> cases = {
        {"temp path is a folder (create fails)", [](const fs::path& temp) { fs::create_directory(temp); }},
        {"temp path leads to a full disk (write fails)",
         [](const fs::path& temp) { fs::create_symlink("/dev/full", temp); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears what the previous case left. The first Save below creates the folder again.
        fs::remove_all(folder);
        KeyValueStore store = MakeStore(file);
        store.SetString("Save", "old");
        ASSERT_TRUE(store.Save());
        const std::string before = ReadBytes(file);

        c.obstruct(store.TempFile());
        store.SetString("Save", "new");
        // Drops earlier lines, so the count of one below belongs to the failing save alone.
        logLines.clear();
        const eng::StoreResult result = store.Save();
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(file.string()), std::string::npos) << result.error;
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_EQ(logLines[0], result.error);
        EXPECT_EQ(ReadBytes(file), before);

        // The first store already holds "new" in memory; only a fresh one shows what the disk
        // still has.
        KeyValueStore reader = MakeStore(file);
        EXPECT_EQ(reader.Load().status, StoreLoadStatus::Loaded);
        EXPECT_EQ(reader.GetString("Save"), "old");

        // Removes the empty folder or the link itself, not the link's target. The next Save needs
        // no new SetString, because the failed one left "new" in memory.
        fs::remove(store.TempFile());
        ASSERT_TRUE(store.Save());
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
            store.SetString("Save", "soon " + std::to_string(i));
            store.SaveSoon();
        }
        // Waits for the writer thread, so the file can be compared now. The loop's last value is
        // "soon 49", and no older one may land after it.
        ASSERT_TRUE(store.Flush());
        KeyValueStore reader = MakeStore(file);
        ASSERT_EQ(reader.Load().status, StoreLoadStatus::Loaded);
        EXPECT_EQ(reader.GetString("Save"), "soon 49");

        store.SetString("Save", "queued");
        store.SaveSoon();
        store.SetString("Save", "direct");
        ASSERT_TRUE(store.Save()); // waits for the queued write, which must not land after it
        ASSERT_EQ(reader.Load().status, StoreLoadStatus::Loaded);
        EXPECT_EQ(reader.GetString("Save"), "direct");

        // Nothing flushes this value by hand: leaving the block destroys the store, and the reader
        // below finds the value only if the destructor waits for the write.
        store.SetString("Save", "at the end");
        store.SaveSoon();
    } // the store goes with a write queued: it is finished, not dropped
    KeyValueStore reader = MakeStore(file);
    ASSERT_EQ(reader.Load().status, StoreLoadStatus::Loaded);
    EXPECT_EQ(reader.GetString("Save"), "at the end");

    KeyValueStore store = MakeStore(file);
    // A folder at the staging path makes the background write fail while the save file itself
    // stays reachable.
    fs::create_directory(store.TempFile()); // the staging file cannot be made
    store.SetString("Save", "lost");
    logLines.clear();
    store.SaveSoon();
    // SaveSoon does not return the failure; it surfaces here, on the calling thread, with the same
    // text as the single log line. The second Flush below succeeds because the first one already
    // handed the failure over.
    const eng::StoreResult failed = store.Flush();
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find(file.string()), std::string::npos) << failed.error;
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], failed.error);
    EXPECT_TRUE(store.Flush()) << "a failure is reported once";
    // Compares the exact bytes, so this also fixes the layout: compact JSON without spaces.
    EXPECT_EQ(ReadBytes(file), "{\"Save\":\"at the end\"}") << "the old file stays whole";
}

TEST_F(KeyValueStoreTest, SaveIntoAFolderThatCannotExistReportsWithoutThrowing) {
    // A regular file cannot hold children, so creating the folder "blocker" fails whatever the
    // user's permissions are.
    WriteBytes(folder / "blocker", "a file where the folder should be");
    KeyValueStore store = MakeStore(folder / "blocker" / "save.json");
    store.SetString("k", "v");
    const eng::StoreResult result = store.Save();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot create the save folder"), std::string::npos) << result.error;
    EXPECT_EQ(logLines.size(), 1u);
}

// In these cases there is neither a last good copy nor a value that can be rescued. Load must then
// report Recovered, leave the store empty and keep the original bytes under a dated name in the
// same folder.
TEST_F(KeyValueStoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem; // part of the reported reason
    };
    // The array and the object value are valid JSON of the wrong shape, so their reasons differ
    // from the syntax errors. The truncated text breaks off inside the value of "Save", which
    // leaves no complete string to take out.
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
        fs::create_directories(folder);
        WriteBytes(file, c.bytes);
        logLines.clear();

        KeyValueStore store = MakeStore(file);
        // Load replaces the contents of the store and does not merge into them, so this key has to
        // be gone even though the file gave nothing.
        store.SetString("stale", "dropped by Load");
        const eng::StoreLoadReport report = store.Load();
        EXPECT_EQ(report.status, StoreLoadStatus::Recovered);
        EXPECT_NE(report.problem.find(c.problem), std::string::npos) << report.problem;
        EXPECT_EQ(store.Size(), 0u);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(IsDatedName(report.backup.filename().string(), "save.json.corrupt-", ""))
            << report.backup;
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
    // A folder can sit at the save path too. Once it has been moved aside the name is free, and
    // the Save at the end can put a regular file there.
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
        // Only picks a free name and creates nothing. The name is the file's own name, a dot, the
        // label, a dash, the dated part and then the extension.
        const fs::path path = eng::DatedBackupPath(file, "Save-corrupt", ".txt");
        EXPECT_TRUE(IsDatedName(path.filename().string(), "save.json.Save-corrupt-", ".txt")) << path;
        for (const fs::path& old : taken) {
            EXPECT_NE(path, old);
        }
        // Creating the file is what marks the name as taken. Rounds that fall at the same moment
        // must still get different names, which the loop over the earlier paths checks.
        ASSERT_TRUE(eng::WriteNewFile(path, "copy " + std::to_string(i)));
        EXPECT_FALSE(eng::WriteNewFile(path, "again")) << "WriteNewFile must never replace a file";
        EXPECT_EQ(ReadBytes(path), "copy " + std::to_string(i));
        taken.push_back(path);
    }
}

// Restores one environment variable when the test ends.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : _name(name) {
        // The value is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* value = std::getenv(name)) {
            _old = value;
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set at all, which differs from set to an
        // empty string, so it is unset again and not set to "".
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // Null unsets the variable. The method can be const because it changes the process environment
    // and not the object.
    void Set(const char* value) const {
        if (value) {
            ::setenv(_name, value, 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    // Not copied, so the name must outlive the object; the string literals used here do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(KeyValueStoreFolder, DefaultFolderFollowsXdgDataHomeThenHome) {
    const ScopedEnv xdg("XDG_DATA_HOME");
    const ScopedEnv home("HOME");
    // Fixed for the whole test, so the three fallback rows do not depend on the machine's real
    // home folder.
    home.Set("/home/player");
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/holegame"},
        {"relative/xdg", "/home/player/.local/share/holegame"}, // relative values are ignored
        {"", "/home/player/.local/share/holegame"},
        {nullptr, "/home/player/.local/share/holegame"},
    };
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        EXPECT_EQ(KeyValueStore::DefaultSaveFolder(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace

namespace {

// The record the damage tables keep intact somewhere in the file.
constexpr const char* kIntactSave = R"({\"level\":7})";
// The same record after JSON unescaping, as GetString returns it; the constant above is the form
// inside the file, with a backslash before each quote.
const std::string kIntactValue = R"({"level":7})";

// Each text is damaged outside the "Save" member (or repeats it), so a store that reads only
// whole files would throw the intact record away.
struct Damage {
    const char* name;
    std::string bytes;
    // Part of the reason Load must report, as in the tables above.
    const char* problem;
};

std::vector<Damage> DamagedStores() {
    // Gives "Save":"{\"level\":7}" with its quotes. The offsets below cut this text: substr(7)
    // starts at the value's opening quote, substr(6) at the colon, and substr(2) after the quote
    // and the S, so a stray byte lands exactly between two parts.
    const std::string save = std::string("\"Save\":\"") + kIntactSave + "\"";
    // 200 brackets that are opened and not closed. The reason expected for them is the depth, not
    // the syntax error.
    std::string deep(200, '[');
    // In the last row the other value already ends at the quote after a*. The quote after true}
    // then opens a string holding just a comma, closed by the quote meant to open "Save", so the
    // key name falls outside the quotes. A reader that only pairs quotes from the start would miss
    // the record.
    return {
        {"a flipped byte in another key", "{" + save + ",\"other\":\x01\"x\"}", "not valid JSON"},
        {"missing final brace", "{" + save + ",\"other\":\"x\"", "not valid JSON"},
        {"another key with a bad value", "{" + save + ",\"other\":12}", "key 'other'"},
        {"invalid UTF-8 in another key", "{" + save + ",\"other\":\"\xFF\"}", "not valid JSON"},
        {"trailing bytes", "{" + save + "}garbage", "not valid JSON"},
        {"a number too big for a double", "{" + save + ",\"other\":1e400}", "not valid JSON"},
        {"nesting past the limit", "{" + save + ",\"other\":" + deep + "}", "nested deeper"},
        {"the record twice", "{" + save + "," + save + "}", "appears more than once"},
        // A backslash lost before a quote ends the other value early: every later quote is out of step.
        {"the value before lost its closing quote", R"({"other":"x,)" + save + "}", "not valid JSON"},
        {"a byte added after the record's colon", "{\"Save\":\xF2" + save.substr(7) + "}", "not valid JSON"},
        {"a byte added before the record's colon", "{\"Save\"x" + save.substr(6) + "}", "not valid JSON"},
        {"invalid UTF-8 in the record's own key", "{\"S\x81" + save.substr(2) + "}", "not valid JSON"},
        {"a quote cut loose in the value before", R"({"other":"{\"a*":true}",)" + save + "}",
         "not valid JSON"},
    };
}

} // namespace

// Without a good copy the readable values are taken out of the damaged text; with one, the copy
// wins. Either way the damaged file is kept under a dated name and named in the log.
TEST_F(KeyValueStoreTest, DamageAroundAnIntactRecordKeepsTheRecord) {
    for (const bool withCopy : {false, true}) {
        for (const Damage& d : DamagedStores()) {
            SCOPED_TRACE(std::string(d.name) + (withCopy ? ", with a good copy" : ", no copy"));
            fs::remove_all(folder);
            fs::create_directories(folder);
            if (withCopy) {
                // Level 6 here against level 7 in the damaged file: the value read back shows
                // which of the two sources was used.
                WriteBytes(folder / "save.json.bak", R"({"Save":"{\"level\":6}"})");
            }
            WriteBytes(file, d.bytes);
            logLines.clear();

            KeyValueStore store = MakeStore(file);
            const eng::StoreLoadReport report = store.Load();
            // The copy is preferred even though the record could be read from the damaged text.
            // Salvaged is the result only when there is no copy.
            EXPECT_EQ(report.status, withCopy ? StoreLoadStatus::Restored : StoreLoadStatus::Salvaged);
            EXPECT_EQ(store.GetString("Save"), withCopy ? R"({"level":6})" : kIntactValue);
            EXPECT_NE(report.problem.find(d.problem), std::string::npos) << report.problem;
            EXPECT_TRUE(IsDatedName(report.backup.filename().string(), "save.json.corrupt-", ""))
                << report.backup;
            EXPECT_EQ(ReadBytes(report.backup), d.bytes);
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_NE(logLines[0].find(report.backup.string()), std::string::npos) << logLines[0];
        }
    }
}

// A check of the values lets the store tell a whole file with a useless record from a good one.
TEST_F(KeyValueStoreTest, AValueThatFailsTheCheckFallsBackToTheGoodCopyOrIsLeftToItsReader) {
    // Rejects one value of one key and accepts the rest, so the file stays valid JSON and only the
    // check can object to it.
    const auto readable = [](const std::string& key, const std::string& value) {
        return key != "Save" || value != "bad";
    };
    WriteBytes(file, R"({"Save":"bad"})");
    {
        KeyValueStore store = MakeStore(file);
        // Set before Load, which is where the values are judged.
        store.SetValueCheck(readable);
        EXPECT_EQ(store.Load().status, StoreLoadStatus::Loaded)
            << "no copy: the record's reader deals with it";
        EXPECT_EQ(store.GetString("Save"), "bad");
    }
    // Same file as before, but now with a copy whose value passes the check, so Load has something
    // better to offer.
    WriteBytes(folder / "save.json.bak", R"({"Save":"good"})");
    KeyValueStore store = MakeStore(file);
    store.SetValueCheck(readable);
    EXPECT_EQ(store.Load().status, StoreLoadStatus::Restored);
    EXPECT_EQ(store.GetString("Save"), "good");
    EXPECT_EQ(ReadBytes(file), R"({"Save":"bad"})") << "a whole file is not moved";

    // A key name damaged in place leaves valid JSON without the key: the copy still has it.
    WriteBytes(file, R"({"[[Save":"good"})");
    // Has no value check. The file parses and its value is "good" too, so the status is what
    // proves that the copy was used: the key "Save" is absent from the file but present in the
    // copy.
    KeyValueStore renamed = MakeStore(file);
    EXPECT_EQ(renamed.Load().status, StoreLoadStatus::Restored);
    EXPECT_EQ(renamed.GetString("Save"), "good");
}

// Every good write leaves the same contents in the last good copy, written the same atomic way.
TEST_F(KeyValueStoreTest, EachGoodWriteRefreshesTheLastGoodCopy) {
    KeyValueStore store = MakeStore(file);
    store.SetString("Save", "one");
    ASSERT_TRUE(store.Save());
    // The copy is compared byte for byte with the file, after a direct save here and after a
    // background save below.
    EXPECT_EQ(ReadBytes(store.LastGoodFile()), ReadBytes(file));
    store.SetString("Save", "two");
    store.SaveSoon();
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadBytes(store.LastGoodFile()), ReadBytes(file));
    EXPECT_NE(ReadBytes(file).find("two"), std::string::npos);
    // Only save.json and files ending in .bak may remain. A staging file left behind by either
    // kind of save would show up here with another extension.
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), entry.path().filename() == "save.json" ? ".json" : ".bak")
            << entry.path();
    }
}

// Whatever sits in the file's place (or nothing, while its last good copy is there), Load ends at
// once with one line and the last good copy.
TEST_F(KeyValueStoreTest, SpecialFilesAndOversizedFilesAreUnreadableNotAHang) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero has no end,
    // so a plain open and read could hang on them. The remaining rows cover a dangling link, no
    // file at all and a file over the size limit.
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "FIFO"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "device"},
        {"a link to a missing file",
         [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); }, "missing file"},
        {"missing", [](const fs::path&) {}, "missing"},
        {"larger than the limit",
         [](const fs::path& p) {
             // The value alone is as long as the limit; the key, quotes and braces add 11 bytes
             // and push the file over it.
             WriteBytes(p, "{\"Save\":\"" + std::string(eng::kMaxStoreBytes, 'x') + "\"}");
         },
         "larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(file);
        // Written in each case, so the expected status is Restored throughout, even for the row
        // where the file itself is missing.
        WriteBytes(folder / "save.json.bak", R"({"Save":"kept"})");
        logLines.clear();
        KeyValueStore store = MakeStore(file);
        const eng::StoreLoadReport report = store.Load();
        EXPECT_EQ(report.status, StoreLoadStatus::Restored);
        EXPECT_NE(report.problem.find(c.problem), std::string::npos) << report.problem;
        EXPECT_EQ(store.GetString("Save"), "kept");
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("save.json.bak"), std::string::npos) << logLines[0];
        // symlink_status looks at the link itself. A plain exists would follow a dangling link and
        // report it absent even if it were still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "moved aside";
        ASSERT_TRUE(store.Save());
        // The save must have made a real file at the path, not written through a link to its
        // target.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    }
}

// A folder that cannot be searched answers every name with an error; the backup-name search
// must end at once and every step must say what went wrong.
TEST_F(KeyValueStoreTest, AFolderThatCannotBeSearchedEndsInOneClearMessage) {
    // A single name of 300 characters exceeds the usual limit of 255, so each lookup fails with an
    // error that does not mean "name is free".
    const fs::path tooLong = folder / std::string(300, 'n') / "save.json";
    // An empty path is the answer when no name can be found, and WriteNewFile must then return
    // false for it.
    EXPECT_TRUE(eng::DatedBackupPath(tooLong, "corrupt").empty());
    EXPECT_FALSE(eng::WriteNewFile(eng::DatedBackupPath(tooLong, "Save-corrupt", ".txt"), "x"));

    KeyValueStore store = MakeStore(tooLong);
    const eng::StoreLoadReport report = store.Load();
    // Leaves the exact status open; what counts is that nothing is presented as loaded.
    EXPECT_NE(report.status, StoreLoadStatus::Loaded);
    EXPECT_EQ(store.Size(), 0u);
    store.SetString("Save", "x");
    const eng::StoreResult saved = store.Save();
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.error.find("File name too long"), std::string::npos) << saved.error;
    // The failed result can still be asked for after Save has returned it.
    EXPECT_FALSE(store.LastWrite().ok);
}

// Only the lock holder calls this: it removes what games killed mid-write left, nothing else.
TEST_F(KeyValueStoreTest, StaleTemporaryFilesOfKilledGamesAreRemoved) {
    // The first two belong to this store: its own name or its copy's name, a number and .tmp. The
    // third has the right ending but another store's name, and the fourth has the right name but
    // another ending, so both must survive.
    for (const char* name :
         {"save.json.4242.tmp", "save.json.bak.4242.tmp", "other.json.4242.tmp", "save.json.keep"}) {
        WriteBytes(folder / name, "x");
    }
    KeyValueStore store = MakeStore(file);
    store.RemoveStaleTempFiles();
    EXPECT_FALSE(fs::exists(folder / "save.json.4242.tmp"));
    EXPECT_FALSE(fs::exists(folder / "save.json.bak.4242.tmp"));
    EXPECT_TRUE(fs::exists(folder / "other.json.4242.tmp"));
    EXPECT_TRUE(fs::exists(folder / "save.json.keep"));
}
