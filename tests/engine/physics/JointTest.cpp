/*
 * Builds small jointed pairs in a running physics world and checks where the hanging body ends up
 * after a number of fixed steps. Two tests hang a shin capsule from a kinematic thigh, spin it and
 * read the foot's place relative to the knee; the last drags a kinematic trigger body upward and
 * expects its partner to come along. Setup order matters, since a joint starts to act only once
 * both its bodies have joined.
 */
#include "engine/physics/BodyJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace bb {
namespace {

class Joints : public test::PhysicsTest {
protected:
    // A shin hanging from a fixed knee, spun about +x; returns where its foot ends up.
    glm::vec3 Swing(const BodyJoint& def, float spin) {
        Fresh();
        SceneObject& thigh = Objects().CreateObject("thigh");
        thigh.GetTransform().SetPosition({0, 2, 0});
        thigh.AddComponent<SphereCollider>().SetRadius(0.05f);
        thigh.AddComponent<RigidBody>().SetKinematic(true);
        SceneObject& shin = Objects().CreateObject("shin", &thigh);
        auto& cap = shin.AddComponent<CapsuleCollider>();
        cap.center = {0, -0.5f, 0};
        cap.radius = 0.05f;
        cap.height = 1.0f;
        cap.ApplyChanges();
        auto& rb = shin.AddComponent<RigidBody>();
        rb.SetUseGravity(false);
        shin.SetActive(false);  // the joint takes its rest pose when it first meets both bodies
        auto& j = shin.AddComponent<BodyJoint>();
        j.connectedBody = thigh.GetComponent<RigidBody>();
        // Only the settings are copied from def, which is a plain value attached to no object; the
        // bodies come from the pair built here.
        j.kind = def.kind;
        j.axis = def.axis;
        j.lowLimit = def.lowLimit;
        j.highLimit = def.highLimit;
        j.swingLimit = def.swingLimit;
        j.twistLimit = def.twistLimit;
        shin.SetActive(true);
        rb.SetAngularVelocity({spin, 0, 0});
        // 40 steps of 1/60 s are about 0.67 s. With gravity off, a spin of 3 rad/s turns the shin
        // by about 2 rad, or 115 degrees, if no limit stops it: short of the knee's 140, with the
        // foot at z = -sin(2), about -0.91.
        Frame(40);
        return shin.GetTransform().TransformPoint({0, -1, 0}) - thigh.GetTransform().Position();
    }
};

TEST_F(Joints, LimitsHoldTheBodyOnTheirSideOfTheRestPose) {
    BodyJoint knee;
    knee.kind = JointKind::Hinge;
    knee.axis = {1, 0, 0};
    // The rest pose is the lower end of the range, so a negative spin is stopped there and the
    // foot stays near z 0.
    knee.lowLimit = 0.0f;
    knee.highLimit = 140.0f;
    BodyJoint hip;
    hip.kind = JointKind::ConeTwist;
    hip.axis = {0, -1, 0};
    // At 20 degrees of swing the foot, one unit from the joint, is at z = sin(20), about 0.34,
    // inside the 0.2 to 0.45 its case allows.
    hip.swingLimit = 20.0f;
    struct Case {
        const char* name;
        const BodyJoint* joint;
        float spin;
        float minZ, maxZ;  // where the foot may end up along z
    };
    // A right-handed turn about +x swings a hanging foot backward (-z).
    const Case cases[] = {
        {"knee folds backward", &knee, 3.0f, -1.0f, -0.3f},
        {"knee never folds forward", &knee, -3.0f, -0.1f, 0.1f},
        {"cone stops at its swing", &hip, -6.0f, 0.2f, 0.45f},
    };
    for (const Case& c : cases) {
        const glm::vec3 foot = Swing(*c.joint, c.spin);
        EXPECT_GE(foot.z, c.minZ) << c.name;
        EXPECT_LE(foot.z, c.maxZ) << c.name;
        EXPECT_NEAR(glm::length(foot), 1.0f, 0.03f) << c.name << ": the joint keeps the shin on the knee";
    }
}

// A joint registered before one of its bodies takes hold once that body joins.
TEST_F(Joints, JointActsOnceItsLastBodyJoins) {
    struct Case {
        const char* name;
        bool thighLast;  // else the shin's own body comes last
    };
    for (const Case c : {Case{"own body last", false}, Case{"connected body last", true}}) {
        Fresh();
        SceneObject& thigh = Objects().CreateObject("thigh");
        thigh.GetTransform().SetPosition({0, 2, 0});
        thigh.AddComponent<SphereCollider>().SetRadius(0.05f);
        auto& thighBody = thigh.AddComponent<RigidBody>();
        thighBody.SetKinematic(true);
        // Keeps the thigh's body out of the simulation until after the first joint count, while
        // the joint already points to it.
        if (c.thighLast) thighBody.SetEnabled(false);
        SceneObject& shin = Objects().CreateObject("shin", &thigh);
        auto& cap = shin.AddComponent<CapsuleCollider>();
        cap.center = {0, -0.5f, 0};
        cap.radius = 0.05f;
        cap.height = 1.0f;
        cap.ApplyChanges();
        // Null in the other case until the body is added after the first count; the spin below
        // needs it set in both.
        RigidBody* shinBody = c.thighLast ? &shin.AddComponent<RigidBody>() : nullptr;
        auto& j = shin.AddComponent<BodyJoint>();
        j.connectedBody = &thighBody;
        j.kind = JointKind::ConeTwist;
        j.swingLimit = 170.0f;
        Frame();
        EXPECT_EQ(Physics().Stats().joints, 0u) << c.name;
        if (c.thighLast)
            thighBody.SetEnabled(true);
        else
            shinBody = &shin.AddComponent<RigidBody>();
        shinBody->SetAngularVelocity({3, 0, 0});
        Frame(40);
        EXPECT_EQ(Physics().Stats().joints, 1u) << c.name;
        const glm::vec3 foot = shin.GetTransform().TransformPoint({0, -1, 0}) - thigh.GetTransform().Position();
        EXPECT_NEAR(glm::length(foot), 1.0f, 0.03f) << c.name << ": the joint keeps the shin on the knee";
        // Gravity is left on here, unlike in Swing, and pulls the shin back toward hanging, so the
        // check asks only that the foot is still behind the knee.
        EXPECT_LT(foot.z, -0.1f) << c.name << ": the shin swung";
    }
}

// A kinematic trigger body that a physics-driven body hangs from is a rigid
// body like any other: moving it carries the hanging body along.
TEST_F(Joints, BodyHangingFromAKinematicTriggerBodyFollowsIt) {
    SceneObject& anchor = Objects().CreateObject("anchor");
    anchor.GetTransform().SetPosition({0, 5, 0});
    anchor.AddComponent<SphereCollider>().SetTrigger(true);
    anchor.AddComponent<RigidBody>().SetKinematic(true);
    SceneObject& bob = Objects().CreateObject("bob");
    bob.GetTransform().SetPosition({1, 5, 0});
    bob.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    bob.AddComponent<RigidBody>();
    auto& j = bob.AddComponent<BodyJoint>();
    j.connectedBody = anchor.GetComponent<RigidBody>();
    for (int i = 1; i <= 60; ++i) {
        anchor.GetTransform().SetPosition({0, 5.0f + 0.05f * i, 0});
        Frame();
    }
    EXPECT_TRUE(j.Acting());
    EXPECT_NEAR(glm::distance(bob.GetTransform().Position(), anchor.GetTransform().Position()), 1.0f, 0.05f);
    // The anchor ends at 5 + 0.05 * 60 = 8, so a body kept one unit away is at about 7 or higher;
    // falling freely for that second it would have dropped almost 5 units from its start at 5.
    EXPECT_GT(bob.GetTransform().Position().y, 7.0f) << "lifted with the anchor, not fallen";
}

}  // namespace
}  // namespace bb
