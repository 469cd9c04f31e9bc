/*
 * Checks how virtual cameras drive the main camera. The fixture puts a brain on the main camera's
 * object; the tests add virtual cameras to the same world, change their priority, enabled state or
 * transform, and run whole frames. Position flows from a followed target through the framing
 * component to a virtual camera, and from the live virtual camera through the brain to the main
 * transform. The live choice can be read straight after a change, while the transforms are checked
 * only after a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/VirtualCamera.h"

namespace bb {
namespace {

constexpr double kDt = 1.0 / 60.0;

class CameraRig : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), kDt);
    }
    VirtualCamera& MakeCamera(const char* name, int priority) {
        SceneObject& o = Ctx().world.CreateObject(name);
        VirtualCamera& c = o.AddComponent<VirtualCamera>();
        c.priority = priority;
        return c;
    }
    // Must stay declared before brain: members are initialised in declaration order, and brain's
    // initialiser calls into main.
    SceneObject& main = Ctx().world.CreateObject("Main Camera");
    CameraBrain& brain = main.AddComponent<CameraBrain>();
};

TEST_F(CameraRig, TheLiveCameraIsTheEnabledOneOfHighestPriorityLatestEnabledFirst) {
    VirtualCamera& follow = MakeCamera("follow", 10);
    VirtualCamera& finale = MakeCamera("finale", 10);
    VirtualCamera& punch = MakeCamera("punch", 5);
    EXPECT_EQ(VirtualCamera::Live(), &finale) << "equal priority: the later enabled";
    finale.SetEnabled(false);
    EXPECT_EQ(VirtualCamera::Live(), &follow);
    finale.SetEnabled(true);
    EXPECT_EQ(VirtualCamera::Live(), &finale);
    follow.SetEnabled(false);
    follow.SetEnabled(true);
    EXPECT_EQ(VirtualCamera::Live(), &follow) << "re-enabling makes it the latest";
    punch.priority = 20;
    EXPECT_EQ(VirtualCamera::Live(), &punch) << "priority beats order";
    punch.Object().SetActive(false);
    // Punch still has priority 20, so only its inactive object rules it out; of the two left at
    // 10, follow was enabled last.
    EXPECT_EQ(VirtualCamera::Live(), &follow) << "an inactive object's camera is not live";
    follow.SetEnabled(false);
    finale.SetEnabled(false);
    EXPECT_EQ(VirtualCamera::Live(), nullptr);
    Frames(1);  // no live camera: the brain leaves the main camera alone
    EXPECT_EQ(main.GetTransform().Position(), glm::vec3(0));
}

TEST_F(CameraRig, FollowFramingKeepsItsDistanceBehindTheTargetAndTheBrainCopiesIt) {
    VirtualCamera& cam = MakeCamera("follow", 10);
    cam.GetTransform().SetEulerAngles({30, 0, 0});  // pitched down, looking along +z
    FollowFraming& framing = cam.Object().AddComponent<FollowFraming>();
    SceneObject& target = Ctx().world.CreateObject("CamFollower");
    target.GetTransform().SetPosition({3, 0, 50});
    cam.SetFollow(&target);
    ASSERT_EQ(cam.GetBody(), &framing) << "the positioning component is reachable";
    Frames(1);
    const glm::vec3 forward = cam.GetTransform().Forward();
    // The test has set no distance yet, so the 10 here is the framing's default.
    EXPECT_NEAR(glm::distance(main.GetTransform().Position(), glm::vec3(3, 0, 50) - forward * 10.0f), 0.0f, 1e-4f);
    EXPECT_GT(main.GetTransform().Position().y, 0.0f);
    // A quaternion and its negative stand for the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(main.GetTransform().Rotation(), cam.GetTransform().Rotation())), 1.0f, 1e-6f);

    framing.cameraDistance = 145.0f / 12.0f;
    target.GetTransform().SetPosition({0, 0, 80});
    Frames(1);
    EXPECT_NEAR(glm::distance(main.GetTransform().Position(), glm::vec3(0, 0, 80)), 145.0f / 12.0f, 1e-4f);
    EXPECT_EQ(brain.ActiveVirtualCamera(), &cam);

    // The target dies: the camera stays where it was.
    const glm::vec3 last = main.GetTransform().Position();
    Ctx().world.Destroy(target);
    Frames(2);
    EXPECT_EQ(main.GetTransform().Position(), last);
}

TEST_F(CameraRig, ACameraWithoutABodyIsShownFromItsOwnTransform) {
    VirtualCamera& still = MakeCamera("still", 10);
    still.GetTransform().SetPosition({1, 2, 3});
    EXPECT_EQ(still.GetBody(), nullptr);
    Frames(1);
    EXPECT_EQ(main.GetTransform().Position(), glm::vec3(1, 2, 3));
}

TEST_F(CameraRig, ABlendEasesFromTheOldViewToTheNewAndAZeroBlendCuts) {
    VirtualCamera& a = MakeCamera("a", 10);
    VirtualCamera& b = MakeCamera("b", 5);
    b.GetTransform().SetPosition({10, 0, 0});
    // This frame lets the brain take up a, so that raising b afterwards is a change with an old
    // view to blend from.
    Frames(1);
    brain.blendTime = 1.0f;
    b.priority = 20;
    // 31 frames are about 0.52 s of a 1 s blend, so an ease that is symmetric about its middle has
    // x just past 5 on the way from 0 to 10.
    Frames(31);
    EXPECT_TRUE(brain.Blending());
    EXPECT_NEAR(main.GetTransform().Position().x, 5.0f, 0.5f);
    // Now 71 frames, about 1.18 s, have passed: the blend is over and the position must match
    // exactly.
    Frames(40);
    EXPECT_FALSE(brain.Blending());
    EXPECT_EQ(main.GetTransform().Position(), glm::vec3(10, 0, 0));

    brain.blendTime = 0.0f;
    a.priority = 30;
    Frames(1);
    EXPECT_EQ(main.GetTransform().Position(), glm::vec3(0, 0, 0));
}

}  // namespace
}  // namespace bb
