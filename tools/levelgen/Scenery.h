#pragma once

#include "tools/levelgen/LevelLayout.h"
#include "tools/levelgen/LevelScene.h"

namespace bb::levelgen {

// What makes the lane a place: white edges along it, grass to the horizon on
// both sides, and trees, bushes and rocks along the verges, the same for the
// same layout. Plain primitives only, so every kind draws as one instanced
// batch; nothing of it has a collider.
void WriteScenery(SceneObjects& scene, const LevelLayout& layout);

}  // namespace bb::levelgen
