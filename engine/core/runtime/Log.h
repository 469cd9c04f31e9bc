#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace bb {

// Severity of an engine log line.
enum class LogLevel { Debug, Info, Warning, Error };

// Short lower-case name of a level ("info"), as written to traces.
const char* LogLevelName(LogLevel level);

// The engine log. Lines go to every sink; tests add a capturing sink.
// Write may be called from any thread: a line written on another thread than
// the one that made the log waits in a queue until the frame loop delivers it
// (DeliverPending), so sinks, the echo and the trace only ever run on the
// frame loop's thread, in the order the lines were written.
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
    // Hands the lines queued by other threads to the sinks; the frame loop calls this.
    void DeliverPending();
    // While one lives, lines written on the frame loop's thread queue as if another thread wrote
    // them: a service's job run on the frame loop (a platform without threads) logs as it would
    // from its own thread.
    class OffLoop {
    public:
        explicit OffLoop(Log& log) : log_(log) { ++log_.offLoop_; }
        ~OffLoop() { --log_.offLoop_; }
        OffLoop(const OffLoop&) = delete;
        OffLoop& operator=(const OffLoop&) = delete;

    private:
        Log& log_;
    };
    void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    void Info(std::string_view m) { Write(LogLevel::Info, m); }
    void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    void Error(std::string_view m) { Write(LogLevel::Error, m); }

private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    LogLevel minimum_ = LogLevel::Info;
    bool echo_ = true;
    void Deliver(LogLevel level, std::string_view message);
    const std::thread::id owner_ = std::this_thread::get_id();
    int offLoop_ = 0;  // OffLoop scopes alive (frame loop's thread only)
    std::mutex pendingMutex_;
    std::vector<std::pair<LogLevel, std::string>> pending_;
};

// The log of the current engine context.
Log& EngineLog();

}  // namespace bb

// Tests reach the capture through this header too.
#include "engine/core/runtime/LogCapture.h"
