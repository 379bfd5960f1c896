/*
 * Reads a whole file as raw bytes, and tells whether a file name is built from a prefix, a
 * timestamp with an optional counter, and a suffix.
 */
#pragma once
// File helpers shared by the storage tests.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// True for PREFIX + "YYYYMMDD-HHMMSS" + optional "-N" + SUFFIX.
inline bool IsDatedName(const std::string& name, const std::string& prefix, const std::string& suffix) {
    // The length check must come first: it keeps the subtractions below from wrapping and the
    // prefix from overlapping the suffix. 15 is eight digits, a dash and six digits.
    if (name.size() < prefix.size() + 15 + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const auto digits = [&middle](std::size_t from, std::size_t count) {
        return middle.size() >= from + count &&
               std::all_of(middle.begin() + static_cast<std::ptrdiff_t>(from),
                           middle.begin() + static_cast<std::ptrdiff_t>(from + count),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(0, 8) || middle[8] != '-' || !digits(9, 6)) {
        return false;
    }
    // A trailing dash alone fails on the size check, because digits() accepts an empty range.
    return middle.size() == 15 || (middle[15] == '-' && digits(16, middle.size() - 16) && middle.size() > 16);
}

} // namespace testsupport
