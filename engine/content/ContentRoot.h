#pragma once
#include <string>

namespace bb {

// The folder that content paths are relative to ("GameSOs/Game Settings"
// lives at ContentRoot() + "/GameSOs/Game Settings.json"). Until a program
// sets one, it is found from the executable's own folder (FindContentRoot).
const std::string& ContentRoot();
void SetContentRoot(std::string folder);

// The content folder of a program living in exeDir, in this order:
//   $BIGBUMP_CONTENT when set (the tests use it, wherever their build is);
//   exeDir/content (a folder shipped beside the program);
//   exeDir/../share/bigbump/content (an installed game);
//   the nearest content/build.json walking up from exeDir (a build tree
//   inside the source tree).
// A candidate counts only when it holds build.json. Empty when none does.
std::string FindContentRoot(const std::string& exeDir);

// The folder of the running executable ("/" on the web, where the packaged
// content sits at /content); empty when it cannot be told.
std::string ExecutableFolder();

// False when no folder was given and none was found: ContentRoot() is then
// "content", so that messages name the paths it looked for.
bool ContentRootFound();

}  // namespace bb
