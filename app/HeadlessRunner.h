#pragma once
#include <string>

#include "app/AppOptions.h"

namespace bb::app {

// Whether a bot of this name exists.
bool KnownBot(const std::string& name);
// Plays headless with a fixed frame time and prints a summary; returns the exit code.
int RunHeadless(const AppOptions& options);

}  // namespace bb::app
