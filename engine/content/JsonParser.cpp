/*
 * Parses JSON text in one forward pass by recursive descent, building the result in place.
 * Document reads one value; Value picks a reader by the first character, and Object and Array call
 * Value again for what they hold. All of them share one cursor, p_, which each successful reader
 * leaves just past what it read. A false result travels straight up and ends the parse with no
 * message or position, and out may then hold a partly built value.
 */
#include "engine/content/JsonParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/runtime/Utf8.h"

namespace bb {

using json = nlohmann::json;

namespace {

// Holds pointers into the caller's text, not a copy, so the text must outlive the reader. Every
// read of *p_ needs a check against end_ first, as the text need not end in a null.
class Reader {
public:
    Reader(std::string_view text, int maxDepth) : p_(text.data()), end_(text.data() + text.size()), left_(maxDepth) {}

    bool Document(json& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        // Anything but white space after the value fails the parse, so "1 2" is refused.
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    bool Word(std::string_view w) {
        if (size_t(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    // Expects white space to be skipped already. The literals set out before Word has checked
    // their spelling, so out means something only when this returns true.
    bool Value(json& out) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out);
            case '[':
                return Array(out);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                out = true;
                return Word("true");
            case 'f':
                out = false;
                return Word("false");
            case 'n':
                out = nullptr;
                return Word("null");
            default:
                // Number also turns away stray characters, since it needs a digit, or a minus and
                // a digit, to begin.
                return Number(out);
        }
    }

    bool Object(json& out) {
        // Checked before any recursion, which bounds the stack. With a maxDepth of 1, "[1]" takes
        // left_ to 0 and passes, while "[[1]]" takes it to -1 and fails; with 0 only plain values
        // pass.
        if (--left_ < 0) return false;
        ++p_;
        out = json::object();
        json::object_t& members = out.get_ref<json::object_t&>();
        SkipSpace();
        if (!Take('}')) {
            for (;;) {
                std::string key;
                // String steps over the opening quote without looking at it, so the quote is
                // checked here. This also refuses a trailing comma, as in {"a":1,}.
                if (p_ == end_ || *p_ != '"' || !String(key)) return false;
                SkipSpace();
                if (!Take(':')) return false;
                SkipSpace();
                // A repeated key takes the later value, as the general parser does.
                if (!Value(members[std::move(key)])) return false;
                SkipSpace();
                if (Take(',')) {
                    SkipSpace();
                    continue;
                }
                if (!Take('}')) return false;
                break;
            }
        }
        // Gives the level back, so that siblings do not add up as nesting. Failing paths skip this
        // because the whole parse is over.
        ++left_;
        return true;
    }

    bool Array(json& out) {
        if (--left_ < 0) return false;
        ++p_;
        out = json::array();
        json::array_t& items = out.get_ref<json::array_t&>();
        SkipSpace();
        if (!Take(']')) {
            for (;;) {
                // The new element is filled in place. Its reference stays good because the nested
                // call writes inside that element and never grows this array.
                if (!Value(items.emplace_back())) return false;
                SkipSpace();
                if (Take(',')) {
                    SkipSpace();
                    continue;
                }
                if (!Take(']')) return false;
                break;
            }
        }
        ++left_;
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Hex4(uint32_t& v) {
        if (end_ - p_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) return false;
            v = v << 4 | uint32_t(h);
        }
        // The cursor moves only once all four digits have proved valid.
        p_ += 4;
        return true;
    }

    // Writes a code point as one to four UTF-8 bytes: 0xE9 becomes 0xC3 0xA9. It checks no range
    // itself; Escape passes on no lone surrogate and nothing above 0x10FFFF.
    static void Append(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xC0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += char(0xE0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xF0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3F));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        }
    }

    // Starts after the backslash, which String has consumed.
    bool Escape(std::string& s) {
        if (p_ == end_) return false;
        const char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                s += c;
                return true;
            case 'b':
                s += '\b';
                return true;
            case 'f':
                s += '\f';
                return true;
            case 'n':
                s += '\n';
                return true;
            case 'r':
                s += '\r';
                return true;
            case 't':
                s += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        uint32_t cp = 0;
        if (!Hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half of the pair carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
            // = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        Append(s, cp);
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes (no overlong forms, no surrogates).
    bool Utf8(std::string& s) {
        const size_t n = Utf8SequenceLength(std::string_view(p_, size_t(end_ - p_)), 0);
        if (n == 0) return false;
        s.append(p_, n);
        p_ += n;
        return true;
    }

    // Copies plain ASCII in whole runs, then deals with the one character that ended the run: the
    // closing quote, an escape, or a longer UTF-8 sequence. Raw control characters below 0x20
    // fail, as does text that ends before the quote.
    bool String(std::string& s) {
        ++p_;  // the opening quote
        for (;;) {
            const char* run = p_;
            while (p_ != end_ && uint8_t(*p_) >= 0x20 && uint8_t(*p_) < 0x80 && *p_ != '"' && *p_ != '\\') ++p_;
            s.append(run, size_t(p_ - run));
            if (p_ == end_) return false;
            const uint8_t c = uint8_t(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                ++p_;
                if (!Escape(s)) return false;
            } else if (c < 0x20 || !Utf8(s)) {
                return false;
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Walks the number by JSON's grammar first and converts afterwards, so that from_chars sees
    // exactly the checked characters and must use them all.
    bool Number(json& out) {
        const char* start = p_;
        const bool negative = Take('-');
        if (p_ == end_ || !Digit(*p_)) return false;
        // A leading zero ends the whole part: "01" reads as 0 and leaves the 1, which the caller
        // then refuses.
        if (*p_ == '0')
            ++p_;
        else
            while (p_ != end_ && Digit(*p_)) ++p_;
        // The spelling decides the kind, not the value: "1.0" and "1e2" become doubles.
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        // Integers keep their kind: unsigned unless negative; one too large for 64 bits becomes a double.
        if (integer) {
            if (negative) {
                int64_t v = 0;
                const auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            } else {
                uint64_t v = 0;
                const auto r = std::from_chars(start, p_, v);
                // 18446744073709551615 still fits here; one more is out of range and falls through
                // to the double below.
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            }
        }
        double d = 0.0;
        const auto r = std::from_chars(start, p_, d);
        // Out of range either way (an overflow is an error, an underflow is not): the general parser decides.
        if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    const char* p_;
    const char* end_;
    int left_;  // how many more arrays and objects may open inside each other
};

}  // namespace

// Each call has its own Reader, so no state passes from one parse to the next.
bool JsonParser::Parse(std::string_view text, int maxDepth, json& out) { return Reader(text, maxDepth).Document(out); }

}  // namespace bb
