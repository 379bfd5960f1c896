/*
 * Holds an exclusive flock on a file in the save folder for as long as the descriptor in _fd stays
 * open. Acquire first drops a lock this object already holds, then tries for the new one without
 * waiting. Unless it returns Locked, _fd stays -1 and _problem holds the reason.
 */
#include "engine/SaveFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

SaveFolderLock::~SaveFolderLock() {
    Release();
}

void SaveFolderLock::Release() {
    if (_fd >= 0) {
        ::close(_fd); // closing the descriptor lets go of the flock
        _fd = -1;
    }
}

SaveFolderLock::Outcome SaveFolderLock::Acquire(const fs::path& folder) {
    Release();
    _problem.clear();
    const std::string shown = "'" + folder.string() + "'";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        _problem = "cannot create the save folder " + shown + ": " + ec.message();
        return Outcome::Failed;
    }
    const fs::path file = folder / FileName;
    // O_CLOEXEC keeps the descriptor, and the lock with it, out of programs started by exec;
    // O_NOFOLLOW makes a symbolic link under this name fail.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        _problem =
            "cannot open the lock file '" + file.string() + "': " + std::generic_category().message(errno);
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since the later close may change errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            // The holder wrote its process id into the file; it only makes the message clearer.
            char buffer[32] = {};
            const ssize_t count = ::pread(fd, buffer, sizeof buffer - 1, 0);
            std::string holder;
            // Stops at the newline: "4321\n" gives 4321. A failed or empty read leaves the number
            // out.
            for (ssize_t i = 0; i < count && buffer[i] >= '0' && buffer[i] <= '9'; ++i) {
                holder += buffer[i];
            }
            ::close(fd);
            _problem = "the save folder " + shown + " is in use by another running game" +
                       (holder.empty() ? std::string() : " (process " + holder + ")") +
                       "; close that game first or give this one another --save-dir";
            return Outcome::InUse;
        }
        ::close(fd);
        _problem = "cannot lock '" + file.string() + "': " + std::generic_category().message(error);
        return Outcome::Failed;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied only once the lock is held, so a losing process cannot erase the holder's id.
    if (::ftruncate(fd, 0) == 0) {
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    }
    _fd = fd;
    return Outcome::Locked;
}

} // namespace eng
