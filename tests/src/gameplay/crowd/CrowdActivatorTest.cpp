#include "tests/src/gameplay/GameplayFixture.h"

#include "src/gameplay/crowd/CrowdActivator.h"

namespace bb::game::testing {
namespace {

class Activation : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        activator = &Ctx().world.CreateObject("activator").AddComponent<CrowdActivator>();
    }
    CrowdActivator* activator = nullptr;
};

TEST_F(Activation, FarCrowdIsHeldAfterItsFirstFrameAndWakesAsThePlayerComes) {
    BumpableNPC& near = MakeNpc("near", 0, 10, 0);
    BumpableNPC& far = MakeNpc("far", 0, 200, 1);
    Frames(1);  // the first frame: every character shows its mood
    EXPECT_EQ(far.currentMode(), BumpableNPC::Mode::Angry);
    Frames(1);
    EXPECT_TRUE(near.Enabled());
    EXPECT_FALSE(far.Enabled());
    EXPECT_FALSE(far.npcAnimator->Enabled());
    EXPECT_EQ(activator->HeldCount(), 1u);
    player->GetTransform().SetPosition({0, 0, 160});
    Frames(1);
    EXPECT_TRUE(far.Enabled());
    EXPECT_TRUE(far.npcAnimator->Enabled());
    EXPECT_FALSE(near.Enabled());  // now far behind
}

TEST_F(Activation, KnockedCharactersAreNeverHeld) {
    settings.NPCRagdollWaitTime = 0.1f;
    BumpableNPC& npc = MakeNpc("npc", 1, 2, 0);
    Frames(2);
    gm->ProcessNPCBump(npc);
    player->GetTransform().SetPosition({0, 0, 300});
    Frames(30);
    EXPECT_TRUE(npc.Enabled());
    EXPECT_TRUE(npc.chasing());
    EXPECT_EQ(activator->HeldCount(), 0u);
}

}  // namespace
}  // namespace bb::game::testing
