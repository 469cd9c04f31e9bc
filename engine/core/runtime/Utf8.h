#pragma once
#include <cstddef>
#include <string_view>

namespace bb {

// The length of the well-formed UTF-8 sequence of two to four bytes at s[i],
// or 0 when the byte there does not start one (ASCII, a stray continuation,
// an overlong form, a surrogate, beyond U+10FFFF, or cut short by the end).
size_t Utf8SequenceLength(std::string_view s, size_t i);

}  // namespace bb
