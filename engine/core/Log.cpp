/*
 * Drops lines below a minimum level, echoes the rest to stderr if enabled and passes them to the
 * sinks in the order added. LogCapture registers itself as a sink, keeps copies of the lines that
 * arrive and answers queries on them.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Context.h"

namespace bb {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

int Log::AddSink(Sink sink) {
    // Ids count up and are not reused, so a stale id cannot remove a later sink.
    sinks_.push_back({nextId_, std::move(sink)});
    return nextId_++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Log::Write(LogLevel level, std::string_view message) {
    if (level < minimum_) return;
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(message.size()), message.data());
    // A sink may add or remove sinks; walk a copy.
    const auto snapshot = sinks_;
    // A sink removed during this walk still gets the line, and one added misses it.
    for (const Entry& e : snapshot) e.sink(level, message);
}

Log& EngineLog() { return Ctx().log; }

LogCapture::LogCapture(bool silence) : silenced_(silence) {
    Log& log = EngineLog();
    // The lambda holds this, so the capture must stay at its address until its destructor removes
    // the sink.
    sinkId_ = log.AddSink([this](LogLevel l, std::string_view m) { lines_.push_back({l, std::string(m)}); });
    if (silence) log.SetEcho(false);
}

LogCapture::~LogCapture() {
    Log& log = EngineLog();
    log.RemoveSink(sinkId_);
    if (silenced_) log.SetEcho(true);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace bb
