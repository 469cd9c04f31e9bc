#pragma once
#include <string>

namespace bb {

// Reading and writing a scene file an author owns. Reading keeps the limits
// of every content file (a regular file, no larger than JsonReader allows).
// Writing never damages what is there: the text goes to a new temporary beside
// the file (created exclusively, following no link, so nothing can be
// waiting under its name) with the file's permissions, and is renamed over it
// only once it is whole on disk. A scene that is a symbolic link is written
// through to the file it points at, and the link stays.
class SceneFile {
public:
    // The bytes of file; throws ContentError saying what is wrong.
    static std::string Read(const std::string& file);
    // Why file cannot be written over, or "" when it can (or does not exist
    // yet): not a regular file, or read-only.
    static std::string WhyNotWritable(const std::string& file);
    // Replaces file's content with text. False, with error set, when it could not; the file is then as it was.
    static bool Replace(const std::string& file, const std::string& text, std::string& error);
    // Writes text to a new file beside file that nothing else holds
    // ("Level.edited.json", "Level.edited-2.json", ...). Returns its path, or "" with error set.
    static std::string WriteBeside(const std::string& file, const std::string& text, std::string& error);
};

}  // namespace bb
