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

TEST(Effects, BurstsShareOnePoolLeaveNothingShownAndDrawNoGameRandomness) {
    SceneObject& o = Ctx().world.CreateObject("npc");
    o.GetTransform().SetPosition({2, 0, 5});
    ParticleBurst& burst = o.AddComponent<ParticleBurst>();
    ParticleBurst& other = Ctx().world.CreateObject("npc 2").AddComponent<ParticleBurst>();
    auto shown = [] {
        int n = 0;
        for (SceneObject* r : Ctx().world.Roots())
            if (r->Name() == "[POOLER]_Particle")
                for (SceneObject* c : r->Children()) n += c->ActiveSelf();
        return n;
    };
    Random probe = Ctx().random;
    burst.Burst();
    const size_t pooled = Ctx().world.ObjectCount();
    EXPECT_EQ(shown(), burst.count);
    EXPECT_EQ(Ctx().random.Next(), probe.Next());
    Frames(2);
    other.Burst();
    EXPECT_EQ(shown(), 2 * burst.count);
    EXPECT_EQ(Ctx().world.ObjectCount(), pooled);  // the second burst made nothing new
    Frames(int(burst.life * 60) + 3);
    EXPECT_EQ(shown(), 0);
    // More cubes than the pool holds: the first ones are taken back, none is made.
    burst.count = ParticleBurst::kPoolSize + 5;
    burst.Burst();
    EXPECT_EQ(shown(), ParticleBurst::kPoolSize);
    EXPECT_EQ(Ctx().world.ObjectCount(), pooled);
}

}  // namespace
}  // namespace bb::game
