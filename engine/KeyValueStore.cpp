#include "engine/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/TextFile.h"

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <pwd.h>
#include <set>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

// Closes a POSIX descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    // A copy would close the same descriptor twice, and by the second time the number could belong
    // to another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    [[nodiscard]] int Get() const { return _fd; }
    [[nodiscard]] bool Valid() const { return _fd >= 0; }
    // Closes now and reports the error that close returns (delayed write errors show here).
    int Close() {
        const int result = ::close(_fd);
        // Cleared even when close fails, so the destructor does not close the number again.
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // write may take only part of the text. If 4 of 10 bytes went out, the next turn offers
        // the remaining 6.
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    // A bare name such as "save.json" has an empty parent, which could not be opened or created as
    // a folder.
    return folder.empty() ? fs::path(".") : folder;
}

// Syncs the folder so that a rename in it survives a power cut. Filesystems that cannot sync a
// folder say EINVAL; there is nothing more to do on those.
int SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        return errno;
    }
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) {
        return errno;
    }
    return 0;
}

StoreResult Failure(std::string error) {
    return StoreResult{false, std::move(error)};
}

// A page's files live in memory; after a write the page copies them to the browser's lasting
// storage (IndexedDB). Elsewhere the disk already has them.
void PersistWrites() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module["holePersist"])
            Module["holePersist"]();
    });
#endif
}

// Parses the store's text into `values`; returns the problem, empty when the text is good. A key
// written twice is damage too: nobody can say which copy is the right one.
std::string ParseStore(const std::string& text, std::map<std::string, std::string>& values) {
    if (std::string nesting = JsonNestingProblem(text); !nesting.empty()) {
        return nesting;
    }
    nlohmann::json document;
    std::string duplicate;
    std::set<std::string> keys;
    try {
        document = nlohmann::json::parse(
            text, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                if (event == nlohmann::json::parse_event_t::key && depth == 1 && parsed.is_string() &&
                    !keys.insert(parsed.get<std::string>()).second && duplicate.empty()) {
                    duplicate = parsed.get<std::string>();
                }
                return true;
            });
    } catch (const nlohmann::json::exception& error) {
        return std::string("not valid JSON: ") + error.what();
    }
    if (!document.is_object()) {
        return std::string("not a JSON object but ") + document.type_name();
    }
    if (!duplicate.empty()) {
        return "the key '" + duplicate + "' appears more than once";
    }
    values.clear();
    for (const auto& [key, value] : document.items()) {
        if (!value.is_string()) {
            return "the value of key '" + key + "' is " + value.type_name() + ", not a string";
        }
        values.emplace(key, value.get<std::string>());
    }
    return {};
}

std::optional<std::string> DecodeLiteral(std::string_view literal) {
    try {
        const nlohmann::json decoded = nlohmann::json::parse(literal);
        if (decoded.is_string()) {
            return decoded.get<std::string>();
        }
    } catch (const nlohmann::json::exception&) {
    }
    return std::nullopt;
}

// The JSON string literal that starts at text[at] (a quote), decoded; nullopt when it does not
// end or does not decode (a bad escape, invalid UTF-8). `end` is set past its closing quote. For
// a key (`ascii`), bytes outside ASCII are dropped when the literal does not decode: the store's
// keys are plain ASCII names, so such a byte can only be damage.
std::optional<std::string> StringLiteralAt(const std::string& text, std::size_t at, std::size_t& end,
                                           bool ascii = false) {
    std::size_t i = at + 1;
    while (i < text.size() && text[i] != '"') {
        i += text[i] == '\\' ? 2 : 1;
    }
    if (i >= text.size()) {
        end = text.size();
        return std::nullopt;
    }
    end = i + 1;
    const std::string_view literal = std::string_view(text).substr(at, end - at);
    std::optional<std::string> decoded = DecodeLiteral(literal);
    if (!decoded && ascii) {
        std::string kept;
        for (const char c : literal) {
            if (static_cast<unsigned char>(c) < 0x80) {
                kept += c;
            }
        }
        decoded = DecodeLiteral(kept);
    }
    return decoded;
}

// Whether the quote at text[at] can open a key: the character before it (blanks aside) is the
// object's opening brace or a comma.
bool AfterSeparator(const std::string& text, std::size_t at) {
    while (at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]))) {
        --at;
    }
    return at > 0 && (text[at - 1] == '{' || text[at - 1] == ',');
}

// The position after blanks from `at`; with `strays`, also after up to four stray bytes (a byte
// added by damage) that are none of JSON's own marks, so `"key"X:` and `:X"value"` still read.
std::size_t SkipGap(const std::string& text, std::size_t at, bool strays, char until) {
    int skipped = 0;
    while (at < text.size() && text[at] != until) {
        const char c = text[at];
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!blank && (!strays || skipped == 4 || std::strchr("{}[]:,\"\\", c) != nullptr)) {
            break;
        }
        skipped += blank ? 0 : 1;
        ++at;
    }
    return at;
}

// Every `"key": "value"` pair still readable in damaged store text, in the order found. The plain
// scan takes quotes in turn, so a quote lost or added inside one value puts every later string
// out of step; the scan at separators only tries quotes after a brace or a comma and moves on by
// one character when a try fails and steps over a few stray bytes around the colon, so it finds
// the keys after such damage. Either scan ends within each try's next quote: linear in the text.
std::vector<std::pair<std::string, std::string>> SalvagePairs(const std::string& text, bool atSeparators) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"' || (atSeparators && !AfterSeparator(text, i))) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t end = 0;
        std::optional<std::string> key = StringLiteralAt(text, i, end, true);
        std::size_t next = SkipGap(text, end, atSeparators, ':');
        if (!key || next >= text.size() || text[next] != ':') {
            i = atSeparators ? start + 1 : end;
            continue;
        }
        next = SkipGap(text, next + 1, atSeparators, '"');
        if (next < text.size() && text[next] == '"') {
            std::optional<std::string> value = StringLiteralAt(text, next, end);
            if (value) {
                pairs.emplace_back(std::move(*key), std::move(*value));
                // A value that lost its closing quote ends at the next key's opening one: the
                // scan at separators tries that key too.
                i = atSeparators ? start + 1 : end;
            } else {
                i = atSeparators ? start + 1 : end;
            }
        } else {
            i = atSeparators ? start + 1 : next;
        }
    }
    return pairs;
}

} // namespace

std::string_view ToString(StoreLoadStatus status) {
    switch (status) {
    case StoreLoadStatus::Missing:
        return "missing";
    case StoreLoadStatus::Loaded:
        return "loaded";
    case StoreLoadStatus::Restored:
        return "restored";
    case StoreLoadStatus::Salvaged:
        return "salvaged";
    case StoreLoadStatus::Recovered:
        return "recovered";
    case StoreLoadStatus::Unreadable:
        return "unreadable";
    }
    return "?";
}

KeyValueStore::KeyValueStore(fs::path file) : _file(std::move(file)) {}

fs::path KeyValueStore::TempFile() const {
    return TempFor(_file);
}

fs::path KeyValueStore::LastGoodFile() const {
    fs::path copy = _file;
    copy += ".bak";
    return copy;
}

fs::path KeyValueStore::TempFor(const fs::path& file) {
    // The process id keeps two games that share a folder by mistake from writing into one file.
    fs::path temp = file;
    temp += "." + std::to_string(::getpid()) + ".tmp";
    return temp;
}

void KeyValueStore::SetLog(LogFn log) {
    _log = std::move(log);
}

void KeyValueStore::SetValueCheck(ValueCheck check) {
    _check = std::move(check);
}

void KeyValueStore::WriteLog(const std::string& line) const {
    // With no LogFn set, lines go to the engine log. The Writer thread never calls this, so lines
    // come out on the thread that uses the store.
    if (_log) {
        _log(line);
    } else {
        Log::Warning(line);
    }
}

std::string KeyValueStore::FailedCheck(const std::map<std::string, std::string>& values) const {
    if (!_check) {
        return {};
    }
    for (const auto& [key, value] : values) {
        if (!_check(key, value)) {
            return key;
        }
    }
    return {};
}

std::optional<std::map<std::string, std::string>> KeyValueStore::ReadLastGood() const {
    std::string text;
    if (!ReadRegularFile(LastGoodFile(), kMaxStoreBytes, text).empty()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    if (!ParseStore(text, values).empty() || !FailedCheck(values).empty()) {
        return std::nullopt;
    }
    return values;
}

std::optional<std::string> KeyValueStore::LastGoodValue(const std::string& key) const {
    std::string text;
    std::map<std::string, std::string> values;
    if (!ReadRegularFile(LastGoodFile(), kMaxStoreBytes, text).empty() || !ParseStore(text, values).empty()) {
        return std::nullopt;
    }
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::map<std::string, std::string> KeyValueStore::Salvage(const std::string& text) const {
    // Of the readable copies of a key, the last one that passes the check wins, as a JSON reader
    // would take the last of two.
    // The plain scan first; a key it could not read in step is taken from the scan at separators.
    std::map<std::string, std::string> values;
    for (const bool atSeparators : {false, true}) {
        std::map<std::string, std::string> found;
        for (auto& [key, value] : SalvagePairs(text, atSeparators)) {
            if (!_check || _check(key, value)) {
                found.insert_or_assign(std::move(key), std::move(value));
            }
        }
        values.merge(found); // keeps what the plain scan read
    }
    return values;
}

StoreLoadReport KeyValueStore::Load() {
    _values.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(_file, ec);
    std::string problem;
    if (status.type() == fs::file_type::not_found) {
        std::error_code linkError;
        if (fs::symlink_status(_file, linkError).type() == fs::file_type::symlink) {
            // A link to a file that is gone (a folder elsewhere, not there now) is damage, not a first start.
            problem = "cannot be read: it is a link to a missing file";
        } else if (auto good = ReadLastGood()) {
            // The copy is written only after the file itself, so a copy without its file means the
            // file was lost, not that this is a first start.
            WriteLog("save store " + Quoted(_file) + " is missing; took the last good copy " +
                     Quoted(LastGoodFile()));
            _values = std::move(*good);
            return {StoreLoadStatus::Restored, {}, "the file is missing"};
        } else {
            return {StoreLoadStatus::Missing, {}, {}};
        }
    }

    std::string text;
    if (!problem.empty()) {
        // a dangling link: nothing to read, it goes aside like any damaged file
    } else if (ec) {
        problem = "cannot be examined: " + ec.message();
    } else if (std::string reason = ReadRegularFile(_file, kMaxStoreBytes, text); !reason.empty()) {
        problem = "cannot be read: " + reason;
    } else {
        std::map<std::string, std::string> values;
        problem = ParseStore(text, values);
        if (problem.empty()) {
            // A whole file can still be damaged in place: a value its reader cannot use, or a
            // key name changed so that the key is gone. Both files are written with the same
            // contents, so a key of the last good copy missing from the file is such damage.
            std::optional<std::map<std::string, std::string>> good = ReadLastGood();
            std::string why;
            if (const std::string failed = FailedCheck(values); !failed.empty()) {
                why = "the value under '" + failed + "' is unreadable";
            } else if (good) {
                for (const auto& [key, value] : *good) {
                    if (!values.contains(key)) {
                        why = "the key '" + key + "' is missing";
                        break;
                    }
                }
            }
            if (why.empty() || !good) {
                _values = std::move(values); // a value that fails the check is its reader's to report
                return {StoreLoadStatus::Loaded, {}, {}};
            }
            WriteLog("save store " + Quoted(_file) + ": " + why + "; took the last good copy " +
                     Quoted(LastGoodFile()));
            _values = std::move(*good);
            return {StoreLoadStatus::Restored, {}, why};
        }
    }

    // The damaged file is kept for whoever wants to look at it, never overwritten in place.
    const fs::path backup = DatedBackupPath(_file, "corrupt");
    std::string kept;
    bool movedAside = false;
    if (backup.empty()) {
        kept = "could not be moved aside (its folder cannot be searched or has no free backup name)";
    } else if (fs::rename(_file, backup, ec); ec) {
        kept = "could not be moved aside (" + ec.message() + ")";
    } else {
        kept = "kept it as " + Quoted(backup);
        movedAside = true;
    }
    const std::string head = "save store " + Quoted(_file) + " is unusable (" + problem + "); " + kept;
    const fs::path keptAs = movedAside ? backup : fs::path();

    if (auto good = ReadLastGood()) {
        _values = std::move(*good);
        WriteLog(head + "; took the last good copy " + Quoted(LastGoodFile()));
        return {StoreLoadStatus::Restored, keptAs, problem};
    }
    if (std::map<std::string, std::string> salvaged = Salvage(text); !salvaged.empty()) {
        std::string names;
        for (const auto& [key, value] : salvaged) {
            names += (names.empty() ? "'" : ", '") + key + "'";
        }
        _values = std::move(salvaged);
        WriteLog(head + "; recovered " + names + " from it");
        return {StoreLoadStatus::Salvaged, keptAs, problem};
    }
    if (!movedAside) {
        WriteLog(head + "; starting empty, the next save replaces it");
        return {StoreLoadStatus::Unreadable, {}, problem};
    }
    WriteLog(head + " and started empty");
    return {StoreLoadStatus::Recovered, backup, problem};
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

void KeyValueStore::SetString(const std::string& key, std::string value) {
    _values[key] = std::move(value);
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    _values.erase(key);
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        keys.push_back(key);
    }
    return keys;
}

namespace {

// Writes the store's file and then its last good copy. A failure to write the copy leaves the
// save itself done (ok, with the copy's problem in `error` for the log).
StoreResult WriteStoreFiles(const fs::path& file, const fs::path& copy, std::string_view text) {
    StoreResult result = WriteFileAtomic(file, KeyValueStore::TempFor(file), text);
    if (!result) {
        return result;
    }
    if (StoreResult copied = WriteFileAtomic(copy, KeyValueStore::TempFor(copy), text); !copied) {
        result.error = "saved " + Quoted(file) + " but could not keep its last good copy: " + copied.error;
    }
    return result;
}

} // namespace

// One thread that writes the newest queued text of a store. It touches nothing of the store but
// its own copy of the paths, so the store may be moved or busy meanwhile.
class KeyValueStore::Writer {
public:
    Writer(fs::path file, fs::path copy)
        : _file(std::move(file)), _copy(std::move(copy)), _thread([this] { Run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join(); // Run finishes the queued write before it stops
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Queue(std::string text) {
        {
            std::lock_guard lock(_mutex);
            _pending = std::move(text);
        }
        _wake.notify_all();
    }
    // What the writes finished since the last call had to say (failures, and successes with a
    // warning), and the result of the newest finished write. Waits for the queue first if asked.
    struct Reports {
        std::vector<StoreResult> lines;
        std::optional<StoreResult> last;
    };
    Reports Take(bool wait) {
        std::unique_lock lock(_mutex);
        if (wait) {
            _idle.wait(lock, [this] { return !_pending && !_busy; });
        }
        Reports reports{std::exchange(_reports, {}), std::exchange(_last, std::nullopt)};
        return reports;
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _pending || _stop; });
            if (!_pending) {
                return; // stopping with nothing left to write
            }
            std::string text = std::move(*_pending);
            _pending.reset();
            _busy = true;
            lock.unlock();
            StoreResult result = WriteStoreFiles(_file, _copy, text);
            lock.lock();
            _busy = false;
            if (!result.ok || !result.error.empty()) {
                _reports.push_back(result);
            }
            _last = std::move(result);
            _idle.notify_all();
        }
    }

    const fs::path _file;
    const fs::path _copy;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::optional<std::string> _pending;
    bool _busy = false;
    bool _stop = false;
    std::vector<StoreResult> _reports;
    std::optional<StoreResult> _last;
    std::thread _thread; // last: it starts once everything above is built
};

// The moves are defined below Writer because unique_ptr needs the complete type to delete it. A
// running Writer is unaffected by a move, as only the pointer to it changes hands.
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

KeyValueStore::~KeyValueStore() {
    // Destroying the Writer would finish the write too, but flushing first gets its failures
    // logged.
    if (_writer) {
        (void)Flush();
    }
}

StoreResult KeyValueStore::Serialize(std::string& text) const {
    try {
        nlohmann::json document = nlohmann::json::object();
        for (const auto& [key, value] : _values) {
            document[key] = value;
        }
        text = document.dump();
    } catch (const nlohmann::json::exception& error) {
        // Only text that is not UTF-8 gets here; the old file stays as it was.
        StoreResult result = Failure("save store " + Quoted(_file) + " not written: " + error.what());
        WriteLog(result.error);
        return result;
    }
    return {};
}

StoreResult KeyValueStore::Collect(bool wait) {
    if (!_writer) {
        return {};
    }
    Writer::Reports reports = _writer->Take(wait);
    for (const StoreResult& line : reports.lines) {
        WriteLog(line.error);
    }
    if (reports.last) {
        _lastWrite = *reports.last;
    }
    for (auto it = reports.lines.rbegin(); it != reports.lines.rend(); ++it) {
        if (!it->ok) {
            return *it;
        }
    }
    return {};
}

StoreResult KeyValueStore::Save() {
    (void)Flush(); // a queued older write must not land after this one
    std::string text;
    if (StoreResult serialized = Serialize(text); !serialized) {
        _lastWrite = serialized;
        return serialized;
    }
    StoreResult result = WriteStoreFiles(_file, LastGoodFile(), text);
    if (!result.error.empty()) {
        WriteLog(result.error);
    }
    _lastWrite = result;
    return result;
}

void KeyValueStore::SaveSoon() {
#ifdef __EMSCRIPTEN__
    // A page has no threads to spare, and its files are in memory: the write costs no wait.
    (void)Save();
    return;
#endif
    (void)Collect(false);
    std::string text;
    if (StoreResult serialized = Serialize(text); !serialized) {
        _lastWrite = serialized;
        return;
    }
    if (!_writer) {
        _writer = std::make_unique<Writer>(_file, LastGoodFile());
    }
    _writer->Queue(std::move(text));
}

StoreResult KeyValueStore::Flush() {
    return Collect(true);
}

const StoreResult& KeyValueStore::LastWrite() {
    (void)Collect(false);
    return _lastWrite;
}

void KeyValueStore::RemoveStaleTempFiles() const {
    // Left by games killed in the middle of a write; only the holder of the folder's lock may
    // call this, or it could take another game's file from under it.
    const std::string file = _file.filename().string();
    const std::string copy = LastGoodFile().filename().string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(FolderOf(_file), ec)) {
        const std::string name = entry.path().filename().string();
        const bool ours = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 &&
                          (name.rfind(file + ".", 0) == 0 || name.rfind(copy + ".", 0) == 0);
        if (ours && entry.is_regular_file(ec)) {
            fs::remove(entry.path(), ec);
        }
    }
}

fs::path KeyValueStore::DefaultSaveFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value is not absolute, so it is ignored and HOME is tried next.
    if (xdg != nullptr && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "holegame";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        // The user database stands in when HOME is unset or empty; it may have no entry for this
        // user, which leaves home null.
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    // With no home folder at all, a folder beside the working directory still keeps the game playable.
    return (home != nullptr ? fs::path(home) : fs::current_path()) / ".local" / "share" / "holegame";
}

StoreResult WriteFileAtomic(const fs::path& file, const fs::path& temp, std::string_view text) {
    const fs::path folder = FolderOf(file);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return Failure("cannot create the save folder " + Quoted(folder) + ": " + ec.message());
    }

    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
        return Failure("cannot write " + Quoted(file) + ": cannot create " + Quoted(temp) + ": " +
                       SystemReason(errno));
    }
    // From here on the temporary file is ours; any failure removes it and leaves `file` alone.
    auto fail = [&](const std::string& step, int error) {
        ::unlink(temp.c_str());
        return Failure("cannot write " + Quoted(file) + ": " + step + ": " + SystemReason(error));
    };
    if (const int error = WriteAll(fd.Get(), text); error != 0) {
        return fail("writing " + Quoted(temp), error);
    }
    if (::fsync(fd.Get()) != 0) {
        return fail("syncing " + Quoted(temp), errno);
    }
    if (const int error = fd.Close(); error != 0) {
        return fail("closing " + Quoted(temp), error);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        return fail("renaming " + Quoted(temp), errno);
    }
    if (const int error = SyncFolder(folder); error != 0) {
        return Failure("wrote " + Quoted(file) + " but could not sync its folder: " + SystemReason(error));
    }
    PersistWrites();
    return {};
}

fs::path DatedBackupPath(const fs::path& file, std::string_view tag, std::string_view extension) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    const std::string stem = file.filename().string() + "." + std::string(tag) + "-" + stamp;
    const fs::path folder = file.parent_path();
    // A folder that cannot be searched (no permission, a name too long) answers every name with
    // an error: that ends the search at once, as does a second's worth of backups.
    for (int counter = 1; counter <= KeyValueStore::kMaxBackupsPerSecond; ++counter) {
        const std::string suffix = counter == 1 ? std::string() : "-" + std::to_string(counter);
        fs::path candidate = folder / (stem + suffix + std::string(extension));
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(candidate, ec);
        if (status.type() == fs::file_type::not_found) {
            return candidate;
        }
        if (ec) {
            return {};
        }
    }
    return {};
}

StoreResult WriteNewFile(const fs::path& path, std::string_view text) {
    if (path.empty()) {
        return Failure("no free name for a backup copy");
    }
    std::error_code ec;
    fs::create_directories(FolderOf(path), ec);
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
        return Failure("cannot create " + Quoted(path) + ": " + SystemReason(errno));
    }
    // A half-written copy would pass for a good one later: remove it on any failure.
    auto fail = [&](const std::string& step, int error) {
        ::unlink(path.c_str());
        return Failure("cannot " + step + " " + Quoted(path) + ": " + SystemReason(error));
    };
    if (const int error = WriteAll(fd.Get(), text); error != 0) {
        return fail("write", error);
    }
    if (::fsync(fd.Get()) != 0) {
        return fail("sync", errno);
    }
    if (const int error = fd.Close(); error != 0) {
        return fail("close", error);
    }
    PersistWrites();
    return {};
}

} // namespace eng
