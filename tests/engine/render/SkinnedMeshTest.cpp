/*
 * Checks that blend shape weights are clamped to 0 to 100 and that shape indices other than 0 and
 * 1 change nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/SkinnedMesh.h"

namespace bb::test {
namespace {

TEST(SkinnedMesh, WeightsStayWithinTheirRange) {
    SkinnedMesh& s = EngineWorld().CreateObject("s").AddComponent<SkinnedMesh>();
    const struct {
        int index;
        float set, read;
    } cases[] = {
        {0, 47.5f, 47.5f},
        {0, 140.0f, 100.0f},
        {1, -5.0f, 0.0f},
        {1, 100.0f, 100.0f},
    };
    // The cases share one mesh and run in order: the last leaves shape 1 at 100, which the final
    // check relies on.
    for (const auto& c : cases) {
        s.SetBlendShapeWeight(c.index, c.set);
        EXPECT_FLOAT_EQ(s.GetBlendShapeWeight(c.index), c.read) << c.index << " " << c.set;
    }
    s.SetBlendShapeWeight(2, 50.0f);  // no such shape: ignored
    s.SetBlendShapeWeight(-1, 50.0f);
    EXPECT_FLOAT_EQ(s.GetBlendShapeWeight(2), 0.0f);
    EXPECT_FLOAT_EQ(s.GetBlendShapeWeight(1), 100.0f);
}

}  // namespace
}  // namespace bb::test
