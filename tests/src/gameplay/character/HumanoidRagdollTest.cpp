#include <cmath>

#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "src/gameplay/character/Humanoid.h"
#include "src/gameplay/character/HumanoidRagdoll.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace bb::game {
namespace {

class HumanoidRagdolls : public test::PhysicsTest {};

// The person's layout fits the joints BuildHumanoid makes: eleven bodies,
// ten joints, and it falls, settles in one piece and stands up again.
TEST_F(HumanoidRagdolls, FitTheBuiltPersonFallSettleAndStandAgain) {
    SceneObject& ground = Object("ground", {0, -0.5f, 0});
    Box(ground, {40, 1, 40}, false);
    SceneObject& person = BuildHumanoid(Objects(), nullptr, HumanoidDef{});
    auto& rig = person.AddComponent<Ragdoll>();
    ASSERT_TRUE(rig.Build(HumanoidRagdoll()));
    ASSERT_EQ(rig.Bodies().size(), 11u);
    SceneObject& head = *person.FindChild("Hips/Spine/Chest/Neck/Head");
    const glm::vec3 headStart = head.GetTransform().Position();
    Frame(10);
    EXPECT_EQ(head.GetTransform().Position(), headStart) << "kinematic bones hold the animated pose";

    rig.SetLimp(true);
    rig.Bodies()[1]->AddImpulse({0, 0, -8});
    EXPECT_EQ(Physics().Stats().joints, 10u);
    Frame(360);
    test::ExpectLyingStill(rig);
    // Legs stay joined: the knee stays a thigh's length from the hip.
    SceneObject& upperLeg = *person.FindChild("Hips/UpperLeg.L");
    SceneObject& lowerLeg = *upperLeg.FindChild("LowerLeg.L");
    EXPECT_NEAR(glm::distance(upperLeg.GetTransform().Position(), lowerLeg.GetTransform().Position()), 0.43f, 0.05f);

    rig.SetLimp(false);
    Frame(5);
    EXPECT_NEAR(glm::distance(head.GetTransform().Position(), headStart), 0.0f, 1e-4f) << "back in its own pose";
    EXPECT_EQ(Physics().Stats().joints, 0u);
}

}  // namespace
}  // namespace bb::game
