#include "tests/engine/physics/PhysicsFixture.h"

namespace bb {
namespace {

using Lines = std::vector<std::string>;

class Triggers : public test::PhysicsTest {};

// Semi-implicit Euler, as the solver integrates: the first step whose sphere
// bottom lies below the top of the trigger is the enter frame.
uint64_t PredictFrame(float y, float radius, float limit, bool below) {
    float v = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (uint64_t frame = 1; frame < 1000; ++frame) {
        v += -9.81f * dt;
        y += v * dt;
        if (below ? (y - radius < limit) : (y + radius < limit)) return frame;
    }
    return 0;
}

TEST_F(Triggers, FallingBodyEntersAndExitsOnceEachInTheFramesItCrosses) {
    SceneObject& gate = Object("gate", {0, 5, 0});
    Box(gate, {4, 1, 4}, true);
    SceneObject& ball = Object("ball", {0, 8, 0});
    Sphere(ball, 0.5f, false);
    ball.AddComponent<RigidBody>();

    Frame(120);
    const uint64_t enter = PredictFrame(8.0f, 0.5f, 5.5f, true);
    const uint64_t exit = PredictFrame(8.0f, 0.5f, 4.5f, false);
    ASSERT_GT(exit, enter);
    EXPECT_EQ(events, (Lines{Line(enter, "gate", "enter", "ball"), Line(enter, "ball", "enter", "gate"),
                             Line(exit, "gate", "exit", "ball"), Line(exit, "ball", "exit", "gate")}));
    EXPECT_EQ(Physics().Stats().overlaps, 0u);
}

// What rides on a falling body follows the pose written back for it, a step
// behind: a trigger on a child object, and a second collider on its own object.
TEST_F(Triggers, CollidersRidingAFallingBodyFollowItAStepBehind) {
    struct Case {
        const char* name;
        bool onChild;
    };
    for (const Case c : {Case{"a trigger on a child", true}, Case{"a second collider on its object", false}}) {
        Fresh();
        SceneObject& gate = Object("gate", {0, 5, 0});
        Box(gate, {4, 1, 4}, true);
        SceneObject& ball = Object("ball", {0, 8, 0});
        Sphere(ball, 0.5f, false);
        ball.AddComponent<RigidBody>();
        SceneObject* rider = &ball;
        if (c.onChild) {
            rider = &Objects().CreateObject("rider", &ball);
            rider->GetTransform().SetLocalPosition({1.5f, 0, 0});  // clear of the ball
            rider->AddComponent<test::TriggerLog>(&events);
        }
        Sphere(*rider, 0.25f, true);
        const uint64_t enter = PredictFrame(8.0f, 0.5f, 5.5f, true);
        const uint64_t follows = PredictFrame(8.0f, 0.25f, 5.5f, true) + 1;
        ASSERT_GT(follows, enter + 1);
        Frame(int(follows) + 1);
        const std::string who = rider->Name();
        EXPECT_EQ(events, (Lines{Line(enter, "gate", "enter", "ball"), Line(enter, "ball", "enter", "gate"),
                                 Line(follows, "gate", "enter", who), Line(follows, who, "enter", "gate")}))
            << c.name;
    }
}

TEST_F(Triggers, ColliderMovedByTransformFiresWithoutBodyAndKnowsTheOther) {
    SceneObject& player = Object("player", {-3, 0, 0}, 3);
    Sphere(player, 0.5f, true);
    SceneObject& npc = Object("npc", {0, 0, 0}, 7);
    auto& npcBox = Box(npc, {1, 2, 1}, false);

    struct Seen : Component {
        Collider* other = nullptr;
        int layer = -1;
        void OnTriggerEnter(Collider& c) override {
            other = &c;
            layer = c.Object().Layer();
        }
    };
    auto& seen = player.AddComponent<Seen>();
    for (int i = 0; i < 6; ++i) {
        player.GetTransform().SetPosition({-3.0f + i, 0, 0});
        Frame();
    }
    EXPECT_EQ(seen.other, &npcBox);
    EXPECT_EQ(seen.layer, 7);
    // The player at x -1 touches the box face at -0.5; at -2 it does not.
    EXPECT_EQ(events.front(), Line(3, "player", "enter", "npc"));
    EXPECT_EQ(events[1], Line(3, "npc", "enter", "player"));
    EXPECT_EQ(events[2], Line(6, "player", "exit", "npc"));
}

TEST_F(Triggers, LayerMatrixFiltersTriggerPairs) {
    struct Case {
        int a, b;
        bool collide;
    };
    const Case cases[] = {{1, 2, true}, {1, 3, false}, {4, 4, false}, {5, 5, true}};
    for (const Case& c : cases) {
        Fresh();
        PhysicsWorld& w = Physics();
        w.SetLayerCollision(c.a, c.b, c.collide);
        EXPECT_EQ(w.LayersCollide(c.b, c.a), c.collide);
        SceneObject& t = Object("t", {0, 0, 0}, c.a);
        Box(t, {1, 1, 1}, true);
        SceneObject& o = Object("o", {5, 0, 0}, c.b);
        Box(o, {1, 1, 1}, false);
        Frame();
        o.GetTransform().SetPosition({0.2f, 0, 0});
        Frame();
        EXPECT_EQ(events.size(), c.collide ? 2u : 0u) << "layers " << c.a << " and " << c.b;
    }
}

// The broad phase files an object under its layer: one that changes layer
// while registered meets the new layer's partners from the next step, moving
// or not.
TEST_F(Triggers, ObjectChangingLayerMeetsTheNewLayersPartners) {
    PhysicsWorld& w = Physics();
    w.SetLayerCollision(1, 3, false);
    w.SetLayerCollision(2, 3, false);
    w.SetLayerCollision(1, 2, true);
    SceneObject& sensor = Object("sensor", {0, 0, 0}, 1);
    Box(sensor, {2, 2, 2}, true);
    SceneObject& mover = Object("mover", {0.2f, 0, 0}, 3);
    Box(mover, {1, 1, 1}, true);
    Frame(2);
    EXPECT_TRUE(events.empty());
    mover.SetLayer(2);
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{Line(FrameNo(), "sensor", "enter", "mover"),
                                                Line(FrameNo(), "mover", "enter", "sensor")}));
    // Alone in its new layer, it is found there by a partner that comes to it.
    mover.GetTransform().SetPosition({20, 0, 0});
    SceneObject& walker = Object("walker", {30, 0, 0}, 1);
    Box(walker, {1, 1, 1}, true);
    Frame();
    events.clear();
    walker.GetTransform().SetPosition({20.2f, 0, 0});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{Line(FrameNo(), "mover", "enter", "walker"),
                                                Line(FrameNo(), "walker", "enter", "mover")}));
}

TEST_F(Triggers, SwitchingOffInsideSendsNoExitAndSwitchingOnEntersAgain) {
    enum class Off { DisableCollider, DeactivateObject };
    for (Off way : {Off::DisableCollider, Off::DeactivateObject}) {
        Fresh();
        SceneObject& zone = Object("zone", {0, 0, 0});
        Box(zone, {2, 2, 2}, true);
        SceneObject& walker = Object("walker", {0, 0, 0});
        auto& col = Sphere(walker, 0.5f, false);
        Frame();
        ASSERT_EQ(events.size(), 2u);
        events.clear();

        if (way == Off::DisableCollider)
            col.SetEnabled(false);
        else
            walker.SetActive(false);
        walker.GetTransform().SetPosition({10, 0, 0});
        Frame(3);
        walker.GetTransform().SetPosition({0.3f, 0, 0});
        Frame(3);
        EXPECT_TRUE(events.empty()) << "no exit and no enter while off";
        EXPECT_EQ(Physics().Stats().overlaps, 0u);

        if (way == Off::DisableCollider)
            col.SetEnabled(true);
        else
            walker.SetActive(true);
        Frame(2);
        EXPECT_EQ(events, (Lines{Line(FrameNo() - 1, "zone", "enter", "walker"),
                                 Line(FrameNo() - 1, "walker", "enter", "zone")}));
    }
}

TEST_F(Triggers, DestroyedBodyInsideLeavesNoPairAndOthersCarryOn) {
    SceneObject& zone = Object("zone", {0, 0, 0});
    Box(zone, {4, 1, 4}, true);
    SceneObject& crate = Object("crate", {0, 0, 0});
    Box(crate, {0.5f, 0.5f, 0.5f}, false);
    crate.AddComponent<RigidBody>().SetUseGravity(false);
    Frame();
    ASSERT_EQ(Physics().Stats().overlaps, 1u);
    Objects().Destroy(crate);
    Frame(3);
    EXPECT_EQ(Physics().Stats().overlaps, 0u);
    EXPECT_EQ(Physics().Stats().bodies, 0u);

    SceneObject& next = Object("next", {0, 0.2f, 0});
    Sphere(next, 0.3f, false);
    Frame();
    EXPECT_EQ(events, (Lines{Line(1, "zone", "enter", "crate"), Line(1, "crate", "enter", "zone"),
                             Line(FrameNo(), "zone", "enter", "next"), Line(FrameNo(), "next", "enter", "zone")}));
}

// A hook that switches the other collider off ends that collider's delivery at once.
TEST_F(Triggers, HookSwitchingTheOtherOffStopsItsDelivery) {
    SceneObject& zone = Object("zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);
    struct Closer : Component {
        void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
    };
    zone.AddComponent<Closer>();
    auto& late = zone.AddComponent<test::TriggerLog>(&events);
    (void)late;
    SceneObject& visitor = Object("visitor", {0, 0, 0});
    Sphere(visitor, 0.5f, false);
    Frame(2);
    // The zone's first log heard it before the closer ran; nothing after it did.
    EXPECT_EQ(events, (Lines{Line(1, "zone", "enter", "visitor")}));
}

TEST_F(Triggers, GrowingRadiusOrScaleReachesNeighbours) {
    SceneObject& sensor = Object("sensor", {0, 0, 0});
    auto& s = Sphere(sensor, 0.5f, true);
    SceneObject& far = Object("far", {2, 0, 0});
    Box(far, {1, 1, 1}, false);
    Frame();
    EXPECT_TRUE(events.empty());
    s.SetRadius(1.6f);
    Frame();
    EXPECT_EQ(events.size(), 2u);
    s.SetRadius(0.5f);
    Frame();
    EXPECT_EQ(events.size(), 4u);
    sensor.GetTransform().SetLocalScale(glm::vec3(3.2f));
    Frame();
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(events.back(), Line(FrameNo(), "far", "enter", "sensor"));
}

// A push passes over a moved object's children once its own records account
// for every mark of its branch; whatever the parent holds itself, the child's
// collider must still follow it.
TEST_F(Triggers, ChildColliderFollowsAMovingParent) {
    enum class Own { Nothing, SwitchedOffCollider, Collider, LightBody, DormantBody };
    struct Case {
        const char* name;
        Own own;
    };
    for (const Case c : {Case{"bare parent", Own::Nothing}, Case{"a collider switched off", Own::SwitchedOffCollider},
                         Case{"a trigger of its own", Own::Collider}, Case{"a kinematic trigger body", Own::LightBody},
                         Case{"a dormant body", Own::DormantBody}}) {
        Fresh();
        SceneObject& root = Objects().CreateObject("root");
        if (c.own != Own::Nothing)
            Sphere(root, 0.25f, c.own != Own::DormantBody).SetEnabled(c.own != Own::SwitchedOffCollider);
        if (c.own == Own::LightBody || c.own == Own::DormantBody) {
            auto& rb = root.AddComponent<RigidBody>();
            rb.isKinematic = true;
            rb.dormantWhileKinematic = c.own == Own::DormantBody;
        }
        SceneObject& hand = Objects().CreateObject("hand", &root);
        hand.GetTransform().SetLocalPosition({1, 0, 0});
        hand.AddComponent<test::TriggerLog>(&events);
        Sphere(hand, 0.25f, true);
        SceneObject& post = Object("post", {6, 0, 0});
        Box(post, {0.5f, 3, 0.5f}, false);
        Frame();
        root.GetTransform().SetPosition({5, 0, 0});
        Frame();
        EXPECT_EQ(events, (Lines{Line(2, "hand", "enter", "post"), Line(2, "post", "enter", "hand")})) << c.name;
    }
}

// Physics passes over moved branches that hold no collider; one that comes
// to hold one later, by reparenting, must be followed all the same.
TEST_F(Triggers, ColliderFollowsAnAncestorItWasMovedUnder) {
    struct Case {
        const char* name;
        bool viaGrandparent;  // the collider's bare parent is put under the mover
    };
    for (const Case c :
         {Case{"collider put under the mover", false}, Case{"its bare parent put under the mover", true}}) {
        Fresh();
        SceneObject& mover = Objects().CreateObject("mover");
        SceneObject& bare = Objects().CreateObject("bare");
        SceneObject& hand = Objects().CreateObject("hand", &bare);
        hand.AddComponent<test::TriggerLog>(&events);
        Sphere(hand, 0.25f, true);
        SceneObject& post = Object("post", {6, 0, 0});
        Box(post, {0.5f, 3, 0.5f}, false);
        Frame();
        if (c.viaGrandparent)
            bare.SetParent(&mover);
        else
            hand.SetParent(&mover);
        Frame();
        mover.GetTransform().SetPosition({6, 0, 0});
        Frame();
        EXPECT_EQ(events, (Lines{Line(3, "hand", "enter", "post"), Line(3, "post", "enter", "hand")})) << c.name;
    }
}

TEST_F(Triggers, ScaledKinematicBodyReachesNeighbours) {
    SceneObject& sensor = Object("sensor", {0, 0, 0});
    Sphere(sensor, 0.5f, true);
    sensor.AddComponent<RigidBody>().SetKinematic(true);
    SceneObject& far = Object("far", {2, 0, 0});
    Box(far, {1, 1, 1}, false);
    Frame();
    EXPECT_TRUE(events.empty());
    sensor.GetTransform().SetLocalScale(glm::vec3(3.2f));
    Frame();
    EXPECT_EQ(events, (Lines{Line(2, "sensor", "enter", "far"), Line(2, "far", "enter", "sensor")}));
    sensor.GetTransform().SetLocalScale(glm::vec3(1.0f));
    Frame();
    EXPECT_EQ(events.size(), 4u);
}

// A kinematic trigger body (a crowd character's root) follows its transform,
// falls once physics-driven, reporting all along, follows again once
// kinematic, and carries on as a plain collider when its body goes.
TEST_F(Triggers, KinematicTriggerBodyFallsWhenDrivenAndFollowsAgainWhenKinematic) {
    SceneObject& gate = Object("gate", {0, 0, 0});
    Box(gate, {4, 1, 4}, true);
    SceneObject& npc = Object("npc", {-5, 3, 0});
    Sphere(npc, 0.5f, true);
    auto& rb = npc.AddComponent<RigidBody>();
    rb.SetKinematic(true);
    Frame();
    npc.GetTransform().SetPosition({0, 3, 0});
    Frame(30);
    EXPECT_TRUE(events.empty()) << "a kinematic body stays where its transform puts it";
    EXPECT_EQ(npc.GetTransform().Position().y, 3.0f);

    rb.SetKinematic(false);
    const uint64_t start = FrameNo();
    Frame(40);
    const uint64_t enter = start + PredictFrame(3.0f, 0.5f, 0.5f, true);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], Line(enter, "gate", "enter", "npc"));
    EXPECT_LT(rb.Velocity().y, -1.0f);

    rb.SetKinematic(true);
    npc.GetTransform().SetPosition({0, 0, 0});
    Frame();
    events.clear();
    npc.GetTransform().SetPosition({5, 0, 0});
    Frame();
    npc.GetTransform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(events, (Lines{Line(FrameNo() - 1, "gate", "exit", "npc"), Line(FrameNo() - 1, "npc", "exit", "gate"),
                             Line(FrameNo(), "gate", "enter", "npc"), Line(FrameNo(), "npc", "enter", "gate")}));
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));

    events.clear();
    Objects().Destroy(rb);
    Frame();
    EXPECT_TRUE(events.empty()) << "the collider stays inside, silently";
    npc.GetTransform().SetPosition({5, 0, 0});
    Frame();
    EXPECT_EQ(events, (Lines{Line(FrameNo(), "gate", "exit", "npc"), Line(FrameNo(), "npc", "exit", "gate")}));
}

// Colliders of one size at one scale share a shape; one that grows gets its
// own and alone reaches farther.
TEST_F(Triggers, CollidersOfOneSizeShareAShapeAndAGrownOneHasItsOwn) {
    std::vector<SceneObject*> crowd;
    const char* const names[] = {"c0", "c1", "c2", "c3"};
    for (int i = 0; i < 4; ++i) {
        crowd.push_back(&Object(names[i], {3.0f * i, 0, 0}));
        Sphere(*crowd.back(), 0.5f, true);
        crowd.back()->AddComponent<RigidBody>().SetKinematic(true);
    }
    SceneObject& post = Object("post", {0, 0, 1.8f});
    Box(post, {1, 1, 1}, false);
    Frame();
    EXPECT_EQ(Physics().Stats().shapes, 2u) << "one sphere and one box";
    crowd[0]->GetTransform().SetLocalScale(glm::vec3(3.0f));
    Frame();
    EXPECT_EQ(Physics().Stats().shapes, 3u);
    EXPECT_EQ(events, (Lines{Line(2, "c0", "enter", "post"), Line(2, "post", "enter", "c0")}));
    Objects().Destroy(*crowd[0]);
    Frame();
    EXPECT_EQ(Physics().Stats().shapes, 2u);
    crowd[1]->GetTransform().SetPosition({0, 0, 1.2f});
    Frame();
    EXPECT_EQ(events.size(), 4u) << "the others kept their own size";
    EXPECT_EQ(events.back(), Line(FrameNo(), "post", "enter", "c1"));
}

// A trigger moving on, turning back and jumping reports in exactly the frames
// its shape comes inside and leaves, whatever room the broad phase gives it.
TEST_F(Triggers, MovingTriggerReportsInTheFramesItsShapeCrosses) {
    struct Case {
        const char* name;
        glm::vec3 axis;
    };
    const Case cases[] = {{"along x", {1, 0, 0}}, {"along z", {0, 0, 1}}, {"diagonal", {0.6f, 0, 0.8f}}};
    for (const Case& c : cases) {
        Fresh();
        SceneObject& post = Object("post", {0, 0, 0});
        Sphere(post, 0.5f, false);
        SceneObject& mover = Object("mover", c.axis * -5.05f);
        Sphere(mover, 0.5f, true);
        // Steadily on, back, then a jump through and back again.
        std::vector<float> path;
        for (int k = 0; k <= 34; ++k) path.push_back(-5.05f + 0.3f * k);
        for (int k = 1; k <= 12; ++k) path.push_back(5.15f - 0.45f * k);
        path.insert(path.end(), {-3.0f, 0.2f, 3.0f, 0.4f, 0.45f, 0.45f, 6.0f});
        Lines want;
        bool inside = false;
        Frame();
        for (float d : path) {
            mover.GetTransform().SetPosition(c.axis * d);
            Frame();
            const bool now = std::fabs(d) < 1.0f;
            if (now != inside) {
                const char* what = now ? "enter" : "exit";
                want.push_back(Line(FrameNo(), "post", what, "mover"));
                want.push_back(Line(FrameNo(), "mover", what, "post"));
            }
            inside = now;
        }
        EXPECT_EQ(events, want) << c.name;
    }
}

// A capsule trigger and a sphere carried along together, as a chasing crowd
// runs with the player, report in exactly the frames their shapes come inside
// each other and part, by the side and by the cap, turned, scaled and far out.
TEST_F(Triggers, RoundTriggersMovingTogetherReportInTheFramesTheirShapesMeet) {
    struct Case {
        const char* name;
        int axis;             // the capsule's local axis
        glm::quat turn;       // of the capsule's object
        float scale;          // of the capsule's object
        glm::vec3 base;       // where the pair starts
        glm::vec3 worldAxis;  // the capsule's axis in the world
        glm::vec3 across;     // the way the sphere goes past it
    };
    const glm::quat none(1, 0, 0, 0);
    const glm::quat quarterY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const Case cases[] = {
        {"by the side", 1, none, 1.0f, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {"by the cap of a turned capsule", 0, quarterY, 1.0f, {0, 0, 0}, {0, 0, -1}, {0, 0, 1}},
        {"scaled, far from the origin", 2, none, 2.0f, {400, 0, 900}, {0, 0, 1}, {0.28f, 0, 0.96f}},
    };
    for (const Case& c : cases) {
        Fresh();
        SceneObject& npc = Object("npc", c.base);
        npc.GetTransform().SetRotation(c.turn);
        npc.GetTransform().SetLocalScale(glm::vec3(c.scale));
        auto& capsule = npc.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(2.0f);
        capsule.SetAxis(c.axis);
        capsule.SetTrigger(true);
        SceneObject& reach = Object("reach", c.base + c.across * -4.05f);
        Sphere(reach, 0.5f, true);
        // The closest point of the capsule's segment to the sphere's centre decides.
        const float radius = 0.4f * c.scale, half = 2.0f * c.scale / 2 - radius;
        auto touching = [&](glm::vec3 offset) {
            const float along = glm::clamp(glm::dot(offset, c.worldAxis), -half, half);
            return glm::length(offset - c.worldAxis * along) < radius + 0.5f;
        };
        // Both move every frame; the sphere goes past, back, and jumps through.
        std::vector<float> path;
        for (int k = 0; k <= 80; ++k) path.push_back(-4.05f + 0.1f * k);
        for (int k = 1; k <= 40; ++k) path.push_back(3.95f - 0.2f * k);
        path.insert(path.end(), {-0.05f, 3.95f, 0.15f, -3.95f});
        Lines want;
        bool inside = false;
        Frame();
        glm::vec3 at = c.base;
        for (float d : path) {
            at += glm::vec3(0.03f, 0, 0.11f);
            npc.GetTransform().SetPosition(at);
            reach.GetTransform().SetPosition(at + c.across * d);
            Frame();
            const bool now = touching(c.across * d);
            if (now != inside) {
                const char* what = now ? "enter" : "exit";
                want.push_back(Line(FrameNo(), "npc", what, "reach"));
                want.push_back(Line(FrameNo(), "reach", what, "npc"));
            }
            inside = now;
        }
        EXPECT_EQ(events, want) << c.name;
        EXPECT_GE(want.size(), 10u) << c.name << ": the path crosses the shapes' edge";
    }
}

}  // namespace
}  // namespace bb
