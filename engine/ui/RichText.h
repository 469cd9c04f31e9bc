#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bb {

// One piece of a label's text: plain characters, or an inline sprite.
struct TextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;  // for Text: UTF-8, may hold line breaks
    int sprite = -1;   // for Sprite: the index in the label's sprite set
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits a label's text at its inline sprite tags, "<sprite=N>" (also written
// "<sprite index=N>"; the tag name in any letter case), N a decimal index.
// Anything else in angle brackets, and a tag that is not well formed, is
// kept as plain text, so a stray "<" never swallows what follows it.
std::vector<TextRun> ParseRichText(std::string_view text);

}  // namespace bb
