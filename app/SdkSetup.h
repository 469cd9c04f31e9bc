#pragma once
#include <string>

#include "app/AppOptions.h"

namespace bb::app {

// Installs the outside services' stand-ins for a run: their files in the
// profile folder, the forced ad fill and backend outcome, the tracking prompt
// of --platform phone-tracking, and, headless, completions in reproducible
// frames and, on a --profile of their own, a reproducible anonymous id, so
// two runs write the same trace.
void InstallServices(const AppOptions& options, const std::string& profileFolder, bool headless);

}  // namespace bb::app
