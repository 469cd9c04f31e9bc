#pragma once
#include <string>

namespace bb {

// Where a damaged save file goes: beside it, under a name that no other copy
// holds ("<file>.corrupt-<unix seconds>-<random>"). Two copies kept in the same
// second, or with the clock set back, never overwrite one another.
class AsideCopy {
public:
    // Moves path (any kind of file) aside: the new name, or "" with the reason in error.
    static std::string Move(const std::string& path, std::string& error);
    // Keeps a copy of the regular file path, leaving it in place: the copy's name, or "" with the reason.
    static std::string Keep(const std::string& path, std::string& error);
};

}  // namespace bb
