#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/files/SafeFile.h"

namespace bb {

// One field of a trace line.
struct TraceField {
    using Value = std::variant<std::string, double, long long, bool>;
    std::string key;
    Value value;
    TraceField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    TraceField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
    TraceField(std::string k, std::string_view v) : key(std::move(k)), value(std::string(v)) {}
    TraceField(std::string k, double v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, float v) : key(std::move(k)), value(double(v)) {}
    TraceField(std::string k, int v) : key(std::move(k)), value((long long)v) {}
    TraceField(std::string k, long long v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, unsigned long v) : key(std::move(k)), value((long long)v) {}
    TraceField(std::string k, bool v) : key(std::move(k)), value(v) {}
};

// The event trace: JSON lines {"frame":N,"time":T,"kind":K,...}. Off until a
// file is opened. Numbers are written in their shortest round-trip form, so
// two runs with the same inputs write identical files.
class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace() { Close(); }

    // Starts the trace file; false (the reason in Error) when it cannot be written.
    // The lines go to a temporary beside it that Close puts in its place, so an
    // earlier file of that name stays whole until the new one is. "-" is standard output.
    bool Open(const std::string& path);
    // Puts the file in place; false when any line could not be written (see Error).
    bool Close();
    bool Enabled() const { return enabled_; }
    // Whether a line could not be written: the trace is no longer whole.
    bool Failed() const { return file_.Failed(); }
    const std::string& Error() const { return file_.Error(); }
    // Hands what is buffered to the file (once a frame), for whoever follows it.
    void Flush();
    // The file being written while the trace is open.
    std::string WritingPath() const;
    // Writes one line of this kind with the fields, stamped with the frame and game time.
    void Write(std::string_view kind, std::initializer_list<TraceField> fields);
    // The text of one line without writing it (used by tests).
    static std::string Format(unsigned long long frame, double time, std::string_view kind,
                              std::initializer_list<TraceField> fields);

private:
    SafeFile file_;
    bool enabled_ = false;
    bool toStdout_ = false;
};

// Escapes a string for a JSON document, quotes included.
std::string JsonQuote(std::string_view s);
// Shortest decimal form of a number that reads back to the same double.
std::string ShortestNumber(double v);

// The trace of the current engine context.
Trace& EngineTrace();

}  // namespace bb
