#include <gtest/gtest.h>

#include "engine/core/Context.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/VirtualCamera.h"
#include "src/gameplay/effects/CameraShake.h"
#include "src/gameplay/effects/ParticleBurst.h"

namespace bb::game {
namespace {

void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
}

TEST(Effects, ShakeEndsOnTheFramingsRestOffsetEvenWhenRetriggered) {
    SceneObject& cam = Ctx().world.CreateObject("camera");
    cam.AddComponent<VirtualCamera>();
    FollowFraming& f = cam.AddComponent<FollowFraming>();
    f.trackedObjectOffset = {0, 1, 0};
    CameraShake& shake = Ctx().world.CreateObject("player").AddComponent<CameraShake>();
    shake.Shake();
    Frames(5);
    EXPECT_NE(f.trackedObjectOffset, glm::vec3(0, 1, 0));
    shake.Shake();  // again mid-shake: the rest stays the first one
    Frames(60);
    EXPECT_EQ(f.trackedObjectOffset, glm::vec3(0, 1, 0));
}

TEST(Effects, BurstLeavesNothingBehindAndDrawsNoGameRandomness) {
    SceneObject& o = Ctx().world.CreateObject("npc");
    ParticleBurst& burst = o.AddComponent<ParticleBurst>();
    const size_t before = Ctx().world.ObjectCount();
    Random probe = Ctx().random;
    burst.Burst();
    EXPECT_EQ(Ctx().world.ObjectCount(), before + size_t(burst.count));
    EXPECT_EQ(Ctx().random.Next(), probe.Next());
    Frames(int(burst.life * 60) + 3);
    EXPECT_EQ(Ctx().world.ObjectCount(), before);
}

}  // namespace
}  // namespace bb::game
