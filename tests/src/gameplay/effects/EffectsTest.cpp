#include <gtest/gtest.h>

#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/VirtualCamera.h"
#include "src/gameplay/effects/CameraShake.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/effects/ParticleBurst.h"
#include "src/utilities/EventInvoker.h"
#include "tests/src/gameplay/GameplayFixture.h"

namespace bb::game {
namespace {

// Time is counted in steps of 1/60 s, so Frames(30) is half a second.
void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
}

class PlaysNothing : public Component {};
const bool playsNothingRegistered = TypeBuilder<PlaysNothing>("PlaysNothing").Done();

// The link reaches the first component that plays effects through its typed
// interface (the invoker here, whose entries call the probe), and fires nothing
// once that component is gone or when it names one that plays nothing.
TEST(Effects, AnEffectLinkFiresItsTargetsEntriesUntilTheTargetDies) {
    using testing::FxProbe;
    using testing::Journal;
    World& w = Ctx().world;
    SceneObject& o = w.CreateObject("fx");
    o.AddComponent<PlaysNothing>();
    EventInvoker& invoker = o.AddComponent<EventInvoker>();
    o.AddComponent<FxProbe>();
    for (const char* label : {"a", "b"}) {
        invoker.Events.push_back({label, {}});
        invoker.Events.back().UEvent.Add({o.GetHandle(), "FxProbe", "DoEventLabel", std::string("heard ") + label});
    }
    const EffectLink link = EffectLink::FindOn(o);
    link.Fire("b");
    link.FireEntry(0);
    link.Fire("no such label");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"fx:heard b", "fx:heard a"}));
    {
        LogCapture log;
        EXPECT_TRUE(EffectLink(Handle<PlaysNothing>(o.GetComponent<PlaysNothing>())).Missing());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "plays no effects"));
    }
    w.Destroy(o);
    w.FlushDestroyed();
    EXPECT_TRUE(link.Missing());
    link.Fire("a");
    EXPECT_EQ(Journal().size(), 2u);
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
    // One second outlasts the second shake. The comparison after it is exact, so the offset has to
    // be put back, not just come close.
    Frames(60);
    EXPECT_EQ(f.trackedObjectOffset, glm::vec3(0, 1, 0));
}

TEST(Effects, BurstsShareOnePoolLeaveNothingShownAndDrawNoGameRandomness) {
    SceneObject& o = Ctx().world.CreateObject("npc");
    o.GetTransform().SetPosition({2, 0, 5});
    ParticleBurst& burst = o.AddComponent<ParticleBurst>();
    ParticleBurst& other = Ctx().world.CreateObject("npc 2").AddComponent<ParticleBurst>();
    // Sums over every root of that name, so cubes in a second holder would be counted too.
    auto shown = [] {
        int n = 0;
        for (SceneObject* r : Ctx().world.Roots())
            if (r->Name() == "[POOLER]_Particle")
                for (SceneObject* c : r->Children()) n += c->ActiveSelf();
        return n;
    };
    // A copy taken before the burst: if the burst drew from the shared generator, the two next
    // values would differ.
    Random probe = Ctx().random;
    burst.Burst();
    // Taken after the first burst, so the count already includes the pool.
    const size_t pooled = Ctx().world.ObjectCount();
    EXPECT_EQ(shown(), burst.count);
    EXPECT_EQ(Ctx().random.Next(), probe.Next());
    Frames(2);
    other.Burst();
    EXPECT_EQ(shown(), 2 * burst.count);
    EXPECT_EQ(Ctx().world.ObjectCount(), pooled);  // the second burst made nothing new
    // The burst's life in frames, plus three to cover rounding and the last update.
    Frames(int(burst.life * 60) + 3);
    EXPECT_EQ(shown(), 0);
    // More cubes than the pool holds: the first ones are taken back, none is made.
    burst.count = ParticleBurst::kPoolSize + 5;
    burst.Burst();
    EXPECT_EQ(shown(), ParticleBurst::kPoolSize);
    EXPECT_EQ(Ctx().world.ObjectCount(), pooled);
}

// The pool's holder may sit anywhere: the cubes still fly in world space, each
// straight along its throw and falling by gravity, whatever the holder's place,
// turn and scale.
TEST(Effects, BurstCubesFlyInWorldSpaceUnderAMovedHolder) {
    SceneObject& o = Ctx().world.CreateObject("npc");
    o.GetTransform().SetPosition({2, 0, 5});
    ParticleBurst& burst = o.AddComponent<ParticleBurst>();
    burst.Burst();  // makes the pool
    // Lets the first cubes run out, so that those active later belong to the second burst.
    Frames(int(burst.life * 60) + 3);
    SceneObject* holder = nullptr;
    for (SceneObject* r : Ctx().world.Roots())
        if (r->Name() == "[POOLER]_Particle") holder = r;
    ASSERT_NE(holder, nullptr);
    Transform& h = holder->GetTransform();
    // Cubes moved in the holder's space would show it: the tilt would tip their fall sideways and
    // the scale would double it.
    h.SetPosition({3, 1, -4});
    h.SetRotation(QuatFromEuler({10, 90, 0}));
    h.SetLocalScale(glm::vec3(2.0f));
    // Long enough that no cube is taken away during the four sampled frames.
    burst.life = 10.0f;
    burst.Burst();
    std::vector<SceneObject*> cubes;
    for (SceneObject* c : holder->Children())
        if (c->ActiveSelf()) cubes.push_back(c);
    ASSERT_EQ(int(cubes.size()), burst.count);
    std::vector<std::vector<glm::vec3>> paths(cubes.size());
    for (int frame = 0; frame < 4; ++frame) {
        Frames(1);
        for (size_t i = 0; i < cubes.size(); ++i) paths[i].push_back(cubes[i]->GetTransform().Position());
    }
    // dt must match the step in Frames. The expected bend is -12 / 3600, about -0.0033 a frame,
    // well above the tolerance of 0.0001.
    const float dt = 1.0f / 60.0f, g = 12.0f;
    for (const std::vector<glm::vec3>& p : paths)
        for (size_t k = 2; k < p.size(); ++k) {
            // The second difference cancels the start point and the steady throw, leaving
            // acceleration times dt squared.
            const glm::vec3 bend = p[k] - 2.0f * p[k - 1] + p[k - 2];
            EXPECT_NEAR(bend.x, 0.0f, 1e-4f);
            EXPECT_NEAR(bend.y, -g * dt * dt, 1e-4f);
            EXPECT_NEAR(bend.z, 0.0f, 1e-4f);
            EXPECT_GT(glm::distance(p[k], p[k - 1]), 1e-3f);  // still flying, not left behind
        }
}

}  // namespace
}  // namespace bb::game
