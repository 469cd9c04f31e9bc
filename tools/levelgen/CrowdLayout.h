#pragma once

#include "tools/levelgen/LevelLayout.h"

namespace bb::levelgen {

// The crowd benchmark level: n characters on a lane of 0.5 n, drawn with the
// 31-bit generator from seed 12345 (x, z, size addition, follow offset), at
// speed 12. The same n always gives the same level, so measurements compare.
LevelLayout CrowdLevelLayout(int n);

}  // namespace bb::levelgen
