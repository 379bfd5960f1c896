#include "engine/KeyValueStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Closes a POSIX descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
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
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

// Reads a whole file; returns 0 or the errno that stopped it.
int ReadWholeFile(const fs::path& path, std::string& out) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        return errno;
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return 0;
        }
        out.append(buffer, static_cast<std::size_t>(count));
    }
}

int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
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

StoreResult Failure(std::string error) { return StoreResult{false, std::move(error)}; }

// A page's files live in memory; after a write the page copies them to the browser's lasting
// storage (IndexedDB). Elsewhere the disk already has them.
void PersistWrites() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module["holePersist"]) Module["holePersist"]();
    });
#endif
}

// Parses the store's text into `values`; returns the problem, empty when the text is good.
std::string ParseStore(const std::string& text, std::map<std::string, std::string>& values) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        return std::string("not valid JSON: ") + error.what();
    }
    if (!document.is_object()) {
        return std::string("not a JSON object but ") + document.type_name();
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

}  // namespace

std::string_view ToString(StoreLoadStatus status) {
    switch (status) {
        case StoreLoadStatus::Missing:
            return "missing";
        case StoreLoadStatus::Loaded:
            return "loaded";
        case StoreLoadStatus::Recovered:
            return "recovered";
        case StoreLoadStatus::Unreadable:
            return "unreadable";
    }
    return "?";
}

KeyValueStore::KeyValueStore(fs::path file) : _file(std::move(file)) {}

fs::path KeyValueStore::TempFile() const {
    fs::path temp = _file;
    temp += ".tmp";
    return temp;
}

void KeyValueStore::SetLog(LogFn log) { _log = std::move(log); }

void KeyValueStore::WriteLog(const std::string& line) const {
    if (_log) {
        _log(line);
    } else {
        Log::Warning(line);
    }
}

StoreLoadReport KeyValueStore::Load() {
    _values.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(_file, ec);
    if (status.type() == fs::file_type::not_found) {
        return {StoreLoadStatus::Missing, {}, {}};
    }

    std::string problem;
    std::string text;
    if (ec) {
        problem = "cannot be examined: " + ec.message();
    } else if (const int error = ReadWholeFile(_file, text); error != 0) {
        problem = "cannot be read: " + SystemReason(error);
    } else {
        std::map<std::string, std::string> values;
        problem = ParseStore(text, values);
        if (problem.empty()) {
            _values = std::move(values);
            return {StoreLoadStatus::Loaded, {}, {}};
        }
    }

    const fs::path backup = DatedBackupPath(_file, "corrupt");
    fs::rename(_file, backup, ec);
    if (ec) {
        WriteLog("save store " + Quoted(_file) + " is unusable (" + problem + ") and could not be moved aside (" +
                 ec.message() + "); starting empty, the next save replaces it");
        return {StoreLoadStatus::Unreadable, {}, problem};
    }
    WriteLog("save store " + Quoted(_file) + " is unusable (" + problem + "); kept it as " + Quoted(backup) +
             " and started empty");
    return {StoreLoadStatus::Recovered, backup, problem};
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

void KeyValueStore::SetString(const std::string& key, std::string value) { _values[key] = std::move(value); }

bool KeyValueStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

void KeyValueStore::DeleteKey(const std::string& key) { _values.erase(key); }

// One thread that writes the newest queued text of a store. It touches nothing of the store but
// its own copy of the paths, so the store may be moved or busy meanwhile.
class KeyValueStore::Writer {
public:
    Writer(fs::path file, fs::path temp) : _file(std::move(file)), _temp(std::move(temp)), _thread([this] { Run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();  // Run finishes the queued write before it stops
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
    // Waits for the queue to empty; hands back the failures met since the last call.
    std::vector<StoreResult> Wait() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return !_pending && !_busy; });
        return std::exchange(_failures, {});
    }
    // The failures met since the last call, without waiting.
    std::vector<StoreResult> TakeFailures() {
        std::lock_guard lock(_mutex);
        return std::exchange(_failures, {});
    }

private:

    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _pending || _stop; });
            if (!_pending) {
                return;  // stopping with nothing left to write
            }
            std::string text = std::move(*_pending);
            _pending.reset();
            _busy = true;
            lock.unlock();
            StoreResult result = WriteFileAtomic(_file, _temp, text);
            lock.lock();
            _busy = false;
            if (!result) {
                _failures.push_back(std::move(result));
            }
            _idle.notify_all();
        }
    }

    const fs::path _file;
    const fs::path _temp;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::optional<std::string> _pending;
    bool _busy = false;
    bool _stop = false;
    std::vector<StoreResult> _failures;
    std::thread _thread;  // last: it starts once everything above is built
};

KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

KeyValueStore::~KeyValueStore() {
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

StoreResult KeyValueStore::Save() {
    (void)Flush();  // a queued older write must not land after this one
    std::string text;
    if (StoreResult serialized = Serialize(text); !serialized) {
        return serialized;
    }
    StoreResult result = WriteFileAtomic(_file, TempFile(), text);
    if (!result) {
        WriteLog(result.error);
    }
    return result;
}

void KeyValueStore::SaveSoon() {
#ifdef __EMSCRIPTEN__
    // A page has no threads to spare, and its files are in memory: the write costs no wait.
    (void)Save();
    return;
#endif
    if (_writer) {
        for (const StoreResult& failure : _writer->TakeFailures()) {
            WriteLog(failure.error);
        }
    }
    std::string text;
    if (!Serialize(text)) {
        return;
    }
    if (!_writer) {
        _writer = std::make_unique<Writer>(_file, TempFile());
    }
    _writer->Queue(std::move(text));
}

StoreResult KeyValueStore::Flush() {
    if (!_writer) {
        return {};
    }
    const std::vector<StoreResult> failures = _writer->Wait();
    for (const StoreResult& failure : failures) {
        WriteLog(failure.error);
    }
    return failures.empty() ? StoreResult{} : failures.back();
}

fs::path KeyValueStore::DefaultSaveFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "holegame";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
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
    fs::path candidate = folder / (stem + std::string(extension));
    std::error_code ec;
    for (int counter = 2; fs::symlink_status(candidate, ec).type() != fs::file_type::not_found; ++counter) {
        candidate = folder / (stem + "-" + std::to_string(counter) + std::string(extension));
    }
    return candidate;
}

StoreResult WriteNewFile(const fs::path& path, std::string_view text) {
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

}  // namespace eng
