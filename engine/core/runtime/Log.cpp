/*
 * Sends a line either straight to the sinks or into a locked queue, depending on the writing
 * thread and on open OffLoop scopes. DeliverPending empties the queue from the frame loop, and
 * both paths end in Deliver, which applies the level filter, the echo and the sinks.
 */
#include "engine/core/runtime/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/runtime/Context.h"

namespace bb {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

int Log::AddSink(Sink sink) {
    sinks_.push_back({nextId_, std::move(sink)});
    return nextId_++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Log::Write(LogLevel level, std::string_view message) {
    // The thread test comes first, so other threads never read offLoop_, which has no lock.
    if (std::this_thread::get_id() != owner_ || offLoop_ > 0) {
        const std::lock_guard lock(pendingMutex_);
        pending_.emplace_back(level, std::string(message));
        return;
    }
    Deliver(level, message);
}

void Log::DeliverPending() {
    std::vector<std::pair<LogLevel, std::string>> lines;
    {
        const std::lock_guard lock(pendingMutex_);
        // The lock covers only the swap, so writers on other threads do not wait for the sinks.
        lines.swap(pending_);
    }
    for (const auto& [level, text] : lines) Deliver(level, text);
}

void Log::Deliver(LogLevel level, std::string_view message) {
    if (level < minimum_) return;
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(message.size()), message.data());
    // A sink may add or remove sinks; walk a copy.
    const auto snapshot = sinks_;
    for (const Entry& e : snapshot) e.sink(level, message);
}

Log& EngineLog() { return Ctx().log; }

}  // namespace bb
