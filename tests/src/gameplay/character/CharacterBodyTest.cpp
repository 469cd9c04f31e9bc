#include <gtest/gtest.h>

#include <string>

#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/EditableScene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWriter.h"
#include "src/gameplay/character/CharacterBody.h"
#include "src/gameplay/crowd/BumpableNPC.h"

namespace bb::game {
namespace {

// Nothing starts in the edit mode and no crowd activator runs, yet a designer
// laying out a level must see the whole crowd, and saving it must not write
// what was built for the view into the file.
TEST(CharacterBodyEditing, ALevelOpenedForEditingShowsItsWholeCrowdAndWritesBackWithoutIt) {
    ResetContext();
    Ctx().log.SetEcho(false);
    InstallScenes(Ctx());
    const auto scene = EditableScene::Load(AssetCache::FileOf("scenes/Level_1"));
    scene->RunEditSteps();
    size_t crowd = 0;
    for (const CharacterBody* body : EngineWorld().FindAll<CharacterBody>()) {
        if (!body->deferBody) continue;
        ++crowd;
        EXPECT_TRUE(body->HasBody()) << body->Object().Name();
        const auto* npc = body->Object().GetComponent<BumpableNPC>();
        ASSERT_NE(npc, nullptr);
        ASSERT_NE(npc->inviteMarker(), nullptr) << body->Object().Name();
        EXPECT_TRUE(npc->inviteMarker()->ActiveSelf());  // a new character starts knockable
    }
    EXPECT_GT(crowd, 20u);
    SceneWriter w(*scene);
    const std::string text = w.Build().dump();
    EXPECT_EQ(text.find("dangerObject"), std::string::npos);
    EXPECT_EQ(text.find("inviteObject"), std::string::npos);
    EXPECT_TRUE(w.Warnings().empty()) << w.Warnings().front();
}

}  // namespace
}  // namespace bb::game
