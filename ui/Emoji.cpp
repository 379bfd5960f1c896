/*
 * Replaces short codes between colons with emoji in a single left-to-right pass. The table is kept
 * as a list, which fixes the order handed out by Entries, and copied into a sorted map for lookup.
 * Translate reads the text, asks Find about each enclosed code, and writes to a new string.
 */
#include "ui/Emoji.h"

#include <map>

namespace {

// "smile", "sweat_smile" and "joy" as the common shortcode lists give them: U+1F604, U+1F605,
// U+1F602.
const std::vector<std::pair<std::string, std::string>> kEntries{
    {"grin", "\U0001F601"},          {"smile", "\U0001F604"},
    {"sweat_smile", "\U0001F605"},   {"joy", "\U0001F602"},
    {"wink", "\U0001F609"},          {"star_struck", "\U0001F929"},
    {"zany_face", "\U0001F92A"},     {"money_mouth_face", "\U0001F911"},
    {"smirk", "\U0001F60F"},         {"unamused", "\U0001F612"},
    {"drooling_face", "\U0001F924"}, {"exploding_head", "\U0001F92F"},
    {"partying_face", "\U0001F973"}, {"sunglasses", "\U0001F60E"},
    {"flushed", "\U0001F633"},       {"smiling_imp", "\U0001F608"},
    {"poop", "\U0001F4A9"},          {"ghost", "\U0001F47B"},
    {"see_no_evil", "\U0001F648"},   {"hear_no_evil", "\U0001F649"},
    {"speak_no_evil", "\U0001F64A"}, {"100", "\U0001F4AF"},
    {"fire", "\U0001F525"},          {"black_circle", "\u26AB"},
    {"moneybag", "\U0001F4B0"},      {"dollar", "\U0001F4B5"},
    {"pensive", "\U0001F614"},
};

// Filled from the table on the first call and kept from then on. The transparent comparison lets
// Find search with a string_view without building a string.
const std::map<std::string, std::string, std::less<>>& Dictionary() {
    static const std::map<std::string, std::string, std::less<>> dictionary(kEntries.begin(), kEntries.end());
    return dictionary;
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& Emoji::Entries() {
    return kEntries;
}

// The pointer leads into the static map, so callers may keep it but must not free it.
const std::string* Emoji::Find(std::string_view code) {
    const auto& d = Dictionary();
    auto found = d.find(code);
    return found == d.end() ? nullptr : &found->second;
}

std::string Emoji::Translate(const std::string& inp) {
    // ':' is ASCII and never part of a multi-byte UTF-8 sequence, so bytes serve as units.
    std::string result;
    result.reserve(inp.size());
    std::size_t i = 0;
    while (i < inp.size()) {
        if (inp[i] != ':') {
            result.push_back(inp[i]);
            ++i;
            continue;
        }
        // For "::" the closing colon follows directly, giving an empty code that the table lacks,
        // so both colons vanish.
        const std::size_t close = inp.find(':', i + 1);
        if (close == std::string::npos) {
            ++i; // no closing colon: drop this one, read on as text
            continue;
        }
        if (const std::string* emoji = Find(std::string_view(inp).substr(i + 1, close - i - 1))) {
            result += *emoji;
        }
        // Continues past the closing colon so it cannot also open the next code; ":fire::fire:"
        // therefore gives two emoji.
        i = close + 1;
    }
    return result;
}
