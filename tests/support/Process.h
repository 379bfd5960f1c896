#pragma once
// Runs the real holegame executable for integration tests: argument vector in, exit code and
// captured stdout/stderr out. Also a background form that can be signalled.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1; // -1 when killed by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& args,
                         std::chrono::seconds timeout = std::chrono::seconds(120));

// A process running in the background; stdout/stderr go to files read on demand.
class BackgroundProcess {
public:
    explicit BackgroundProcess(const std::vector<std::string>& args);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;
    // Waits until stdout contains `text` (true) or the timeout passes or the process ends.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout);
    void Signal(int sig);
    ProcessResult Wait(std::chrono::seconds timeout = std::chrono::seconds(60));
    [[nodiscard]] std::string Stdout() const;

private:
    int _pid = -1;
    std::filesystem::path _outFile, _errFile;
    bool _done = false;
    int _status = 0;
};

// A fresh empty folder under the system temp folder, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);

} // namespace testsupport
