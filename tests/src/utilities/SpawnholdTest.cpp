/*
 * Checks an object pool that makes its copies up front, hands them out on call, and takes them
 * back when a lifetime runs out or recycling is on. The Pool fixture writes the Spark templates
 * and a spawn point, and Make configures a pooler while it is inactive, so that activation builds
 * the pool from the finished fields. Tests then call CallObject by count or with a target object,
 * step time with Frames, and read the result from the copies' active flags, their positions and
 * the captured log. Further tests cover pools shared between poolers, forces on the copies'
 * bodies, bad setups and a scene that drives the pool from events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/core/runtime/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Blueprint.h"
#include "engine/scene/SceneManager.h"
#include "src/utilities/Spawnhold.h"
#include "tests/engine/scene/ContentFixture.h"

namespace bb::game {
namespace {

const char* const kExceeded =
    "Pooler calls exceeded the limit of the pool size. Either increase the pool size or make sure the objects "
    "disable themselves after a shorter lifetime.";
constexpr double kDt = 1.0 / 60.0;

// A pool of "Spark" copies over a throw-away content folder. Sparks start at
// (9, 9, 9), so a copy that was placed shows it.
class Pool : public test::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        nlohmann::json spark = {{"id", 1}, {"name", "Spark"}, {"position", {9, 9, 9}}};
        Write("templates/Spark", {{"objects", {spark}}});
        // The component is added after the first template was written, so plain sparks have no
        // body. Without gravity, a pushed body's velocity comes from the applied force alone.
        spark["components"] = {{{"type", "PlanarBody"}, {"fields", {{"gravityScale", 0}, {"mass", 2}}}}};
        Write("templates/Body Spark", {{"objects", {spark}}});
        spawn_ = &EngineWorld().CreateObject("Spawn");
        spawn_->GetTransform().SetPosition({1, 2, 3});
    }
    // A pooler set up by tweak before it is created (its object starts inactive).
    template <class F>
    Spawnhold& Make(F tweak, const char* path = "templates/Spark") {
        SceneObject& o = EngineWorld().CreateObject("Pooler");
        o.SetActive(false);
        Spawnhold& p = o.AddComponent<Spawnhold>();
        p.SpawnableObject = path;
        p.PoolSize = 3;
        p.SpawnPosition = spawn_;
        tweak(p);
        o.SetActive(true);
        return p;
    }
    Spawnhold& Make() {
        return Make([](Spawnhold&) {});
    }
    // Gives one digit per copy in pool order, so "110" means that copies 0 and 1 are in use and
    // copy 2 is free.
    static std::string Active(const Spawnhold& p) {
        std::string s;
        for (const auto& h : p.PoolContents) s += h->ActiveSelf() ? '1' : '0';
        return s;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), kDt);
    }
    // Points at an object of the world, so it has to be set again after ResetContext and must not
    // be used once the object is destroyed.
    SceneObject* spawn_ = nullptr;
};

TEST_F(Pool, MakesNamedInactiveCopiesUnderItsHolder) {
    Spawnhold& p = Make();
    ASSERT_TRUE(p.PoolCreated);
    SceneObject* holder = nullptr;
    // The holder is a root object of its own and not a child of the pooler, so it is looked up by
    // name among the roots.
    for (SceneObject* r : EngineWorld().Roots())
        if (r->Name() == "[POOLER]_Spark") holder = r;
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->Children().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SceneObject* c = holder->Children()[size_t(i)];
        EXPECT_EQ(c->Name(), "[POOLED]_Spark_" + std::to_string(i));
        EXPECT_FALSE(c->ActiveSelf());
        EXPECT_EQ(p.PoolContents[size_t(i)].Get(), c);
        EXPECT_EQ(c->GetTransform().Position(), glm::vec3(9, 9, 9));
    }
    // LifeTime is left at 0 here, and a pool without a lifetime keeps no timing records.
    EXPECT_TRUE(p.lifeTimeDatas.empty());
}

TEST_F(Pool, CountedCallsRecycleOrWarn) {
    struct Case {
        const char* what;
        std::string before;  // which copies are active before the call
        bool recycle, warnings;
        int32_t times;
        std::string after;
        std::string placed;  // which copies stand at the spawn point after the call
        int warned;
    };
    // Free copies are taken first, in pool order. If too few are free, recycling calls the first
    // active copies again for the missing number; without it the call falls short and warns if
    // warnings are on. A counted call that recycles does not warn, even with warnings on, as
    // "recycle one" shows.
    const std::vector<Case> cases = {
        {"two of three free", "000", false, false, 2, "110", "110", 0},
        {"none free, warnings on", "111", false, true, 1, "111", "000", 1},
        {"none free, silent", "111", false, false, 1, "111", "000", 0},
        {"recycle one", "111", true, true, 1, "111", "100", 0},
        {"recycle two", "111", true, false, 2, "111", "110", 0},
        // The free copy first, then the first two active ones (copy 0 again, and 1): three calls.
        {"shortfall of two", "011", true, false, 3, "111", "110", 0},
        {"zero calls", "000", true, true, 0, "000", "000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh context, which is why the spawn point is made anew before
        // Make hands it to the pooler.
        ResetContext();
        spawn_ = &EngineWorld().CreateObject("Spawn");
        spawn_->GetTransform().SetPosition({1, 2, 3});
        Spawnhold& p = Make([&](Spawnhold& s) {
            s.RecycleOldObjects = c.recycle;
            s.ShowExcessionWarnings = c.warnings;
            s.PositionOffsets = {0, 10, 0};
        });
        // Switching copies on by hand leaves them at (9, 9, 9), so an active copy that the call
        // did not touch is not mistaken for a placed one.
        for (size_t i = 0; i < 3; ++i) p.PoolContents[i]->SetActive(c.before[i] == '1');
        LogCapture log;
        p.CallObject(c.times);
        EXPECT_EQ(Active(p), c.after);
        std::string placed;
        // The counted form adds PositionOffsets to the spawn point: (1, 2, 3) + (0, 10, 0) = (1,
        // 12, 3).
        for (const auto& h : p.PoolContents) placed += h->GetTransform().Position() == glm::vec3(1, 12, 3) ? '1' : '0';
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned);
        if (c.warned) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, kExceeded));
        }
    }
}

TEST_F(Pool, TransformCallPlacesOneCopyWithoutOffsetAndWarnsWhenFull) {
    Spawnhold& p = Make([](Spawnhold& s) {
        s.PositionOffsets = {0, 10, 0};
        s.ApplyRotation = true;
        s.ApplyScale = true;
        s.ShowExcessionWarnings = true;
        s.SpawnPosition.Reset();  // this form never looks at it
    });
    SceneObject& at = EngineWorld().CreateObject("At");
    at.GetTransform().SetPosition({4, 5, 6});
    at.GetTransform().SetEulerAngles({0, 90, 0});
    at.GetTransform().SetLocalScale({2, 2, 2});
    // Each call takes one free copy, so three calls use up the pool of three and the next one
    // finds it full.
    for (int i = 0; i < 3; ++i) p.CallObject(Handle<SceneObject>(&at));
    EXPECT_EQ(Active(p), "111");
    const Transform& t = p.PoolContents[2]->GetTransform();
    // The offset of 10 in y is left out; with it the copy would stand at (4, 15, 6).
    EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(4, 5, 6)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(t.EulerAngles(), glm::vec3(0, 90, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 2, 2));
    LogCapture log;
    p.CallObject(Handle<SceneObject>(&at));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kExceeded));
    // Recycling still warns after calling the first active copy again.
    p.RecycleOldObjects = true;
    // Copy 0 already stands at the target from the first call, so it is moved away to make its
    // second placement visible.
    p.PoolContents[0]->GetTransform().SetPosition({0, 0, 0});
    p.CallObject(Handle<SceneObject>(&at));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_NEAR(glm::distance(p.PoolContents[0]->GetTransform().Position(), glm::vec3(4, 5, 6)), 0.0f, 1e-5f);
}

TEST_F(Pool, MisconfiguredCallsAreLoggedAndLeaveTheCopyFree) {
    Spawnhold& p = Make([](Spawnhold& s) { s.SpawnPosition.Reset(); });
    LogCapture log;
    p.CallObject(2);
    // A missing spawn point stops the whole call, so asking for two copies gives one warning and
    // not two.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Pooler was invoked to call an object, but there is no spawn position "
                             "to do the spawn the object into."));
    p.SpawnPosition = spawn_;
    p.ApplyPosition = false;
    p.CallObject(2);
    p.CallObject(Handle<SceneObject>(spawn_));
    // One error comes from the counted call and one from the transform form. Rotation and scale
    // are off by default, so clearing ApplyPosition leaves nothing to apply.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "A pooler was invoked to call an object, but all the position "
                             "restraints are inactive, please active at least one."));
    EXPECT_EQ(Active(p), "000");
    // A destroyed spawn point counts as missing.
    p.ApplyPosition = true;
    EngineWorld().Destroy(*spawn_);
    Frames(1);
    p.CallObject(1);
    // The count includes the warning from the start of the test, so this call added exactly one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(Pool, RecyclingAnEmptyPoolWarnsOnceAndStops) {
    Spawnhold& empty = Make([](Spawnhold& s) {
        s.PoolSize = 0;
        s.RecycleOldObjects = true;
        s.ShowExcessionWarnings = true;
    });
    LogCapture log;
    empty.CallObject(3);
    // With no copy to recycle, the call gives up at the first of the three requested instead of
    // warning for each.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    empty.CallObject(Handle<SceneObject>(spawn_));
    // The transform form adds its excess warning after the recycle step gave up.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kExceeded));
}

TEST_F(Pool, LifetimesExpireAndANewCallRestartsThem) {
    Spawnhold& p = Make([](Spawnhold& s) {
        s.PoolSize = 1;
        s.LifeTime = 2.0f;
        s.RecycleOldObjects = true;
    });
    // The timing record exists as soon as the pool does, before any copy has been called.
    ASSERT_EQ(p.lifeTimeDatas.size(), 1u);
    p.CallObject(1);
    EXPECT_EQ(p.lifeTimeDatas[0]->Object.Get(), p.PoolContents[0].Get());
    Frames(119);
    EXPECT_EQ(Active(p), "1");
    Frames(1);  // 2 s at 60 frames a second end on frame 120
    EXPECT_EQ(Active(p), "0");

    p.CallObject(1);
    // The first timer would end 30 frames after this point. The second call has to replace it, so
    // the copy lives for 120 more frames, counted below as 60 + 59 + 1.
    Frames(90);  // 1.5 s: recycled and called again, for a fresh 2 s
    p.CallObject(1);
    Frames(60);  // the first timer would have run out here
    EXPECT_EQ(Active(p), "1");
    Frames(59);
    EXPECT_EQ(Active(p), "1");
    Frames(1);
    EXPECT_EQ(Active(p), "0");
}

TEST_F(Pool, SharingPoolersUseTheOwnersCopiesAndLifetime) {
    Spawnhold& owner = Make();
    SceneObject& other = EngineWorld().CreateObject("Other Spawn");
    other.GetTransform().SetPosition({-5, 0, 0});
    Spawnhold& sharer = Make([&](Spawnhold& s) {
        s.SharedPool = &owner;
        s.LifeTime = 5.0f;
        s.SpawnPosition = &other;
    });
    EXPECT_FALSE(sharer.PoolCreated);
    ASSERT_EQ(sharer.PoolContents.size(), 3u);
    // The sharer holds handles to the owner's very copies, so a call through either pooler changes
    // what both see as free.
    EXPECT_EQ(sharer.PoolContents[1], owner.PoolContents[1]);
    sharer.CallObject(1);
    // The copies belong to the owner, but the place comes from the sharer's own SpawnPosition.
    EXPECT_EQ(owner.PoolContents[0]->GetTransform().Position(), glm::vec3(-5, 0, 0));
    // The owner's LifeTime of 0 rules: the copy never expires.
    Frames(400);
    EXPECT_EQ(Active(owner), "100");
    owner.CallObject(1);
    // Copy 0 is still in use through the sharer, so the owner's call takes copy 1.
    EXPECT_EQ(Active(sharer), "110");
}

TEST_F(Pool, ASharerWaitsFrameByFrameForItsOwner) {
    SceneObject& ownerObject = EngineWorld().CreateObject("Owner");
    ownerObject.SetActive(false);
    Spawnhold& owner = ownerObject.AddComponent<Spawnhold>();
    owner.SpawnableObject = "templates/Spark";
    owner.LifeTime = 1.0f;
    Spawnhold& sharer = Make([&](Spawnhold& s) { s.SharedPool = &owner; });
    // The owner is inactive and has no pool yet. The sharer then stays empty and tries again on
    // later frames instead of building copies itself.
    EXPECT_TRUE(sharer.PoolContents.empty());
    Frames(3);
    EXPECT_TRUE(sharer.PoolContents.empty());
    ownerObject.SetActive(true);
    Frames(1);
    // The owner's default PoolSize of 5 counts here, not the 3 that Make gave the sharer.
    ASSERT_EQ(sharer.PoolContents.size(), 5u);
    ASSERT_EQ(sharer.lifeTimeDatas.size(), 5u);
    // Records are shared: a call through the sharer is timed by the owner's LifeTime.
    sharer.CallObject(1);
    EXPECT_EQ(owner.lifeTimeDatas[0]->Object, owner.PoolContents[0]);
    // The owner's 1 s lifetime is 60 frames, and it ends the copy although the sharer made the
    // call.
    Frames(60);
    EXPECT_EQ(Active(owner), "00000");
}

TEST_F(Pool, ForcesPushTheCopiesBodies) {
    InstallPhysics(Ctx());
    Spawnhold& p = Make(
        [](Spawnhold& s) {
            s.ApplyForceOnSpawn = true;
            s.Force = {4, 10};
            s.ForceMode = PlanarForce::Impulse;
        },
        "templates/Body Spark");
    ASSERT_EQ(p.rigidbodies.size(), 3u);
    p.CallObject(1);
    // An impulse changes the velocity at once, so no frame is needed before reading it: (4, 10) /
    // 2 = (2, 5).
    EXPECT_EQ(p.rigidbodies[0]->Velocity(), glm::vec2(2, 5));  // impulse / mass 2

    // A burst draws x in [-Fx, Fx] and y in [Fy / 2, Fy].
    p.BurstForce = true;
    p.RecycleOldObjects = true;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 300; ++i) {
        // With all velocities cleared, the one body that moves afterwards belongs to the copy just
        // called. The first two rounds use the free copies, and later ones recycle copy 0.
        for (auto& b : p.rigidbodies) b->SetVelocity({0, 0});
        p.CallObject(1);
        for (auto& b : p.rigidbodies) {
            // Multiplying by the mass of 2 turns the velocity back into the drawn impulse. Its y
            // is at least 5, so skipping zero vectors never drops a draw.
            const glm::vec2 v = b->Velocity() * 2.0f;
            if (v == glm::vec2(0, 0)) continue;
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
    }
    EXPECT_GE(minX, -4.0f);
    EXPECT_LE(maxX, 4.0f);
    // The limits above hold for any number of draws, while these ask that the draws spread towards
    // the ends. With 300 draws, missing the outer eighth of the x range by chance is practically
    // impossible.
    EXPECT_LT(minX, -3.0f);
    EXPECT_GT(maxX, 3.0f);
    EXPECT_GE(minY, 5.0f);
    EXPECT_LE(maxY, 10.0f);
    EXPECT_LT(minY, 5.5f);

    // A continuous force acts over the next fixed step instead.
    p.BurstForce = false;
    p.ForceMode = PlanarForce::Force;
    for (auto& b : p.rigidbodies) b->SetVelocity({0, 0});
    p.CallObject(1);
    Frames(1);
    const glm::vec2 v = p.rigidbodies[0]->Velocity();
    EXPECT_GT(v.y, 0.0f);
    // Both axes are scaled by the same step time and mass, so the ratio stays 4 / 10 whatever the
    // step length. An impulse would have given y = 5 at once, which the next check rules out.
    EXPECT_NEAR(v.x / v.y, 0.4f, 1e-4f);
    EXPECT_LT(v.y, 5.0f);
}

TEST_F(Pool, ACopyWithoutABodyIsReportedWhenForceIsOn) {
    LogCapture log;
    Spawnhold& p = Make([](Spawnhold& s) { s.ApplyForceOnSpawn = true; });
    // The body is looked up while the pool is built, giving one error for each of the three
    // copies. The capture therefore has to start before Make.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "No rigid body was found on the object to call, when there is a setting for force."));
    p.CallObject(1);  // nothing to push, nothing breaks
    EXPECT_EQ(Active(p), "100");
}

TEST_F(Pool, ABadTemplateIsReportedAndMakesNoCopies) {
    // The JSON breaks off in the middle of an object, so it cannot be parsed.
    WriteText("templates/Broken.json", "{\"objects\": [ {\"id\": 1, ");
    LogCapture log;
    Spawnhold& p = Make([](Spawnhold&) {}, "templates/Broken");
    EXPECT_TRUE(p.PoolContents.empty());
    // The pool counts as created even though it is empty, and the failure is logged once rather
    // than once per wanted copy.
    EXPECT_TRUE(p.PoolCreated);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
    p.CallObject(1);  // nothing to call, nothing breaks
}

TEST_F(Pool, MovingTheSpawnPoint) {
    Spawnhold& p = Make([](Spawnhold& s) { s.ApplyScale = true; });
    p.ChangeSpawnLocation(glm::vec3(7, 0, 7), glm::quat(1, 0, 0, 0), glm::vec3(3, 3, 3));
    // The form that takes a position, rotation and scale moves the pooler's own object and makes
    // that the spawn point; spawn_ itself stays where it was.
    EXPECT_EQ(p.SpawnPosition.Get(), &p.Object());
    EXPECT_EQ(p.GetTransform().Position(), glm::vec3(7, 0, 7));
    p.CallObject(1);
    EXPECT_EQ(p.PoolContents[0]->GetTransform().Position(), glm::vec3(7, 0, 7));
    EXPECT_EQ(p.PoolContents[0]->GetTransform().LocalScale(), glm::vec3(3, 3, 3));
    p.ChangeSpawnLocation(Handle<SceneObject>(spawn_));
    p.CallObject(1);
    EXPECT_EQ(p.PoolContents[1]->GetTransform().Position(), glm::vec3(1, 2, 3));
}

TEST_F(Pool, AuthoredPoolIsCalledFromAnEventList) {
    // Numbers in the fields refer to ids: SpawnPosition 1 is an object, while SharedPool 3 is the
    // component with id 3 on the Pooler. The two events cover both call forms, by count and at
    // object 5.
    Write("scenes/Pooled", nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Spawn", "position": [0, 4, 0]},
        {"id": 2, "name": "Pooler", "components": [{"type": "Spawnhold", "id": 3, "fields": {
            "SpawnableObject": "templates/Spark", "PoolSize": 2, "SpawnPosition": 1, "ForceMode": "Impulse"}}]},
        {"id": 4, "name": "Sharer", "components": [{"type": "Spawnhold", "fields": {"SharedPool": 3}}]},
        {"id": 5, "name": "Starter", "components": [{"type": "StartEvent", "fields": {"Event": [
            {"target": 2, "component": "Spawnhold", "op": "CallObject", "arg": 1},
            {"target": 2, "component": "Spawnhold", "op": "CallObjectAt", "arg": 5}]}}]}]})"));
    Write("build", {{"scenes", {"Pooled"}}});
    InstallScenes(Ctx());
    SceneManager::Get().LoadNow("Pooled");
    Frames(1);
    const Spawnhold* pooler = nullptr;
    // The Sharer carries a Spawnhold too, so the owner is picked by its object's name.
    for (Spawnhold* s : EngineWorld().FindAll<Spawnhold>())
        if (s->Object().Name() == "Pooler") pooler = s;
    ASSERT_NE(pooler, nullptr);
    const Spawnhold& p = *pooler;
    EXPECT_EQ(p.ForceMode, PlanarForce::Impulse);
    EXPECT_EQ(Active(p), "11");
    EXPECT_EQ(p.PoolContents[0]->GetTransform().Position(), glm::vec3(0, 4, 0));
    // The Starter has no position and stands at the origin. A spark starts at (9, 9, 9), so this
    // shows that the event's argument was resolved to that object.
    EXPECT_EQ(p.PoolContents[1]->GetTransform().Position(), glm::vec3(0, 0, 0));
    for (Spawnhold* s : EngineWorld().FindAll<Spawnhold>()) EXPECT_EQ(s->PoolContents.size(), 2u) << s->Object().Name();
}

}  // namespace
}  // namespace bb::game
