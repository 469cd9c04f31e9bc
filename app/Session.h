#pragma once
#include <string>

#include "app/AppOptions.h"

namespace bb::app {

// Exit codes of the program.
enum ExitCode { kOk = 0, kBadUsage = 2, kBadContent = 3 };

// Prepares the engine context for a run, headless or windowed: the random
// seed, the trace (with log lines copied into it), the save data, the input,
// the content and the engine services, then the first scene. Returns kOk, or
// the exit code with a one-line message in error.
int StartSession(const AppOptions& options, std::string& error);
// Closes the trace and whatever the session opened.
void EndSession();

}  // namespace bb::app
