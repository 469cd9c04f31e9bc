/*
 * Exercises rigid bodies, planar bodies and their colliders through whole frames: impulses,
 * kinematic switches, teleports, resting and sleeping, layers, fixed stepping and registration.
 * The tests share a fixture that supplies the world, the frame helper and the event log. Most
 * build a small scene, run a number of frames at 1/60 second each and read the transforms, because
 * that is where the simulation writes its results. Tests that loop over cases and need clean
 * counters or an empty world call Fresh first.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/BodyJoint.h"
#include "engine/physics/PlanarBody.h"

namespace bb {
namespace {

class Bodies : public test::PhysicsTest {
protected:
    // Makes a solid box of side 0.5 with a body. Gravity is off unless asked for, so that a
    // velocity or position can be compared with the impulse alone.
    RigidBody& Crate(const std::string& name, glm::vec3 at, float mass, bool gravity = false) {
        SceneObject& o = Object(name, at);
        Box(o, {0.5f, 0.5f, 0.5f}, false);
        auto& rb = o.AddComponent<RigidBody>();
        rb.SetMass(mass);
        rb.SetUseGravity(gravity);
        return rb;
    }
};

// A copy made of a live body (a clone of a knocked character) is a body of its
// own: registered by its own enabling, at rest, and unaffected by the original
// going away; a world put in afterwards takes both bodies as new.
TEST_F(Bodies, CopiesOfLiveBodiesAreTheirOwnBodies) {
    RigidBody& original = Crate("original", {0, 10, 0}, 1.0f, true);
    Frame(20);
    // The copy is only worth checking for rest if the original is clearly moving when it is
    // cloned.
    ASSERT_LT(original.Velocity().y, -1.0f);
    SceneObject& copyObject = Objects().Clone(original.Object());
    RigidBody& copy = *copyObject.GetComponent<RigidBody>();
    Collider& copyShape = *copyObject.GetComponent<Collider>();
    ASSERT_TRUE(copy.Registered());
    EXPECT_EQ(copy.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(copyShape.AttachedRigidBody(), &copy);
    EXPECT_EQ(original.Object().GetComponent<Collider>()->AttachedRigidBody(), &original);
    EXPECT_EQ(Physics().Stats().bodies, 2u);

    Objects().Destroy(original.Object());
    // Ten frames without the original: the copy must pick up speed from its own registration.
    Frame(10);
    ASSERT_TRUE(copy.Registered());
    EXPECT_LT(copy.Velocity().y, -1.0f);
    EXPECT_EQ(Physics().Stats().bodies, 1u);

    // Puts in a new physics world while the copy is falling. The copy has to register there by
    // itself and loses the speed it had.
    InstallPhysics(Ctx());
    EXPECT_TRUE(copy.Registered());
    EXPECT_EQ(copy.Velocity(), glm::vec3(0.0f));
    copy.AddImpulse({0, 0, 2});
    // An impulse of 2 on mass 1 gives 2, which shows that the body in the new world really
    // responds.
    EXPECT_NEAR(copy.Velocity().z, 2.0f, 1e-5f);
    EXPECT_EQ(Physics().Stats().bodies, 1u);
}

TEST_F(Bodies, ImpulseChangesVelocityByImpulseOverMass) {
    struct Case {
        float mass;
        glm::vec3 impulse;
    };
    const Case cases[] = {{1.0f, {3, 0, 0}}, {2.0f, {0, 0, -5}}, {0.5f, {1, 2, -1}}};
    float x = 0.0f;
    for (const Case& c : cases) {
        RigidBody& rb = Crate("crate", {x, 0, 0}, c.mass);
        x += 100.0f;  // far apart, so they never meet
        rb.AddImpulse(c.impulse);
        // For example, the impulse (0, 0, -5) on mass 2 gives a velocity of (0, 0, -2.5).
        const glm::vec3 expected = c.impulse / c.mass;
        EXPECT_NEAR(glm::length(rb.Velocity() - expected), 0.0f, 1e-5f) << "mass " << c.mass;
        const glm::vec3 start = rb.Object().GetTransform().Position();
        Frame(60);
        // A second of coasting covers the velocity, written back to the transform.
        EXPECT_NEAR(glm::length(rb.Object().GetTransform().Position() - start - expected), 0.0f, 1e-3f);
    }
}

TEST_F(Bodies, KinematicIgnoresImpulsesAndSwitchesStartAtRest) {
    RigidBody& rb = Crate("crate", {0, 10, 0}, 2.0f, true);
    rb.SetKinematic(true);
    // The push must be dropped, not stored: the velocity is checked again after the switch back to
    // physics-driven.
    rb.AddImpulse({10, 0, 0});
    Frame(30);
    EXPECT_EQ(rb.Object().GetTransform().Position(), glm::vec3(0, 10, 0)) << "kinematic bodies hold still";
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));

    rb.SetKinematic(false);
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
    rb.AddImpulse({0, 0, -4});
    // -4 over mass 2.
    EXPECT_NEAR(rb.Velocity().z, -2.0f, 1e-6f);
    Frame(30);
    // Kept by value, since the transform goes on changing and this position is compared again
    // below.
    const glm::vec3 fallen = rb.Object().GetTransform().Position();
    EXPECT_LT(fallen.y, 9.0f) << "physics-driven again, gravity pulls it";

    rb.SetKinematic(true);
    Frame(10);
    EXPECT_EQ(rb.Object().GetTransform().Position(), fallen) << "kinematic again, it stops where it was";
    // Nothing simulates a kinematic body's position, so a transform set by code is the one that
    // holds after the step.
    rb.Object().GetTransform().SetPosition({1, 1, 1});
    Frame();
    EXPECT_EQ(rb.Object().GetTransform().Position(), glm::vec3(1, 1, 1)) << "and follows its transform";
}

TEST_F(Bodies, MovingAPhysicsDrivenBodyByCodeTeleportsIt) {
    RigidBody& rb = Crate("crate", {0, 0, 0}, 1.0f);
    rb.SetVelocity({1, 0, 0});
    Frame(10);
    rb.Object().GetTransform().SetPosition({50, 0, 0});
    Frame();
    // The new place plus one step of the old velocity, 1/60: the move neither stops the body nor
    // is overwritten by the position it had before.
    EXPECT_NEAR(rb.Object().GetTransform().Position().x, 50.0f + 1.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(Bodies, BodyComesToRestOnStaticGround) {
    // One unit thick and centred at -0.5, so its top is at y 0. The capsule of height 1 then rests
    // with its centre at 0.5.
    SceneObject& ground = Object("ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20}, false);
    SceneObject& ball = Object("ball", {0, 3, 0});
    ball.AddComponent<CapsuleCollider>().radius = 0.25f;
    ball.GetComponent<CapsuleCollider>()->SetHeight(1.0f);
    auto& rb = ball.AddComponent<RigidBody>();
    Frame(300);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(rb.Velocity()), 0.05f);
    EXPECT_TRUE(events.empty()) << "solid contacts are not trigger events";
}

TEST_F(Bodies, RestingBodyFallsWhenItsSupportIsSwitchedOff) {
    SceneObject& shelf = Object("shelf", {0, -0.5f, 0});
    auto& support = Box(shelf, {4, 1, 4}, false);
    RigidBody& rb = Crate("crate", {0, 0.3f, 0}, 1.0f, true);
    Frame(240);
    ASSERT_TRUE(rb.IsSleeping()) << "at rest long enough to sleep";
    // The body is asleep, so removing its support has to wake it; otherwise it would stay hanging
    // in the air.
    support.SetEnabled(false);
    Frame(30);
    EXPECT_LT(rb.Object().GetTransform().Position().y, -0.5f);
}

// Code that builds a rig fills the public fields after AddComponent has
// registered the component; the next step reads them again.
TEST_F(Bodies, FieldsSetRightAfterAddingTakeEffect) {
    SceneObject& zone = Object("zone", {0, 0, 0});
    // Six units wide about the origin reaches x 3, past the anchor at 2.5. The bob hangs one unit
    // lower, its top at -0.8, below the zone's bottom at -0.5, so it adds no events.
    zone.AddComponent<BoxCollider>().size = {6, 1, 1};
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    SceneObject& anchor = Object("anchor", {2.5f, 0, 0});
    anchor.AddComponent<SphereCollider>().radius = 0.2f;
    anchor.AddComponent<RigidBody>().isKinematic = true;
    SceneObject& bob = Objects().CreateObject("bob", &anchor);
    // One unit below the anchor; the joint has to keep this distance.
    bob.GetTransform().SetLocalPosition({0, -1, 0});
    bob.AddComponent<SphereCollider>().radius = 0.2f;
    auto& rb = bob.AddComponent<RigidBody>();
    rb.useGravity = false;
    auto& joint = bob.AddComponent<BodyJoint>();
    joint.connectedBody = anchor.GetComponent<RigidBody>();
    Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{Line(1, "zone", "enter", "anchor"), Line(1, "anchor", "enter", "zone")}))
        << "the 6-unit trigger reaches the anchor at 2.5";
    EXPECT_TRUE(anchor.GetComponent<RigidBody>()->IsKinematic());
    EXPECT_EQ(anchor.GetTransform().Position(), glm::vec3(2.5f, 0, 0));
    EXPECT_TRUE(joint.Acting());
    // The push is at right angles to the line between bob and anchor, so the bob swings and the
    // distance stays 1.
    rb.AddImpulse({0, 0, 3});
    Frame(30);
    EXPECT_NEAR(glm::distance(bob.GetTransform().Position(), anchor.GetTransform().Position()), 1.0f, 0.02f);
}

TEST_F(Bodies, SolidsOnLayersThatDoNotMeetPassThrough) {
    Physics().SetLayerCollision(0, 9, false);
    SceneObject& floor = Object("floor", {0, -0.5f, 0}, 9);
    Box(floor, {20, 1, 20}, false);
    RigidBody& rb = Crate("crate", {0, 1, 0}, 1.0f, true);
    Frame(60);
    // The floor's underside is at -1, so below -2 the crate has gone right through and is not just
    // sunk in.
    EXPECT_LT(rb.Object().GetTransform().Position().y, -2.0f);
}

TEST_F(Bodies, TwoIdenticalRunsGiveIdenticalResults) {
    auto run = [this] {
        // Both runs start from a fresh world, so nothing of the first can carry over into the
        // second.
        Fresh();
        SceneObject& ground = Object("ground", {0, -0.5f, 0});
        Box(ground, {20, 1, 20}, false);
        SceneObject& gate = Object("gate", {0, 1, 0});
        Box(gate, {20, 0.2f, 20}, true);
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 8; ++i) {
            // Each crate starts 0.6 above the one before, more than its side of 0.5, so none
            // overlap at the start. All begin above the gate and fall through it to the ground.
            RigidBody& rb = Crate(std::string("c").append(std::to_string(i)), {0.3f * i, 2.0f + 0.6f * i, 0.1f * i},
                                  1.0f + i, true);
            rb.AddImpulse({0.5f * i, 0, -0.2f * i});
            bodies.push_back(&rb);
        }
        Frame(240);
        std::string out;
        for (RigidBody* rb : bodies) {
            const glm::vec3 p = rb->Object().GetTransform().Position();
            out += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ";";
        }
        // The event log joins the text, so the order of trigger events has to repeat as well as
        // the positions.
        for (const std::string& e : events) out += e + ";";
        return out;
    };
    const std::string first = run();
    EXPECT_EQ(first, run());
    // Guards the comparison above: two runs in which nothing met the gate would also be equal.
    EXPECT_NE(first.find("enter"), std::string::npos);
}

TEST_F(Bodies, FrameTimeIsCutIntoBoundedFixedSteps) {
    struct Case {
        double dt;
        int frames;
        uint64_t steps;
    };
    // 1/30 gives two steps a frame; a stall of one second is capped at four.
    const Case cases[] = {{1.0 / 60.0, 10, 10}, {1.0 / 30.0, 10, 20}, {1.0 / 120.0, 10, 5}, {1.0, 2, 8}};
    for (const Case& c : cases) {
        // The step counter is compared as a total, so every case needs a world that starts from
        // zero.
        Fresh();
        for (int i = 0; i < c.frames; ++i) RunFrame(Ctx(), c.dt);
        EXPECT_EQ(Physics().Stats().fixedSteps, c.steps) << "dt " << c.dt;
    }
}

TEST_F(Bodies, Body2DTakesForcesAndImpulsesAndFalls) {
    struct Case {
        PlanarForce mode;
        glm::vec2 push;
        float mass;
        glm::vec2 velocity;  // right after one fixed step without gravity
    };
    const float dt = 1.0f / 60.0f;
    // The impulse (4, 2) on mass 2 gives (2, 1) at once. The force 60 on mass 1 acts for one step
    // of 1/60 and gives 1.
    const Case cases[] = {{PlanarForce::Impulse, {4, 2}, 2.0f, {2, 1}},
                          {PlanarForce::Force, {60, 0}, 1.0f, {60 * dt, 0}}};
    for (const Case& c : cases) {
        Fresh();
        SceneObject& coin = Objects().CreateObject("coin");
        auto& rb = coin.AddComponent<PlanarBody>();
        rb.mass = c.mass;
        rb.gravityScale = 0.0f;
        // Switched off and on again so that the body is enabled with the mass and gravity scale
        // set above.
        rb.SetEnabled(false);
        rb.SetEnabled(true);
        rb.AddForce(c.push, c.mode);
        Frame();
        EXPECT_NEAR(rb.Velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(rb.Velocity().y, c.velocity.y, 1e-4f);
        // The step moves the body with the velocity it has just gained, so the first frame already
        // covers velocity times dt.
        EXPECT_NEAR(coin.GetTransform().Position().x, c.velocity.x * dt, 1e-4f);
        Frame();
        EXPECT_NEAR(rb.Velocity().x, c.velocity.x, 1e-4f) << "a force lasts one step";
    }
    SceneObject& falling = Objects().CreateObject("falling");
    falling.GetTransform().SetPosition({3, 5, 7});
    auto& rb = falling.AddComponent<PlanarBody>();
    Frame(60);
    EXPECT_NEAR(rb.Velocity().y, -9.81f, 0.05f);
    EXPECT_LT(falling.GetTransform().Position().y, 1.0f);
    // A planar body moves in x and y only; z must come back exactly as it was set.
    EXPECT_EQ(falling.GetTransform().Position().z, 7.0f);
    falling.SetActive(false);
    EXPECT_FALSE(rb.Registered());
    // Moved while the body is unregistered, so enabling has to take its place from the transform.
    falling.GetTransform().SetPosition({0, 0, 0});
    falling.SetActive(true);
    EXPECT_EQ(rb.Velocity(), glm::vec2(0.0f)) << "reactivated bodies start at rest where they stand";
    Frame();
    // One step from rest: the speed becomes 9.81 * dt and the fall 9.81 * dt * dt, about 0.0027.
    EXPECT_NEAR(falling.GetTransform().Position().y, -9.81f * dt * dt, 1e-5f);
}

// A collider enabled in a batch waits for the body on its object to take it
// as its shape; if that body never comes (a hook destroys it first), the
// collider still joins the world on its own before the next step.
TEST_F(Bodies, ColliderWhoseBodyIsDestroyedInItsBatchStillMeetsTriggers) {
    SceneObject& gate = Object("gate", {0, 0, 0});
    Box(gate, {2, 2, 2}, true);
    // The hook dereferences the body it looks up, so the body must already be on the object when
    // the hook runs.
    struct DestroysTheBody : Component {
        void OnEnable() override { Object().GetWorld().Destroy(*Object().GetComponent<RigidBody>()); }
    };
    World& world = Objects();
    // Building in a batch puts all four components in place before their enabling starts. The hook
    // is added ahead of the body, so it can destroy the body before that is enabled.
    world.BeginBuild();
    SceneObject& box = world.CreateObject("box");
    box.AddComponent<test::TriggerLog>(&events);
    box.AddComponent<BoxCollider>();
    box.AddComponent<DestroysTheBody>();
    box.AddComponent<RigidBody>().SetKinematic(true);
    world.EndBuild({&box});
    Frame();
    EXPECT_EQ(box.GetComponent<RigidBody>(), nullptr);
    // Both sides report in step 1, so the collider was in the world before the first step ran.
    EXPECT_EQ(events, (std::vector<std::string>{Line(1, "gate", "enter", "box"), Line(1, "box", "enter", "gate")}));
}

}  // namespace
}  // namespace bb
