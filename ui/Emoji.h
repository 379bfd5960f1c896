#pragma once
// Short codes written between colons (":fire:") turned into emoji, for texts set in content
// such as notification texts. A code missing from the table vanishes with its colons.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Emoji {
public:
    Emoji() = delete;

    // The text with every ":code:" replaced; `inp` is left as it is. A colon that opens no
    // complete code is dropped and the text after it is read as ordinary text.
    [[nodiscard]] static std::string Translate(const std::string& inp);
    // The table, in the order it is filled.
    [[nodiscard]] static const std::vector<std::pair<std::string, std::string>>& Entries();
    // The emoji of a code (without colons); null when the table has no such code.
    [[nodiscard]] static const std::string* Find(std::string_view code);
};
