#pragma once
// The save folder belongs to one running game at a time. Two games writing one folder would
// each replace the other's record with its own, so the first takes an advisory lock on
// "<folder>/save.lock" for the life of the process and every later one is told that the folder
// is in use. The lock is the kernel's (flock): a game that dies, however it dies, lets go of it.
#include <filesystem>
#include <string>

namespace eng {

class SaveFolderLock {
public:
    enum class Outcome {
        Locked, // this process holds the folder
        InUse,  // another process holds it; `problem` names it
        Failed, // the folder or the lock file could not be made; `problem` says why
    };

    SaveFolderLock() = default;
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // Creates the folder when missing and takes its lock without waiting.
    Outcome Acquire(const std::filesystem::path& folder);
    // Gives the lock back (the destructor does too).
    void Release();

    [[nodiscard]] bool Held() const { return _fd >= 0; }
    // Why the last Acquire did not lock: a sentence naming the folder.
    [[nodiscard]] const std::string& Problem() const { return _problem; }

    static constexpr const char* FileName = "save.lock";

private:
    int _fd = -1;
    std::string _problem;
};

} // namespace eng
