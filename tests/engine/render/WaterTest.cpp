/*
 * Sends rigid bodies down through a sheet of water and checks when it splashes. Each test builds a
 * 10 by 10 sheet and a body, runs frames until the body is below y = 0, then reads the outcome
 * from the sheet itself: its rings, and its active child objects, which are the spray.
 */
#include <gtest/gtest.h>

#include "engine/render/Water.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace bb {
namespace {

class WaterSplash : public test::PhysicsTest {
protected:
    Water& Sheet() {
        SceneObject& o = Object("Water", {0, 0, 0});
        Water& w = o.AddComponent<Water>();
        w.size = {10.0f, 10.0f};
        return w;
    }
    RigidBody& Falling(glm::vec3 at, bool kinematic) {
        SceneObject& o = Object("Thing", at);
        Box(o, {0.5f, 0.5f, 0.5f}, false);
        auto& rb = o.AddComponent<RigidBody>();
        rb.SetMass(1.0f);
        rb.SetUseGravity(true);
        rb.SetKinematic(kinematic);
        return rb;
    }
    static int DropsFlying(const Water& w) {
        int n = 0;
        // Only active children count, so a drop that is switched off rather than destroyed is no
        // longer flying.
        for (const SceneObject* d : w.Object().Children()) n += d->ActiveSelf() ? 1 : 0;
        return n;
    }
    static bool RingShown(const Water& w) {
        for (const Water::Ring& r : w.Rings())
            if (r.age < 2.0f && r.strength > 0.0f) return true;
        return false;
    }
};

TEST_F(WaterSplash, ABodyFallingThroughTheSurfaceSplashesOnceAndTheSprayComesDown) {
    Water& w = Sheet();
    Frame(1);
    EXPECT_EQ(DropsFlying(w), 0);
    RigidBody& body = Falling({1, 3, 1}, false);
    Frame(60);  // a second of fall from 3 units: through the surface
    ASSERT_LT(body.GetTransform().Position().y, 0.0f);
    EXPECT_TRUE(RingShown(w));
    EXPECT_GT(DropsFlying(w), 0);
    int rings = 0;
    // Age is ignored here, so a second ring would count however old it is.
    for (const Water::Ring& r : w.Rings()) rings += r.strength > 0.0f ? 1 : 0;
    EXPECT_EQ(rings, 1);
    Frame(120);
    EXPECT_EQ(DropsFlying(w), 0);
}

TEST_F(WaterSplash, NothingSplashesForABodyMovedByHandOrOutsideTheSheet) {
    // The second body falls freely, but x = 8 is past the edge, at 5, of a sheet centred on x = 0.
    const struct {
        glm::vec3 from;
        bool kinematic;
    } cases[] = {{{1, 3, 1}, true}, {{8, 3, 0}, false}};
    for (const auto& c : cases) {
        Fresh();
        Water& w = Sheet();
        RigidBody& body = Falling(c.from, c.kinematic);
        for (int i = 0; i < 60; ++i) {
            // Sixty steps of 0.1 take the body from y = 3 to about -3.
            if (c.kinematic) body.GetTransform().SetPosition(body.GetTransform().Position() - glm::vec3(0, 0.1f, 0));
            Frame(1);
        }
        ASSERT_LT(body.GetTransform().Position().y, 0.0f);
        EXPECT_FALSE(RingShown(w));
        EXPECT_EQ(DropsFlying(w), 0);
    }
}

}  // namespace
}  // namespace bb
