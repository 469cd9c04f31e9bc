/*
 * Checks how the flight rig prepares a body that already exists: it spreads a total mass over the
 * flying parts, hangs a landing sensor on a named bone and points a camera at that bone. Each test
 * builds the body in SetUp, adds the rig through AddRig and then asks for the flight camera. The
 * second test names a bone the body lacks and follows what the rig does without it.
 */
#include "tests/src/gameplay/GameplayFixture.h"

#include "engine/physics/SphereCollider.h"
#include "src/gameplay/finale/FinalNPCRig.h"
#include "src/gameplay/finale/FinalNPCTriggerLock.h"

namespace bb::game::testing {
namespace {

// A body as a character builds it at run time: Body/Hips/Chest below the root,
// with the root's own anchor body, and the rig added after it.
class FlightRig : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPhysics(Ctx());
        World& w = Ctx().world;
        root = &w.CreateObject("final npc");
        anchor = &root->AddComponent<RigidBody>();
        SceneObject& hips = w.CreateObject("Hips", &w.CreateObject("Body", root));
        parts = {&hips.AddComponent<RigidBody>(), &w.CreateObject("Chest", &hips).AddComponent<RigidBody>()};
        cam = &w.CreateObject("flight cam").AddComponent<VirtualCamera>();
        // Starts off, so that finding it enabled later shows FollowFlight's work.
        cam->SetEnabled(false);
    }
    // The bone is a path from the root, such as Body/Hips. The fields are filled between
    // BeginBuild and EndBuild, so they are set by the time the build ends.
    FinalNPCRig& AddRig(const std::string& bone) {
        World& w = Ctx().world;
        w.BeginBuild();
        FinalNPCRig& rig = root->AddComponent<FinalNPCRig>();
        rig.bodyMass = 9;
        rig.landingBone = bone;
        rig.landingLayer = 11;
        rig.flightCamera = cam;
        w.EndBuild({root});
        return rig;
    }
    SceneObject* root = nullptr;
    RigidBody* anchor = nullptr;
    std::vector<RigidBody*> parts;
    VirtualCamera* cam = nullptr;
};

TEST_F(FlightRig, SharesTheMassAndPutsALockedSensorOnTheBone) {
    FinalNPCRig& rig = AddRig("Body/Hips");
    EXPECT_EQ(anchor->mass, 1.0f);  // the anchor does not fly
    // The total of 9 is shared by hips and chest, 4.5 each; counting the anchor as well would give
    // 3.
    for (RigidBody* p : parts) EXPECT_FLOAT_EQ(p->mass, 4.5f);
    SceneObject* sensor = rig.LandingBone()->FindChild("Landing Sensor");
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->Layer(), 11);
    EXPECT_TRUE(sensor->GetComponent<SphereCollider>()->IsTrigger());
    ASSERT_NE(sensor->GetComponent<FinalNPCTriggerLock>(), nullptr);
    // The lock begins open, so a landing can still be taken.
    EXPECT_FALSE(sensor->GetComponent<FinalNPCTriggerLock>()->locked());
    rig.FollowFlight();
    EXPECT_TRUE(cam->Enabled());
    EXPECT_EQ(cam->Follow(), rig.LandingBone());
}

TEST_F(FlightRig, AMissingBoneIsReportedAndNothingIsAdded) {
    // Must exist before AddRig, since the error is logged while the rig is being built.
    LogCapture log;
    FinalNPCRig& rig = AddRig("Body/Pelvis");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(rig.LandingBone(), nullptr);
    EXPECT_TRUE(Ctx().world.FindAll<FinalNPCTriggerLock>().empty());
    rig.FollowFlight();
    // With no bone to follow, the call returns and leaves the camera without a target.
    EXPECT_EQ(cam->Follow(), nullptr);
}

}  // namespace
}  // namespace bb::game::testing
