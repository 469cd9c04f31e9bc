#pragma once
#include <string>

#include "app/AppOptions.h"

namespace bb::app {

// Whether the files a run writes (the trace, the screenshot) are clear of what
// it reads and keeps: the input script, a scene file, the content folder's
// files, the profile's save files, and each other. Files that exist are
// compared by device and inode (a link or a second name is the same file),
// others by their normalised path. False with the clash named in error.
bool OutputsClear(const AppOptions& options, const std::string& profileFolder, const std::string& contentFolder,
                  std::string& error);

}  // namespace bb::app
