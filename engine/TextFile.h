#pragma once
// Reading outside text (the save store, a remote configuration, content files) without letting
// the file decide how long the game waits or how much memory it takes: only regular files are
// read, up to a size limit, and JSON is refused past a nesting limit before it is parsed, so no
// file can hang the start, exhaust memory or overflow the stack.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// Deepest nesting of arrays and objects any JSON the game reads may have. The shipped content
// nests 19 deep; the save store and remote values are flat.
inline constexpr std::size_t kMaxJsonDepth = 100;

// Largest files read, in bytes. The save store holds a record of a few hundred bytes; the
// largest shipped content file is about 200 KB.
inline constexpr std::size_t kMaxStoreBytes = std::size_t{1} << 20;        // 1 MiB
inline constexpr std::size_t kMaxRemoteConfigBytes = std::size_t{1} << 20; // 1 MiB
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{16} << 20; // 16 MiB

// Reads `path` into `out` when it is a regular file (a symbolic link to one is followed) of at
// most `maxBytes`. Returns an empty string on success, else why not: "no such file", "it is a
// folder", "it is not a regular file (a FIFO)", "it is larger than the limit of 1048576 bytes",
// or the system's reason. Never blocks on a FIFO or a device.
[[nodiscard]] std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                          std::string& out);

// Empty when `text` nests arrays and objects at most `maxDepth` deep, else a sentence with the
// byte offset where the limit was passed. Brackets inside strings do not count.
[[nodiscard]] std::string JsonNestingProblem(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// Parses outside JSON text. Returns an empty string and sets `out` on success, else the problem:
// nesting past the limit, a syntax error, a number too large for a double, invalid UTF-8: every
// error of the parser, never an exception.
[[nodiscard]] std::string ParseOutsideJson(std::string_view text, nlohmann::json& out,
                                           std::size_t maxDepth = kMaxJsonDepth);

} // namespace eng
