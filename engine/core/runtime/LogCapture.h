#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime/Log.h"

namespace bb {

// Collects the lines written while it lives; tests use it to check messages
// and to keep expected errors off stderr.
class LogCapture {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    // Whether some line of this level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    // Number of lines of exactly this level.
    int Count(LogLevel level) const;

private:
    std::vector<Line> lines_;
    int sinkId_;
    bool silenced_;
};

}  // namespace bb
