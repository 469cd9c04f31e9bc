#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

// Where each value of a JSON text lies, byte by byte, so a tool can change one
// value and leave every other byte of an author's file as it was. Made by a
// scan of text that JsonReader already took (depth and syntax checked there).
struct JsonSpan {
    enum class Kind : unsigned char { Scalar, Array, Object };
    Kind kind = Kind::Scalar;
    size_t begin = 0, end = 0;       // the value's own bytes, [begin, end)
    size_t keyBegin = 0;             // a member's key, from its opening quote (members only)
    std::string key;                 // a member's key, unescaped (members only)
    std::vector<JsonSpan> children;  // array items, or object members in text order

    // The member of an object with this key (the last, as the readers take repeated keys), or null.
    const JsonSpan* Member(std::string_view name) const;

    // Scans text (a byte order mark is stepped over). Throws std::runtime_error
    // on text that is not JSON, which the reader would have refused first.
    static JsonSpan Scan(std::string_view text);
};

}  // namespace bb
