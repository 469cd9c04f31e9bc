#include "tests/src/gameplay/GameplayFixture.h"

#include "src/gameplay/crowd/CrowdActivator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/scene/Blueprint.h"
#include "src/gameplay/character/CharacterBody.h"

#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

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

// With a camera, the live window is what it can show before the fog's end
// (140 deep along the view). Looking down on the lane, the camera shows it
// further than 140 ahead of the player, and nothing behind the camera is live.
TEST_F(Activation, WithACameraTheCrowdIsLiveAsFarAsTheCameraCanShowIt) {
    SceneObject& eye = Ctx().world.CreateObject("eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    eye.GetTransform().SetPosition({0, 6, -8});
    eye.GetTransform().SetLocalEulerAngles({32, 0, 0});
    BumpableNPC& seen = MakeNpc("seen", 0, 150, 0);      // about 137 deep
    BumpableNPC& hidden = MakeNpc("hidden", 0, 175, 0);  // about 158 deep
    BumpableNPC& behind = MakeNpc("behind", 0, -15, 0);  // behind the camera
    Frames(2);
    EXPECT_TRUE(seen.Enabled());
    EXPECT_FALSE(hidden.Enabled());
    EXPECT_FALSE(behind.Enabled());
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

// The shipped crowd character, whose body is built only when it is needed.
CharacterBody& CrowdCharacter(float z) {
    SceneObject& c = InstantiateTemplate("templates/Crowd Character");
    c.GetTransform().SetPosition({0, 0, z});
    return *c.GetComponent<CharacterBody>();
}

// Without an activator nobody builds bodies as characters come near: a
// deferred character builds its own when it starts, wears its animator and
// makes its signs on it, however far it stands.
class NoActivator : public PlayScene {};
TEST_F(NoActivator, ADeferredCharacterBuildsAndWearsItsBodyWhenItStarts) {
    InstallAnimation(Ctx());
    CharacterBody& far = CrowdCharacter(500);
    ASSERT_TRUE(far.deferBody);
    EXPECT_FALSE(far.HasBody());
    const auto* npc = far.Object().GetComponent<BumpableNPC>();
    ASSERT_NE(npc->npcAnimator.Get(), nullptr);  // its own animator, which runs without a body
    EXPECT_EQ(npc->npcAnimator.Get(), far.BodyAnimator());
    Frames(1);
    ASSERT_TRUE(far.HasBody());
    EXPECT_NE(npc->inviteMarker(), nullptr);
    EXPECT_TRUE(npc->inviteMarker()->IsChildOf(*far.BuiltBody()));
}

TEST_F(Activation, BodiesAreBuiltAsCharactersComeNearAndGivenBackBehind) {
    InstallAnimation(Ctx());
    CharacterBody& near = CrowdCharacter(10);
    CharacterBody& far = CrowdCharacter(200);
    ASSERT_TRUE(far.deferBody);
    EXPECT_FALSE(near.HasBody());  // nothing is built when the level loads
    Frames(1);
    EXPECT_TRUE(near.HasBody());
    EXPECT_FALSE(far.HasBody());
    const auto* farNpc = far.Object().GetComponent<BumpableNPC>();
    EXPECT_EQ(farNpc->currentMode(), BumpableNPC::Mode::Happy);  // its mood runs without a body
    Frames(1);
    player->GetTransform().SetPosition({0, 0, 160});
    Frames(1);
    EXPECT_TRUE(far.HasBody());
    ASSERT_NE(far.Object().FindChild("Body/Hips"), nullptr);
    EXPECT_FALSE(near.HasBody());  // held far behind: its body is given back
    EXPECT_EQ(near.Object().FindChild("Body"), nullptr);
    // The animator found the new body's joints: the idle moves them from the rest pose.
    const glm::quat rest = far.Object().FindChild("Body/Hips/Spine")->GetTransform().LocalRotation();
    Frames(20);
    EXPECT_NE(far.Object().FindChild("Body/Hips/Spine")->GetTransform().LocalRotation(), rest);
    player->GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(near.HasBody());  // back near: a new one
}

// A body given back behind is handed to a character coming near instead of
// building a new one: it must be the body that character would have built,
// its own colours and blend shapes, its rest pose, its signs and nothing of
// the character it came from.
TEST_F(Activation, ABodyHandedOnIsTheOneTheNewCharacterWouldHaveBuilt) {
    InstallAnimation(Ctx());
    CharacterBody& near = CrowdCharacter(10);
    CharacterBody& far = CrowdCharacter(200);
    far.shirt = {0.1f, 0.8f, 0.2f, 1.0f};
    far.pants = {0.9f, 0.9f, 0.1f, 1.0f};
    far.skin = {0.3f, 0.2f, 0.1f, 1.0f};
    auto* farNpc = far.Object().GetComponent<BumpableNPC>();
    farNpc->startSizeAddition = 1.0f;  // larger than the player: angry, and bulkier
    farNpc->OnCreate();
    Frames(30);  // the near one stands animated for a while, its joints away from the rest pose
    ASSERT_TRUE(near.HasBody());
    const SceneObject* handed = near.Body();
    player->GetTransform().SetPosition({0, 0, 160});
    Frames(1);
    ASSERT_EQ(far.Body(), handed);  // the near one's body went on
    EXPECT_FALSE(near.HasBody());
    auto* nearNpc = near.Object().GetComponent<BumpableNPC>();
    EXPECT_EQ(nearNpc->dangerMarker(), nullptr);
    EXPECT_EQ(nearNpc->inviteMarker(), nullptr);

    // The same character built afresh, to compare with.
    SceneObject& twin = InstantiateTemplate("templates/Crowd Character");
    twin.GetTransform().SetPosition({0, 0, 200});
    auto& twinBody = *twin.GetComponent<CharacterBody>();
    twinBody.shirt = far.shirt;
    twinBody.pants = far.pants;
    twinBody.skin = far.skin;
    ASSERT_NE(twinBody.Body(), nullptr);
    // The handed body in its rest pose, as its animator found it.
    far.Object().GetComponent<Animator>()->RestoreRest();
    std::vector<const SceneObject*> got{far.Body()}, want{twinBody.Body()};
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        const SceneObject& g = *got[i];
        const SceneObject& w = *want[i];
        ASSERT_EQ(g.Name(), w.Name());
        const Transform &gt = g.GetTransform(), &wt = w.GetTransform();
        EXPECT_TRUE(std::memcmp(&gt.LocalPosition(), &wt.LocalPosition(), sizeof(glm::vec3)) == 0) << g.Name();
        EXPECT_TRUE(std::memcmp(&gt.LocalRotation(), &wt.LocalRotation(), sizeof(glm::quat)) == 0) << g.Name();
        EXPECT_EQ(gt.LocalScale(), wt.LocalScale()) << g.Name();
        const auto* gotMesh = g.GetComponent<MeshRenderer>();
        const auto* wantMesh = w.GetComponent<MeshRenderer>();
        ASSERT_EQ(gotMesh == nullptr, wantMesh == nullptr) << g.Name();
        if (gotMesh) {
            EXPECT_EQ(gotMesh->GetColor(), wantMesh->GetColor()) << g.Name();
            EXPECT_EQ(gotMesh->GetMesh(), wantMesh->GetMesh()) << g.Name();
            // The parts take their shapes from this character; the signs from nobody.
            EXPECT_EQ(gotMesh->shapeSource.Get(),
                      wantMesh->shapeSource.Missing() ? nullptr : far.Object().GetComponent<SkinnedMesh>())
                << g.Name();
        }
        const auto* gr = g.GetComponent<RigidBody>();
        ASSERT_EQ(gr == nullptr, w.GetComponent<RigidBody>() == nullptr) << g.Name();
        if (gr) {
            EXPECT_TRUE(gr->IsKinematic()) << g.Name();
        }
        for (const SceneObject* c : g.Children())
            if (!c->Destroying()) got.push_back(c);
        for (const SceneObject* c : w.Children()) want.push_back(c);
    }
    EXPECT_EQ(got.size(), want.size());
    // Its signs are this character's, showing its mood.
    ASSERT_NE(farNpc->dangerMarker(), nullptr);
    EXPECT_TRUE(farNpc->dangerMarker()->IsChildOf(*far.Body()));
    EXPECT_TRUE(farNpc->dangerMarker()->ActiveSelf());
    EXPECT_FALSE(farNpc->inviteMarker()->ActiveSelf());
    // And its animator moves it.
    const glm::quat rest = far.Object().FindChild("Body/Hips/Spine")->GetTransform().LocalRotation();
    Frames(20);
    EXPECT_NE(far.Object().FindChild("Body/Hips/Spine")->GetTransform().LocalRotation(), rest);
}

// A body is handed on only to a character whose ragdoll falls on the same
// physics layer; another builds its own.
TEST_F(Activation, ABodyGoesOnlyToACharacterWhoseRagdollFallsAlike) {
    CharacterBody& near = CrowdCharacter(10);
    CharacterBody& far = CrowdCharacter(200);
    far.ragdollLayer = near.ragdollLayer + 1;
    Frames(2);
    ASSERT_TRUE(near.HasBody());
    const Handle<SceneObject> given = near.Body();
    player->GetTransform().SetPosition({0, 0, 160});
    Frames(2);
    ASSERT_TRUE(far.HasBody());
    EXPECT_TRUE(given.Missing());  // not kept either: nobody of its kind may come
    EXPECT_EQ(far.Object().FindChild("Body/Hips")->Layer(), far.ragdollLayer);
}

TEST_F(Activation, AHeldCharacterKnockedFarAwayFallsWithABody) {
    CharacterBody& far = CrowdCharacter(300);
    Frames(2);
    ASSERT_FALSE(far.HasBody());
    auto* npc = far.Object().GetComponent<BumpableNPC>();
    npc->ProcessObstacleBump();
    ASSERT_TRUE(far.HasBody());
    const RigidBody* hips = far.Object().FindChild("Body/Hips")->GetComponent<RigidBody>();
    EXPECT_FALSE(hips->IsKinematic());
    const float startY = hips->GetTransform().Position().y;
    Frames(30);
    EXPECT_LT(hips->GetTransform().Position().y, startY - 0.1f);
    EXPECT_TRUE(far.HasBody());  // a fallen character keeps it
}

// The shipped character's danger sign and invite disc are made with its body
// and show the mood it has at that moment, however it changed while it had none.
TEST_F(Activation, MarkersComeWithTheBodyAndShowTheMoodOfTheMoment) {
    CharacterBody& near = CrowdCharacter(10);
    CharacterBody& far = CrowdCharacter(200);
    auto* farNpc = far.Object().GetComponent<BumpableNPC>();
    farNpc->startSizeAddition = 1.0f;  // larger than the player: angry
    farNpc->OnCreate();
    Frames(2);
    auto* nearNpc = near.Object().GetComponent<BumpableNPC>();
    ASSERT_NE(nearNpc->inviteMarker(), nullptr);
    EXPECT_TRUE(nearNpc->inviteMarker()->ActiveSelf());
    EXPECT_FALSE(nearNpc->dangerMarker()->ActiveSelf());
    EXPECT_TRUE(nearNpc->dangerMarker()->IsChildOf(*near.Body()));
    EXPECT_TRUE(nearNpc->dangerObject.Missing());  // the authored reference stays as the file has it
    EXPECT_EQ(farNpc->dangerMarker(), nullptr);    // no body, no sign
    EXPECT_EQ(farNpc->currentMode(), BumpableNPC::Mode::Angry);
    player->GetTransform().SetPosition({0, 0, 160});
    Frames(1);
    ASSERT_NE(farNpc->dangerMarker(), nullptr);
    EXPECT_TRUE(farNpc->dangerMarker()->ActiveSelf());
    EXPECT_FALSE(farNpc->inviteMarker()->ActiveSelf());
    Frames(1);
    EXPECT_EQ(nearNpc->dangerMarker(), nullptr);  // gone with the body given back
    EXPECT_EQ(nearNpc->inviteMarker(), nullptr);
}

}  // namespace
}  // namespace bb::game::testing
