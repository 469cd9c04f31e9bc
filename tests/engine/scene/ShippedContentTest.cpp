#include <gtest/gtest.h>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/scene/SceneManager.h"

namespace bb::test {
namespace {

// Every scene of the shipped build list loads cleanly and runs a few frames,
// so an authoring mistake fails here rather than in a player's hands.
TEST(ShippedContent, EverySceneOfTheBuildListLoadsAndRuns) {
    // The default content root is the source tree's content folder.
    const std::vector<std::string> names = SceneManager::ReadBuildList();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ResetContext();
        Ctx().log.SetEcho(false);
        SceneManager& scenes = SceneManager::Get();
        ASSERT_TRUE(scenes.CanLoad(name));
        EXPECT_NO_THROW(scenes.LoadNow(name));
        for (int i = 0; i < 3; ++i) RunFrame(Ctx(), 1.0 / 60.0);
    }
}

}  // namespace
}  // namespace bb::test
