/*
 * Loads text from disk and turns it into JSON. Reading and parsing are separate calls with no
 * shared state: one fills a string from an open descriptor, the other counts the brackets in such
 * text before the parser sees it. Both return an empty string for success and a reason otherwise,
 * so the caller tests that string and not the output.
 */
#include "engine/TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace eng {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is not a regular file (a FIFO)";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is not a regular file (a device)";
    }
    if (S_ISSOCK(mode)) {
        return "it is not a regular file (a socket)";
    }
    return "it is not a regular file";
}

// Takes the error as an argument, so the caller reads errno before another call can change it.
// ENOENT also covers a missing folder on the way to the file.
std::string Reason(int error) {
    if (error == ENOENT) {
        return "no such file";
    }
    return std::generic_category().message(error);
}

} // namespace

std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    // O_NONBLOCK keeps the open of a FIFO with no writer from waiting; the type is checked on
    // the open descriptor, so the file cannot be swapped between the check and the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return Reason(errno);
    }
    // Closes the descriptor on every return below. The returned string is built before this
    // destructor runs, so close cannot disturb the errno given to Reason.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return Reason(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return KindOf(info.st_mode);
    }
    const auto limitText = [maxBytes] {
        return "it is larger than the limit of " + std::to_string(maxBytes) + " bytes";
    };
    // A file of exactly maxBytes passes: with 1048576, a size of 1048577 is the first refused,
    // before any memory is reserved.
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return limitText();
    }
    out.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            out.clear();
            return Reason(error);
        }
        // The end of the file decides the length, not st_size: an empty file, or one that shrank
        // meanwhile, still succeeds.
        if (count == 0) {
            return {};
        }
        // A file that grows while it is read still stops at the limit.
        if (out.size() + static_cast<std::size_t>(count) > maxBytes) {
            out.clear();
            return limitText();
        }
        out.append(buffer, static_cast<std::size_t>(count));
    }
}

std::string JsonNestingProblem(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i; // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // With maxDepth 1, "[[1]]" is refused at its second bracket: depth becomes 2 at i = 1,
            // reported as byte 2.
            if (++depth > maxDepth) {
                return "nested deeper than the limit of " + std::to_string(maxDepth) +
                       " arrays and objects (at byte " + std::to_string(i + 1) + ")";
            }
            break;
        case ']':
        case '}':
            // A stray closing bracket is left for the parser to report; the test keeps the
            // unsigned depth from wrapping.
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return {};
}

std::string ParseOutsideJson(std::string_view text, nlohmann::json& out, std::size_t maxDepth) {
    if (std::string nesting = JsonNestingProblem(text, maxDepth); !nesting.empty()) {
        return nesting;
    }
    try {
        // Assigned only once parse has returned, so a failure leaves `out` with its former value.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        return std::string("not valid JSON: ") + error.what();
    }
    return {};
}

} // namespace eng
