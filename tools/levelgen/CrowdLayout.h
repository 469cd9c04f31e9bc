#pragma once

#include "tools/levelgen/LevelLayout.h"

namespace bb::levelgen {

// Who stands on the crowd benchmark lane.
enum class CrowdMix {
    Mixed,  // sizes drawn: about a quarter knockable at the start, the rest larger; none larger in the first 20 units
    Knockable,  // every character at size addition 0: a growing crowd chases the player
};

// The crowd benchmark level: n characters on a lane of 0.5 n, drawn with the
// 31-bit generator from seed 12345 (x, z, size addition, follow offset), at
// speed 12. The same n always gives the same level, so measurements compare;
// both mixes take the same draws and differ only in the sizes.
LevelLayout CrowdLevelLayout(int n, CrowdMix mix = CrowdMix::Mixed);

}  // namespace bb::levelgen
