/*
 * Compiles a blueprint from JSON, makes two copies and lets physics swing them, to show that
 * authored fields reach the components and that references between components stay inside their
 * own copy. The links are checked first, straight after instantiation; then 90 frames run, and the
 * arms' positions and the trigger log show that the joints and shapes really act.
 */
#include <nlohmann/json.hpp>

#include "engine/physics/BodyJoint.h"
#include "engine/scene/Blueprint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace bb {
namespace {

class AuthoredPhysics : public test::PhysicsTest {};

// A swinging arm authored in a content file: the fields arrive before the
// components register, and each copy's joint holds its own copy's body.
TEST_F(AuthoredPhysics, ContentFieldsShapeCollidersAndCopiesJoinTheirOwnBodies) {
    // The hinge names the post's body by its component id, 10. The arm's capsule lies along x,
    // centred at 0.5 with height 1, so it reaches from the pivot at 0 to 1.
    const auto doc = nlohmann::json::parse(R"({
      "objects": [
        { "id": 1, "name": "Post", "position": [0, 3, 0],
          "components": [
            { "type": "BoxCollider", "fields": { "size": [0.2, 0.2, 0.2] } },
            { "type": "RigidBody", "id": 10, "fields": { "isKinematic": true } } ] },
        { "id": 2, "name": "Arm", "parent": 1,
          "components": [
            { "type": "CapsuleCollider", "fields": { "radius": 0.1, "height": 1.0, "axis": 0, "center": [0.5, 0, 0] } },
            { "type": "RigidBody", "fields": { "mass": 2 } },
            { "type": "BodyJoint", "fields": { "connectedBody": 10, "kind": "Hinge", "axis": [0, 0, 1],
                                                "lowLimit": -170, "highLimit": 170 } } ] },
        { "id": 3, "name": "Gate", "parent": 1, "position": [0, -0.9, 0],
          "components": [ { "type": "SphereCollider", "fields": { "isTrigger": true, "radius": 0.3 } } ] }
      ]
    })");
    std::vector<std::string> templates;
    const Blueprint blueprint = Blueprint::Compile(doc, "templates/Pendulum", templates);
    SceneObject& first = blueprint.Instantiate();
    SceneObject& second = blueprint.Instantiate();
    // Ten units aside, so the two pendulums cannot touch each other; the child objects come along
    // with the post.
    second.GetTransform().SetPosition({10, 3, 0});
    SceneObject& arm = *second.FindChild("Arm");
    // Only the second copy's arm gets this log.
    arm.AddComponent<test::TriggerLog>(&events);
    auto* capsule = arm.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->AttachedRigidBody(), arm.GetComponent<RigidBody>());
    EXPECT_EQ(arm.GetComponent<BodyJoint>()->connectedBody.Get(), second.GetComponent<RigidBody>());
    EXPECT_EQ(first.FindChild("Arm")->GetComponent<BodyJoint>()->connectedBody.Get(), first.GetComponent<RigidBody>());
    EXPECT_EQ(Physics().Stats().joints, 2u);

    // Released level, each arm swings down about its post and through the gate below it.
    Frame(90);
    for (SceneObject* post : {&first, &second}) {
        const glm::vec3 pivot = post->GetTransform().Position();
        // The local point (1, 0, 0) is the far end of the capsule, one unit from the pivot.
        // Hanging straight down it is at -1, inside the gate, which spans -1.2 to -0.6 below the
        // post.
        const glm::vec3 hand = post->FindChild("Arm")->GetTransform().TransformPoint({1, 0, 0});
        EXPECT_NEAR(glm::distance(pivot, hand), 1.0f, 0.02f) << "the hinge holds the arm to its post";
        EXPECT_NEAR(hand.z, pivot.z, 0.02f) << "and turns it about z only";
    }
    ASSERT_GE(events.size(), 1u);
    // Everything before the first space is cut off, so the check does not depend on when the arm
    // gets there.
    EXPECT_EQ(events.front().substr(events.front().find(' ')), " Arm enter Gate");
}

}  // namespace
}  // namespace bb
