#include "tools/levelgen/LevelLayout.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace bb::levelgen {

LevelLayout FirstLevelLayout() {
    LevelLayout l;
    l.length = 230;
    // Twenty rows of three. The centre lane opens with six small characters
    // to feed on, then a larger one stands in the way every few rows; the
    // side lanes mix food with characters a little too big for a steady eater.
    Random rng(2024);
    for (int row = 0; row < 20; ++row) {
        const float z = 14 + row * 10.0f;
        const float grown = row * 0.25f;  // what a player that ate every row has grown by
        for (int k = 0; k < 3; ++k) {
            CrowdDef d;
            d.x = k == 1 ? 0.0f : (k == 0 ? -5.0f : 5.0f) + rng.Range(-0.8f, 0.8f);
            d.z = z + (k == 1 ? 0.0f : rng.Range(-2.0f, 2.0f));
            const bool big = k == 1 ? row >= 6 && row % 4 == 2 : row > 1 && (row + k) % 3 == 0;
            d.sizeAddition =
                big ? std::min(3.0f, grown * 0.6f + 0.75f) : (k == 1 ? 0.0f : rng.Range(0.0f, grown * 0.3f));
            l.crowd.push_back(d);
        }
    }
    // Obstacles keep off the centre line until the first larger character.
    l.obstacles = {
        {ObstacleKind::Static, -5, 40},   {ObstacleKind::Hovering, 5, 62},   {ObstacleKind::Swinging, 3, 95},
        {ObstacleKind::Static, 4, 112},   {ObstacleKind::Swinging, -3, 135}, {ObstacleKind::Static, -5, 158},
        {ObstacleKind::Hovering, 0, 178}, {ObstacleKind::Swinging, 0, 205},
    };
    return l;
}

}  // namespace bb::levelgen
