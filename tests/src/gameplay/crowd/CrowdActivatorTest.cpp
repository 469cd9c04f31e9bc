#include "tests/src/gameplay/GameplayFixture.h"

#include "src/gameplay/crowd/CrowdActivator.h"

#include <functional>
#include <tuple>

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

// A held character far up the lane still shows the right mood and sign: in
// the frame the player outgrows it, and again in the frame the player shrinks
// back; one the size change does not cross keeps its mood.
TEST_F(Activation, HeldCharactersFollowThePlayersSizeInTheFrameItChanges) {
    settings.playerSizeIncrement = 0.5f;
    settings.playerSizeLessIncrement = 0.5f;
    settings.playerSizeMin = 1.0f;
    settings.playerSizeMax = 3.0f;
    BumpableNPC& prey = MakeNpc("prey", 0, 2, 0);
    BumpableNPC& far = MakeNpc("far", 0, 300, 0.25f);
    BumpableNPC& giant = MakeNpc("giant", 0, 310, 1.5f);
    Frames(2);
    ASSERT_FALSE(far.Enabled());
    ASSERT_EQ(far.currentMode(), BumpableNPC::Mode::Angry);
    ASSERT_TRUE(far.dangerObject->ActiveSelf());
    const auto grow = [&] { gm->ProcessNPCBump(prey); };
    const auto shrink = [&] { gm->ProcessObstacleBump(); };
    for (const auto& [what, change, mode] :
         {std::tuple{"outgrown", std::function<void()>(grow), BumpableNPC::Mode::Happy},
          std::tuple{"shrunk back", std::function<void()>(shrink), BumpableNPC::Mode::Angry}}) {
        change();
        Frames(1);
        EXPECT_FALSE(far.Enabled()) << what;
        EXPECT_EQ(far.currentMode(), mode) << what;
        EXPECT_EQ(far.dangerObject->ActiveSelf(), mode == BumpableNPC::Mode::Angry) << what;
        EXPECT_EQ(giant.currentMode(), BumpableNPC::Mode::Angry) << what;
        EXPECT_TRUE(giant.dangerObject->ActiveSelf()) << what;
    }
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
