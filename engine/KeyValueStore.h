#pragma once
// The device's persistent key-value store of strings: one JSON object file ({"key": "value"})
// in the player's save folder, held in memory between a Load and the Saves that write it back.
//
// Nothing here may cost the player a save. A write goes to a temporary file beside the real one,
// is synced, and only then renamed over it, so a crash or a full disk leaves the old file or the
// new one whole, never a mix. A file that cannot be read or parsed is never overwritten in place:
// it is moved aside under a dated name and reported. Each good write is followed by a copy,
// "<file>.bak" (written the same way), that a damaged file falls back to; without a readable
// copy the values still readable in the damaged text are taken; only then does the store start
// empty.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Outcome of a write. Failures carry a sentence naming the file and the system's reason.
struct StoreResult {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }
};

enum class StoreLoadStatus {
    Missing,    // no file and no last good copy yet: a first start, the store is empty
    Loaded,     // the file was read
    Restored,   // the file (or a value in it) was unreadable, or the file was gone while its last good
                // copy was there; that copy was taken. The damaged file was moved to `backup` (empty
                // when it was whole, missing or could not be moved)
    Salvaged,   // the file was damaged and there was no good copy; the readable values of the
                // damaged text were taken and the file moved to `backup` (when it could be)
    Recovered,  // the file was unreadable; it was moved to `backup` and the store is empty
    Unreadable, // the file was unreadable and could not be moved aside either; the store is
                // empty and the next Save replaces the file
};

// "missing", "loaded", "restored", "salvaged", "recovered" or "unreadable", for the app's start-up line.
[[nodiscard]] std::string_view ToString(StoreLoadStatus status);

struct StoreLoadReport {
    StoreLoadStatus status = StoreLoadStatus::Missing;
    std::filesystem::path backup; // where the damaged file went (Recovered; Restored, Salvaged when moved)
    std::string problem;          // why the file was unusable (all but Missing and Loaded)
};

class KeyValueStore {
public:
    using LogFn = std::function<void(const std::string&)>;
    // Whether a stored value can be used by whoever reads it; see SetValueCheck.
    using ValueCheck = std::function<bool(const std::string& key, const std::string& value)>;
    // More backups of one file in one second than this mean something is wrong with the folder.
    static constexpr int kMaxBackupsPerSecond = 1000;

    // The store lives in `file`; nothing is read or written until Load or Save.
    explicit KeyValueStore(std::filesystem::path file);
    // Finishes a queued write.
    ~KeyValueStore();
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;

    // Replaces the contents with the file's. Never throws on a bad file: see StoreLoadReport.
    // Only a regular file of at most kMaxStoreBytes is read; anything else is unreadable.
    StoreLoadReport Load();
    // Lets Load judge values, not only the file's syntax: a whole file with a value that fails
    // the check falls back to the last good copy when that one passes; damaged text gives up
    // only the values that pass.
    void SetValueCheck(ValueCheck check);

    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetString(const std::string& key, std::string value);
    [[nodiscard]] bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key); // nothing happens for an absent key

    // Writes every key atomically (see the class comment), creating the folder if needed. On
    // failure the old file is untouched, the error is logged once and returned. A write queued
    // by SaveSoon is finished first, so the file always ends with the newest contents.
    StoreResult Save();
    // Takes the contents as they are now and writes them on a thread of the store's own, so a
    // save in the middle of play does not hold the frame for the disk. A newer SaveSoon
    // replaces a write still waiting. A failure is logged on the caller's thread at the next
    // SaveSoon, Save or Flush (the log is not thread-safe).
    void SaveSoon();
    // Waits until every queued write is on disk; returns (and logs once) the failure of the
    // last one, if it failed.
    StoreResult Flush();
    // The outcome of the newest finished write (ok before any), without waiting for a queued
    // one; reports of finished background writes are logged here too.
    [[nodiscard]] const StoreResult& LastWrite();
    // Removes temporary files of earlier runs that died in the middle of a write. Only for the
    // holder of the save folder's lock.
    void RemoveStaleTempFiles() const;

    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    // Where Save stages the new contents before the rename: "<file>.<process id>.tmp".
    [[nodiscard]] std::filesystem::path TempFile() const;
    // "<file>.bak": the contents of the newest good write.
    [[nodiscard]] std::filesystem::path LastGoodFile() const;
    // The staging name of `file` for this process.
    [[nodiscard]] static std::filesystem::path TempFor(const std::filesystem::path& file);
    [[nodiscard]] std::size_t Size() const { return _values.size(); }
    // Every key held, in sorted order.
    [[nodiscard]] std::vector<std::string> Keys() const;
    // The value of `key` in the last good copy on disk, unchecked; nullopt when the copy or the
    // key is not there or the copy cannot be read. For a reader that can tell a value the game
    // wrote from one damaged in place that still passes the check.
    [[nodiscard]] std::optional<std::string> LastGoodValue(const std::string& key) const;

    // Receives the store's log lines (one per recovered file or failed save). The default
    // writes them to the engine log, which prints to stderr.
    void SetLog(LogFn log);
    void WriteLog(const std::string& line) const;

    // "$XDG_DATA_HOME/holegame" when that variable holds an absolute path, else
    // "$HOME/.local/share/holegame" (the home folder of the user when HOME is unset).
    static std::filesystem::path DefaultSaveFolder();
    static constexpr std::string_view DefaultFileName = "save.json";

private:
    class Writer;
    // The store as one JSON text, or a logged failure when a value is not UTF-8.
    [[nodiscard]] StoreResult Serialize(std::string& text) const;
    // Logs the writer's reports, updates _lastWrite; returns the newest failure among them.
    StoreResult Collect(bool wait);
    // The first key whose value fails the check; empty when all pass.
    [[nodiscard]] std::string FailedCheck(const std::map<std::string, std::string>& values) const;
    [[nodiscard]] std::optional<std::map<std::string, std::string>> ReadLastGood() const;
    [[nodiscard]] std::map<std::string, std::string> Salvage(const std::string& text) const;

    std::filesystem::path _file;
    std::map<std::string, std::string> _values;
    LogFn _log;
    ValueCheck _check;
    StoreResult _lastWrite;
    std::unique_ptr<Writer> _writer; // made at the first SaveSoon
};

// Writes `text` to `file` through `temp` (same folder): write, fsync, rename, fsync of the
// folder. The folder is created when missing. On failure `file` is left as it was.
StoreResult WriteFileAtomic(const std::filesystem::path& file, const std::filesystem::path& temp,
                            std::string_view text);

// A free name beside `file` for keeping a bad copy: "<name>.<tag>-YYYYMMDD-HHMMSS<extension>",
// with "-2", "-3", ... before the extension when that name is taken. Local time. Empty when
// the folder cannot be searched or KeyValueStore::kMaxBackupsPerSecond names are taken.
std::filesystem::path DatedBackupPath(const std::filesystem::path& file, std::string_view tag,
                                      std::string_view extension = {});

// Writes `text` to a new file at `path` (never replacing an existing one) and syncs it. An
// empty path fails.
StoreResult WriteNewFile(const std::filesystem::path& path, std::string_view text);

} // namespace eng
