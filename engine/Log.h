#pragma once
// The engine's log: lines go to stderr by default; the app may add a listener (for example to
// mirror them into the --events stream). Never writes to stdout.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(const std::string& message) { Write(LogLevel::Info, message); }
    static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
    static void Error(const std::string& message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, const std::string& message);
    // Replaces the stderr sink (nullptr restores it). Used by tests to capture lines.
    static void SetSink(std::function<void(LogLevel, const std::string&)> sink);
    // Extra observers, called after the sink.
    static void AddListener(const void* token, std::function<void(LogLevel, const std::string&)> listener);
    static void RemoveListener(const void* token);
    static void SetQuiet(bool quiet); // suppresses the stderr sink (listeners still run)
};

} // namespace eng
