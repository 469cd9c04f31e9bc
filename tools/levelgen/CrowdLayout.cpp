#include "tools/levelgen/CrowdLayout.h"

#include <algorithm>
#include <cstdint>

namespace bb::levelgen {

namespace {
constexpr float kStartPatch = 20.0f;  // lane units from the start where nobody is larger than the player
}  // namespace

LevelLayout CrowdLevelLayout(int n, CrowdMix mix) {
    LevelLayout l;
    l.length = 0.5f * float(n);
    // Its speeds come from the benchmark's own content folder (bench/content).
    uint32_t s = 12345;
    auto u = [&s] {
        s = (s * 1103515245u + 12345u) & 0x7fffffffu;
        return double(s) / 2147483648.0;
    };
    for (int i = 0; i < n; ++i) {
        CrowdDef d;
        d.x = float(-7 + 14 * u());
        d.z = float(l.length * u());
        const float drawn = float(std::max(0.0, -0.5 + 2 * u()));
        // The player starts among characters it can knock, so a run is not lost before it begins.
        d.sizeAddition = mix == CrowdMix::Knockable || d.z < kStartPatch ? 0.0f : drawn;
        d.followOffset = float(-2 + 4 * u());
        d.overrideX = true;
        l.crowd.push_back(d);
    }
    return l;
}

}  // namespace bb::levelgen
