#pragma once
#include <cstddef>
#include <string>

namespace bb {

// Letters and digits drawn from the system's entropy, for names of files that
// must not collide with any other (temporaries, kept-aside copies). Never part
// of what a run computes, so they leave traces of game play unchanged.
std::string RandomName(size_t length);

}  // namespace bb
