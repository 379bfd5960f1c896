/*
 * Starts child programs with fork and execv, sends their stdout and stderr to temporary files, and
 * turns the wait status into a ProcessResult. RunProcess does all of it in one blocking call,
 * while BackgroundProcess keeps the pid and the files so a test can poll, signal and wait in
 * separate steps. Because output goes to files and not pipes, a child that prints a lot cannot
 * stall on a full pipe while the parent waits. A child can be reaped once, so _done records that
 * _status already holds its result.
 */
#include "tests/support/Process.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Returns the pid without waiting. args must hold at least the program, given as a path, since
// execv does not search PATH.
int Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        dup2(o, 1);
        dup2(e, 2);
        dup2(in, 0);
        std::vector<char*> argv;
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit skips the exit handlers and stream buffers copied from
        // the parent, and the caller sees exit code 127.
        _exit(127);
    }
    return pid;
}

fs::path UniqueTemp(const std::string& stem) {
    static std::mt19937_64 rng{std::random_device{}()};
    return fs::temp_directory_path() / (stem + "-" + std::to_string(getpid()) + "-" + std::to_string(rng()));
}

ProcessResult Collect(int status, const fs::path& out, const fs::path& err) {
    ProcessResult r;
    if (WIFEXITED(status)) {
        r.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.signal = WTERMSIG(status);
    }
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

// Polls every 5 ms. Past the deadline the child is killed and reaped, so a timeout normally shows
// up as signal SIGKILL with exitCode -1.
int WaitPid(int pid, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return status;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

ProcessResult RunProcess(const std::vector<std::string>& args, std::chrono::seconds timeout) {
    const fs::path out = UniqueTemp("out"), err = UniqueTemp("err");
    const int pid = Spawn(args, out, err);
    const int status = WaitPid(pid, timeout);
    ProcessResult r = Collect(status, out, err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& args)
    : _outFile(UniqueTemp("bgout")), _errFile(UniqueTemp("bgerr")) {
    _pid = Spawn(args, _outFile, _errFile);
}

BackgroundProcess::~BackgroundProcess() {
    if (!_done && _pid > 0) {
        kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    // The error_code overloads keep a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove(_outFile, ec);
    fs::remove(_errFile, ec);
}

bool BackgroundProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Stdout().find(text) != std::string::npos) {
            return true;
        }
        // This call reaps the child, so the status must be kept for Wait. The output is read once
        // more because the text may have arrived between the last read and the exit.
        if (waitpid(_pid, &_status, WNOHANG) == _pid) {
            _done = true;
            return Stdout().find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void BackgroundProcess::Signal(int sig) {
    // After reaping, the system may give the pid to another process, so no signal is sent.
    if (!_done) {
        kill(_pid, sig);
    }
}

ProcessResult BackgroundProcess::Wait(std::chrono::seconds timeout) {
    if (!_done) {
        _status = WaitPid(_pid, timeout);
        _done = true;
    }
    return Collect(_status, _outFile, _errFile);
}

std::string BackgroundProcess::Stdout() const {
    return ReadFile(_outFile);
}

TempDir::TempDir() : _path(UniqueTemp("holegame-test")) {
    fs::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
}

} // namespace testsupport
