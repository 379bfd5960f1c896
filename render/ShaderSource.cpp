/*
 * Supplies the text put in front of shader files and turns driver logs into messages that point at
 * the file's own lines. TranslateCompileLog goes through the log line by line and lets Locate try
 * the known formats, which it reads from left to right with small helpers that advance a shared
 * position. The prelude's line count is then taken off, because the driver counted lines in the
 * combined text.
 */
#include "render/ShaderSource.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>

namespace eng::render {

namespace {

// The line is still the driver's count here, prelude included.
struct Located {
    int line;
    std::string message;
};

// Reads digits at `pos`, moving past them.
std::optional<int> Digits(const std::string& s, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        ++pos;
    }
    // At most seven digits are accepted, so the value stays within 9999999 and std::stoi cannot
    // overflow an int.
    if (pos == start || pos - start > 7) {
        return std::nullopt;
    }
    return std::stoi(s.substr(start, pos - start));
}

bool Expect(const std::string& s, std::size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

std::string Rest(const std::string& s, std::size_t pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == ':')) {
        ++pos;
    }
    return s.substr(pos);
}

// Mesa "0:12(5): msg", NVIDIA "0(12) : msg", AMD/Intel "ERROR: 0:12: msg".
std::optional<Located> Locate(const std::string& line) {
    std::size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string::npos) {
        return std::nullopt;
    }
    std::string level;
    for (const char* prefix : {"ERROR:", "WARNING:"}) {
        if (line.compare(pos, std::string(prefix).size(), prefix) == 0) {
            level = prefix;
            level.pop_back();
            std::transform(level.begin(), level.end(), level.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // If nothing follows the prefix, the position becomes npos, which the next check
            // catches before Digits uses it.
            pos = line.find_first_not_of(' ', pos + std::string(prefix).size());
            break;
        }
    }
    // The first number is the index of the source string; it is read only to get past it.
    if (pos == std::string::npos || !Digits(line, pos)) {
        return std::nullopt;
    }
    std::optional<int> number;
    if (Expect(line, pos, ':')) {
        number = Digits(line, pos);
        if (number && Expect(line, pos, '(')) {
            // The column is skipped and does not reach the message.
            Digits(line, pos);
            if (!Expect(line, pos, ')')) {
                return std::nullopt;
            }
        }
    } else if (Expect(line, pos, '(')) {
        number = Digits(line, pos);
        if (!Expect(line, pos, ')')) {
            return std::nullopt;
        }
    }
    if (!number) {
        return std::nullopt;
    }
    const std::string message = Rest(line, pos);
    return Located{*number, level.empty() ? message : level + ": " + message};
}

} // namespace

std::filesystem::path ShaderFolder() {
    return std::filesystem::path(HOLE_SHADER_DIR);
}

std::string ShaderPrelude(GlslDialect dialect) {
    switch (dialect) {
    case GlslDialect::Desktop330:
        return "#version 330 core\n";
    case GlslDialect::Es300:
        return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
    }
    return {};
}

int PreludeLineCount(GlslDialect dialect) {
    // Counting the newlines of the real text keeps the number right when a prelude line is added.
    const std::string p = ShaderPrelude(dialect);
    return static_cast<int>(std::count(p.begin(), p.end(), '\n'));
}

std::string TranslateCompileLog(const std::string& log, const std::string& file, int preludeLines) {
    std::istringstream in(log);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        if (const auto at = Locate(line)) {
            out << file << ':' << std::max(1, at->line - preludeLines) << ": " << at->message << '\n';
        } else {
            out << file << ": " << line << '\n';
        }
    }
    return out.str();
}

} // namespace eng::render
