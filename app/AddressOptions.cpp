/*
 * Turns a page's query string into the argument list a command line would give, so both share
 * ParseOptions and its value checks. AddressToArguments cuts the query at '&', unescapes each key
 * and value, and appends flags for the keys in the two tables; the first fault stops it with a
 * message. ParseAddressOptions prints such a message and returns 2, or hands the list on as an
 * argv.
 */
#include "app/AddressOptions.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace {

// What a page can ask for. Window, save folder, content and files have no meaning in a page.
constexpr std::array<std::string_view, 5> kSwitches = {"autoplay", "dev", "events", "stats", "no-analytics"};
constexpr std::array<std::string_view, 4> kValues = {"seed", "ads", "seconds", "frames"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Undoes the address's escapes: "%41" is "A", "+" is a space.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // Both digits must lie inside the text: in "%41" i is 0 and 2 < 3 holds, while "%4"
            // fails and counts as broken. The 'A' comes from 4 * 16 + 1 = 65.
            const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string KnownKeys() {
    std::string list;
    for (std::string_view key : kSwitches) {
        list += (list.empty() ? "" : ", ") + std::string(key);
    }
    for (std::string_view key : kValues) {
        list += ", " + std::string(key);
    }
    return list;
}

} // namespace

std::optional<std::string> AddressToArguments(std::string_view query, std::vector<std::string>& arguments) {
    arguments = {"holegame"};
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        // find gives npos for the last pair; substr(0, npos) then takes all that is left and the
        // query becomes empty, which ends the loop.
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) {
            continue; // "a=1&&b=2"
        }
        const std::size_t eq = pair.find('=');
        // Unescaping waits until after the cuts, so an escaped "%26" or "%3D" stays part of a key
        // or value.
        const auto key = Unescape(pair.substr(0, eq));
        const auto value = Unescape(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!key || !value) {
            return "address option '" + std::string(pair) + "': broken %-escape";
        }
        if (std::find(kSwitches.begin(), kSwitches.end(), *key) != kSwitches.end()) {
            // A bare "dev" is on, but "dev=" has an equals sign with nothing after it and is
            // refused. An off switch adds no flag.
            if (*value == "1" || *value == "true" || (eq == std::string_view::npos && value->empty())) {
                arguments.push_back("--" + *key);
            } else if (*value != "0" && *value != "false") {
                return "address option '" + *key + "': expected 1 or 0, found '" + *value + "'";
            }
        } else if (std::find(kValues.begin(), kValues.end(), *key) != kValues.end()) {
            arguments.push_back("--" + *key);
            arguments.push_back(*value);
        } else {
            return "unknown address option '" + *key + "' (known: " + KnownKeys() + ")";
        }
    }
    return std::nullopt;
}

std::optional<int> ParseAddressOptions(std::string_view query, Options& out) {
    std::vector<std::string> arguments;
    if (const auto fault = AddressToArguments(query, arguments)) {
        std::cerr << "holegame: " << *fault << "\n";
        return 2;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // These point into `arguments`, which must not change while argv is in use.
        argv.push_back(argument.data());
    }
    // Ends the list as main's argv does; the count passed on leaves it out.
    argv.push_back(nullptr);
    return ParseOptions(static_cast<int>(arguments.size()), argv.data(), out);
}
