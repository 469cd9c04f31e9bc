#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

// Severity of an engine log line.
enum class LogLevel { Debug, Info, Warning, Error };

// Short lower-case name of a level ("info"), as written to traces.
const char* LogLevelName(LogLevel level);

// The engine log. Lines go to every sink; tests add a capturing sink.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Adds a sink and returns its id for RemoveSink.
    int AddSink(Sink sink);
    // Removes the sink with this id; unknown ids are ignored.
    void RemoveSink(int id);
    // Lines below this level are dropped before they reach any sink.
    void SetMinimumLevel(LogLevel level) { minimum_ = level; }
    // Whether stderr echo is on (the default).
    void SetEcho(bool echo) { echo_ = echo; }

    void Write(LogLevel level, std::string_view message);
    void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    void Info(std::string_view m) { Write(LogLevel::Info, m); }
    void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    void Error(std::string_view m) { Write(LogLevel::Error, m); }

private:
    struct Entry { int id; Sink sink; };
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    LogLevel minimum_ = LogLevel::Info;
    bool echo_ = true;
};

// The log of the current engine context.
Log& EngineLog();

}  // namespace bb

// Tests reach the capture through this header too.
#include "engine/core/LogCapture.h"
