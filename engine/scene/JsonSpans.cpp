/*
 * Finds the byte range of each value in a JSON text and builds a tree of them, without converting
 * the values. Scanner moves a single offset forward through the text; Value calls itself for
 * nested containers, and each step leaves the offset just past what it consumed. Malformed
 * structure throws with the byte position. Member then looks up a child of a finished span by its
 * decoded key.
 */
#include "engine/scene/JsonSpans.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bb {

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view text) : t_(text) {
        // A UTF-8 byte order mark is stepped over but still counted, so with one present the first
        // value begins at byte 3 or later.
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
    }

    JsonSpan Document() {
        Space();
        JsonSpan root = Value(0);
        Space();
        if (i_ != t_.size()) Fail("text after the value");
        return root;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw std::runtime_error(std::string("JSON scan: ") + what + " at byte " + std::to_string(i_));
    }
    void Space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
    }
    // Steps over a string, returning its raw text between the quotes.
    std::string_view String() {
        if (i_ >= t_.size() || t_[i_] != '"') Fail("expected a string");
        // An escape is stepped over as two bytes, so \" does not end the string. A backslash as
        // the last byte moves the offset past the end, which is why the check below uses >=.
        const size_t start = ++i_;
        while (i_ < t_.size() && t_[i_] != '"') i_ += t_[i_] == '\\' ? 2 : 1;
        if (i_ >= t_.size()) Fail("unterminated string");
        return t_.substr(start, i_++ - start);
    }
    static std::string Unescape(std::string_view raw) {
        if (raw.find('\\') == std::string_view::npos) return std::string(raw);
        std::string quoted = "\"";
        quoted.append(raw);
        quoted += '"';
        return nlohmann::json::parse(quoted).get<std::string>();
    }
    JsonSpan Value(int depth) {
        // The reader refused deeper text; this bound only keeps the stack safe on its own.
        if (depth > 256) Fail("nesting too deep");
        JsonSpan s;
        s.begin = i_;
        if (i_ >= t_.size()) Fail("expected a value");
        const char c = t_[i_];
        if (c == '{' || c == '[') {
            const bool object = c == '{';
            const char close = object ? '}' : ']';
            s.kind = object ? JsonSpan::Kind::Object : JsonSpan::Kind::Array;
            ++i_;
            Space();
            // Only here may a container close without a value. After a comma the loop needs
            // another item, so [1,] fails with "expected a value".
            if (i_ < t_.size() && t_[i_] == close) {
                ++i_;
            } else {
                for (;;) {
                    Space();
                    size_t keyBegin = i_;
                    std::string key;
                    if (object) {
                        key = Unescape(String());
                        Space();
                        if (i_ >= t_.size() || t_[i_] != ':') Fail("expected ':'");
                        ++i_;
                        Space();
                    }
                    JsonSpan child = Value(depth + 1);
                    // keyBegin is the key's opening quote, while begin and end cover the value
                    // alone. In {"a": 12} the child has keyBegin 1, begin 6 and end 8.
                    if (object) child.keyBegin = keyBegin, child.key = std::move(key);
                    s.children.push_back(std::move(child));
                    Space();
                    if (i_ < t_.size() && t_[i_] == ',') {
                        ++i_;
                        continue;
                    }
                    if (i_ < t_.size() && t_[i_] == close) {
                        ++i_;
                        break;
                    }
                    Fail("expected ',' or the end of a list");
                }
            }
        } else if (c == '"') {
            String();
        } else {
            // A number or literal is taken as the run of bytes up to a separator; its spelling is
            // not checked here.
            while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '}' && t_[i_] != ']' && t_[i_] != ' ' &&
                   t_[i_] != '\t' && t_[i_] != '\n' && t_[i_] != '\r')
                ++i_;
            if (i_ == s.begin) Fail("expected a value");
        }
        s.end = i_;
        return s;
    }

    std::string_view t_;
    size_t i_ = 0;
};

}  // namespace

const JsonSpan* JsonSpan::Member(std::string_view name) const {
    // Searching from the back returns the last of any duplicate keys, the one the JSON library
    // also keeps by default: for {"a":1,"a":2} it is the span of 2. The pointer refers into
    // children and is valid only while that vector is unchanged.
    for (size_t i = children.size(); i-- > 0;)
        if (children[i].key == name) return &children[i];
    return nullptr;
}

JsonSpan JsonSpan::Scan(std::string_view text) { return Scanner(text).Document(); }

}  // namespace bb
