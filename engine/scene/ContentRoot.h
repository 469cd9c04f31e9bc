#pragma once
#include <string>

namespace bb {

// The folder that content paths are relative to ("GameSOs/Game Settings"
// lives at ContentRoot() + "/GameSOs/Game Settings.json"). Defaults to the
// content folder of the source tree (or $BIGBUMP_CONTENT when set).
const std::string& ContentRoot();
void SetContentRoot(std::string folder);

}  // namespace bb
