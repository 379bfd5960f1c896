/*
 * Appends each analytics report as one JSON line to a file per service under the save folder.
 * Record builds the line and hands it to Append, which opens, checks, rotates if needed, writes
 * and closes the file on each call, and returns an empty string on success or the problem as text.
 * SaveFolder must be set first; Reset empties it.
 */
#include "platform/Analytics.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RunState.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const char* TypeOf(const nlohmann::json& value) {
    if (value.is_string()) {
        return "string";
    }
    // True for signed and unsigned integers alike; booleans are no numbers here and end up as
    // "other".
    if (value.is_number_integer()) {
        return "int";
    }
    if (value.is_number_float()) {
        return "double";
    }
    return "other";
}

} // namespace

std::filesystem::path Analytics::FileOf(std::string_view service) {
    return SaveFolder / "analytics" / (std::string(service) + ".jsonl");
}

void Analytics::Record(std::string_view service, std::string_view call, std::string_view event,
                       const std::optional<AnalyticsParams>& params, int32_t level) {
    if (!Enabled || SaveFolder.empty()) {
        return;
    }
    nlohmann::json line = {{"call", call}, {"event", event}, {"level", level}};
    if (params) {
        // An explicit array, so an empty parameter list is written as [] and stays distinct from
        // the null for no parameters at all.
        nlohmann::json list = nlohmann::json::array();
        for (const AnalyticsParam& p : *params) {
            list.push_back({{"key", p.key}, {"type", TypeOf(p.value)}, {"value", p.value}});
        }
        line["params"] = std::move(list);
    } else {
        line["params"] = nullptr;
    }
    const eng::Engine* engine = eng::Engine::Current();
    line["time"] = engine ? engine->time() : 0.0;

    const std::filesystem::path file = FileOf(service);
    std::error_code ec;
    // The error code is not looked at: if the folder is missing, the open in Append fails and
    // reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (const std::string problem = Append(file, line.dump() + '\n'); !problem.empty()) {
        // Only the first failure since Reset is logged, though later reports are still tried.
        if (_failedWrites++ == 0) {
            eng::Log::Warning(
                "analytics: cannot write \"" + file.string() + "\" (" + problem +
                "); reports of this run are dropped (check the save folder's permissions and free space)");
        }
    }
}

std::string Analytics::Append(const std::filesystem::path& file, const std::string& text) {
    // Non-blocking and checked for a regular file: a FIFO left in the folder must not stall a frame.
    auto open = [&file] {
        // O_NONBLOCK makes opening a FIFO without a reader fail at once; one with a reader is
        // turned away by the fstat check.
        return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    };
    int fd = open();
    if (fd < 0) {
        return std::generic_category().message(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return "not a regular file";
    }
    // A report file never grows past the cap: the full one becomes "<file>.1" (replacing the
    // one before) and a new one starts, so a long career costs at most twice the cap per service.
    if (static_cast<uint64_t>(info.st_size) + text.size() > MaxFileBytes && info.st_size > 0) {
        ::close(fd);
        std::filesystem::path older = file;
        older += ".1";
        if (::rename(file.c_str(), older.c_str()) != 0) {
            return "cannot rotate: " + std::generic_category().message(errno);
        }
        // The rename has freed the name, so O_CREAT starts a fresh, empty file.
        fd = open();
        if (fd < 0) {
            return std::generic_category().message(errno);
        }
    }
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t count = ::write(fd, rest.data(), rest.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // close may overwrite errno, so it is kept first.
            const int error = errno;
            ::close(fd);
            return std::generic_category().message(error);
        }
        // write may take only part: of 100 bytes with 60 written, the last 40 go round again.
        rest.remove_prefix(static_cast<std::size_t>(count));
    }
    if (::close(fd) != 0) {
        return std::generic_category().message(errno);
    }
    return {};
}

void Analytics::Reset() {
    SaveFolder.clear();
    Enabled = true;
    _failedWrites = 0;
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&Analytics::Reset);
