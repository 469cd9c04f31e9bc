/*
 * Registers a sink on the current context's log for its own lifetime and stores what reaches it.
 * Lines below the log's minimum level do not arrive, and queued lines arrive only with
 * DeliverPending.
 */
#include "engine/core/runtime/LogCapture.h"

#include <algorithm>

namespace bb {

LogCapture::LogCapture(bool silence) : silenced_(silence) {
    Log& log = EngineLog();
    // The sink captures this, so the destructor has to remove it.
    sinkId_ = log.AddSink([this](LogLevel l, std::string_view m) { lines_.push_back({l, std::string(m)}); });
    if (silence) log.SetEcho(false);
}

LogCapture::~LogCapture() {
    Log& log = EngineLog();
    log.RemoveSink(sinkId_);
    if (silenced_) log.SetEcho(true);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace bb
