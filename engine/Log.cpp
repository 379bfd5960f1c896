/*
 * Sends each message to one output, a replacement sink or else stderr, and then to the registered
 * listeners. The sink, the listeners and the quiet flag live in one state that all methods share
 * without a lock, so callers must not use it from several threads at once.
 */
#include "engine/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace eng {

namespace {
struct LogState {
    std::function<void(LogLevel, const std::string&)> sink;
    std::vector<std::pair<const void*, std::function<void(LogLevel, const std::string&)>>> listeners;
    bool quiet = false;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    default:
        return "";
    }
}
} // namespace

void Log::Write(LogLevel level, const std::string& message) {
    auto& s = State();
    // Quiet mutes only the stderr branch; an installed sink still gets its lines.
    if (s.sink) {
        s.sink(level, message);
    } else if (!s.quiet) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), message.c_str());
    }
    // One removed during the loop still gets this message; one added gets the next.
    auto listeners = s.listeners; // a listener may remove itself
    for (auto& [token, fn] : listeners) {
        fn(level, message);
    }
}

void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) {
    State().sink = std::move(sink);
}

void Log::AddListener(const void* token, std::function<void(LogLevel, const std::string&)> listener) {
    State().listeners.emplace_back(token, std::move(listener));
}

void Log::RemoveListener(const void* token) {
    auto& l = State().listeners;
    for (auto it = l.begin(); it != l.end();) {
        it = it->first == token ? l.erase(it) : it + 1;
    }
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

} // namespace eng
