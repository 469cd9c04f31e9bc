/*
 * Plays out a punch that falls short in a small hand-built level, with water, a body and a camera
 * that follows it. One frame runs before Show() so the hidden banner can be checked, then the body
 * is moved under the surface and Show() swaps the camera's target for a hold point. Half a second
 * of frames then shows that the banner has settled and the camera still ignores the body.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Water.h"
#include "engine/tween/TweenSystem.h"
#include "src/gameplay/finale/MissedBeat.h"

namespace bb::game {
namespace {

void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
}

// The punch fell short: the banner stamps in and the flight camera stops following the body down,
// holding over the spot where it went into the water.
TEST(MissedBeat, StampsTheBannerAndHoldsTheCameraOverTheSplash) {
    InstallTweens(Ctx());
    World& w = Ctx().world;
    SceneObject& level = w.CreateObject("Finale");
    // Only the height of the water matters to the hold point: it lies at z 40, while the camera is
    // later held at z 30, where the body is.
    w.CreateObject("Water", &level).AddComponent<Water>().GetTransform().SetPosition({0, -1.5f, 40});
    SceneObject& body = w.CreateObject("Final NPC", &level);
    SceneObject& camObj = w.CreateObject("Punch Camera", &level);
    VirtualCamera& cam = camObj.AddComponent<VirtualCamera>();
    FollowFraming& framing = camObj.AddComponent<FollowFraming>();
    framing.damping = 0.12f;
    cam.SetFollow(&body);
    SceneObject& screen = w.CreateObject("Missed");
    SceneObject& banner = w.CreateObject("Missed Banner", &screen);
    MissedBeat& beat = screen.AddComponent<MissedBeat>();
    beat.banner = &banner;
    Frames(1);
    EXPECT_FALSE(banner.ActiveSelf()) << "hidden until the punch falls short";

    body.GetTransform().SetPosition({1, -2.5f, 30});  // sinking, under the surface
    beat.Show();
    EXPECT_TRUE(banner.ActiveSelf());
    EXPECT_FLOAT_EQ(banner.GetTransform().LocalScale().x, beat.stampFrom);
    ASSERT_NE(beat.HoldPoint(), nullptr);
    EXPECT_EQ(cam.Follow(), beat.HoldPoint());
    // x and z come from the body and y from the water, so a body at (1, -2.5, 30) over water at
    // -1.5 gives (1, -1.5, 30).
    EXPECT_EQ(beat.HoldPoint()->GetTransform().Position(), glm::vec3(1, -1.5f, 30)) << "on the surface, not under it";
    EXPECT_EQ(framing.damping, beat.holdGlide) << "it glides there slowly";
    EXPECT_TRUE(beat.HoldPoint()->IsChildOf(level)) << "it goes with the level";
    body.GetTransform().SetPosition({1, -6, 30});
    Frames(30);
    EXPECT_FLOAT_EQ(banner.GetTransform().LocalScale().x, 1.0f) << "stamped down to its own size";
    EXPECT_EQ(cam.Follow(), beat.HoldPoint()) << "the sinking body is not followed";
}

}  // namespace
}  // namespace bb::game
