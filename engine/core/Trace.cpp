/*
 * Builds event records as single lines of JSON and appends them to a file that is held between
 * Open and Close. Write takes the frame count and time from the current context's clock and hands
 * them to Format, which builds the text without touching the file. Format in turn relies on
 * JsonQuote for strings and ShortestNumber for doubles.
 */
#include "engine/core/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Context.h"
#include "engine/core/Utf8.h"

namespace bb {

namespace {

void AppendEscaped(std::string& out, unsigned char c) {
    // The escape takes six characters plus the terminating zero, so eight bytes are enough.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", c);
    out += buf;
}

}  // namespace

// A byte that is not part of well-formed UTF-8 is written as the code point of
// the same number (0xFF as \u00ff), so every line stays valid JSON.
std::string JsonQuote(std::string_view s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    AppendEscaped(out, c);
                } else if (c < 0x80) {
                    out += char(c);
                } else if (const size_t n = Utf8SequenceLength(s, i); n > 0) {
                    out.append(s.substr(i, n));
                    // The loop's own ++i steps over the last byte: a three-byte sequence adds 2
                    // here and 1 there.
                    i += n - 1;
                } else {
                    AppendEscaped(out, c);
                }
        }
    }
    return out + "\"";
}

std::string ShortestNumber(double v) {
    if (!std::isfinite(v)) return "null";  // JSON has no infinities
    char buf[32];
    // Without a precision, to_chars picks the shortest text that reads back exactly. A double
    // needs at most 24 characters that way, so the buffer cannot run out. No terminating zero is
    // written, hence the string is built up to end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

std::string Trace::Format(unsigned long long frame, double time, std::string_view kind,
                          std::initializer_list<TraceField> fields) {
    std::string line = "{\"frame\":";
    line += std::to_string(frame);
    line += ",\"time\":";
    line += ShortestNumber(time);
    line += ",\"kind\":";
    line += JsonQuote(kind);
    for (const TraceField& f : fields) {
        line += ',';
        line += JsonQuote(f.key);
        line += ':';
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    line += JsonQuote(v);
                else if constexpr (std::is_same_v<V, bool>)
                    line += v ? "true" : "false";
                else if constexpr (std::is_same_v<V, double>)
                    line += ShortestNumber(v);
                else
                    line += std::to_string(v);
            },
            f.value);
    }
    line += '}';
    return line;
}

bool Trace::Open(const std::string& path) {
    // Closing first means a failed reopen leaves the trace off rather than still writing to the
    // earlier file.
    Close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void Trace::Close() {
    if (file_) std::fclose(file_);
    // The null marks the trace as off and makes a second Close, such as the destructor's, do
    // nothing.
    file_ = nullptr;
}

void Trace::Write(std::string_view kind, std::initializer_list<TraceField> fields) {
    if (!file_) return;
    const Clock& clock = Ctx().clock;
    const std::string line = Format(clock.FrameCount(), clock.Time(), kind, fields);
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
}

Trace& EngineTrace() { return Ctx().trace; }

}  // namespace bb
