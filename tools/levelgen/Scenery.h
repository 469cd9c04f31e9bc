#pragma once

#include "tools/levelgen/LevelLayout.h"
#include "tools/levelgen/LevelScene.h"
#include "tools/levelgen/Theme.h"

namespace bb::levelgen {

// What makes the lane a place, in the colours of the level's theme: its sky
// and light (an Environment), edges along the lane, ground to the horizon on
// both sides, and the theme's props along the verges (trees, cacti, pines,
// snowmen, lamps ...), the same for the same layout. Plain primitives only,
// so every kind draws as one instanced batch; nothing of it has a collider.
void WriteScenery(SceneObjects& scene, const LevelLayout& layout);
// The layout's theme; throws std::invalid_argument naming the themes for a name that is none.
const Theme& LevelTheme(const LevelLayout& layout);

}  // namespace bb::levelgen
