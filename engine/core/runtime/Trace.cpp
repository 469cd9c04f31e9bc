/*
 * Turns events into JSON lines and sends them to standard output or to a SafeFile. Write takes the
 * frame number and time from the current context's clock, Format assembles the line, and JsonQuote
 * and ShortestNumber render its strings and doubles. Open picks the destination and sets the two
 * flags that Write, Flush and Close branch on. File output stays in SafeFile's temporary until
 * Close commits it.
 */
#include "engine/core/runtime/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Utf8.h"

namespace bb {

namespace {

void AppendEscaped(std::string& out, unsigned char c) {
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
                    // The loop's own ++i takes the last step: a three-byte sequence at 4 sets i to
                    // 6, and the loop goes on at 7.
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
    // The longest shortest-form double has 24 characters, so 32 are enough. No terminator is
    // written, hence the string built from the end pointer.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// Fields follow the three fixed keys in the order given: frame 3, time 0.5, kind "jump" and a
// field n of 2 give {"frame":3,"time":0.5,"kind":"jump","n":2}. A float was widened to double, so
// 0.1f prints as 0.10000000149011612.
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
    Close();
    // "-" is standard output (a browser page forwards it to its console, line by line).
    toStdout_ = path == "-";
    enabled_ = toStdout_ || file_.Open(path);
    return enabled_;
}

bool Trace::Close() {
    if (toStdout_) {
        toStdout_ = enabled_ = false;
        return std::fflush(stdout) == 0;
    }
    // With no trace open this reports the last file's outcome, so a second Close, such as the
    // destructor's, neither commits again nor hides an earlier error.
    if (!enabled_) return !file_.Failed();
    enabled_ = false;
    if (file_.Failed()) {
        file_.Abort();  // a cut trace is not put where a whole one was
        return false;
    }
    return file_.Commit();
}

void Trace::Flush() {
    if (toStdout_)
        std::fflush(stdout);
    else if (enabled_)
        file_.Flush();
}

std::string Trace::WritingPath() const {
    if (!enabled_ || toStdout_) return {};
    // A device is written in place and has no temporary, so the target itself is the file to
    // follow.
    return file_.TemporaryPath().empty() ? file_.Path() : file_.TemporaryPath();
}

void Trace::Write(std::string_view kind, std::initializer_list<TraceField> fields) {
    if (!enabled_ || file_.Failed()) return;
    const Clock& clock = Ctx().clock;
    std::string line = Format(clock.FrameCount(), clock.Time(), kind, fields);
    line += '\n';
    if (toStdout_)
        std::fputs(line.c_str(), stdout);
    else
        file_.Write(line);
}

Trace& EngineTrace() { return Ctx().trace; }

}  // namespace bb
