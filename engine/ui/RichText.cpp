/*
 * Scans left to right for bracketed tags and builds a list of text and sprite runs. Plain pieces
 * go through AppendText, which drops empty ones and joins neighbours, so two text runs never stand
 * side by side.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace bb {

namespace {
// The prefix must be lower case, as only the characters of s are folded.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The sprite index of a tag body (what lies between "<" and ">"), or -1.
int SpriteIndexOf(std::string_view body) {
    std::string_view rest;
    if (StartsWithNoCase(body, "sprite="))
        rest = body.substr(7);
    else if (StartsWithNoCase(body, "sprite index="))
        rest = body.substr(13);
    else
        return -1;
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    // At most six characters keeps n at 999999 or less, so the int cannot overflow. Signs and
    // spaces fail the digit test below.
    if (rest.empty() || rest.size() > 6) return -1;
    int n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

void AppendText(std::vector<TextRun>& runs, std::string_view s) {
    if (s.empty()) return;
    if (!runs.empty() && runs.back().kind == TextRun::Kind::Text)
        runs.back().text += s;
    else
        runs.push_back({TextRun::Kind::Text, std::string(s), -1});
}
}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('<', i);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        // A "<" inside the candidate tag restarts the search there.
        const size_t inner = text.find('<', open + 1);
        // When there is no inner "<", npos exceeds close and the tag is parsed. For
        // "a<b<sprite=2>", inner is 3 and close is 12: "a<b" is kept as text and the next pass
        // finds sprite 2.
        if (inner < close) {
            AppendText(runs, text.substr(i, inner - i));
            i = inner;
            continue;
        }
        const int sprite = SpriteIndexOf(text.substr(open + 1, close - open - 1));
        if (sprite < 0) {
            AppendText(runs, text.substr(i, close + 1 - i));
        } else {
            AppendText(runs, text.substr(i, open - i));
            runs.push_back({TextRun::Kind::Sprite, {}, sprite});
        }
        i = close + 1;
    }
    // Takes whatever follows the last complete tag, including an unclosed "<". If the text ended
    // with a tag, this is empty and adds no run.
    AppendText(runs, text.substr(i));
    return runs;
}

}  // namespace bb
