/*
 * Poses the same crowd in two ways and requires identical bits in every joint on every frame.
 * Characters are made in pairs from one index: one of each pair is posed by the frame's animation
 * step, while its disabled twin is advanced by a direct Evaluate call with the same time step. The
 * index varies the rest pose and the kind of playback, so the batches contain a mix.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Context.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"

namespace bb {
namespace {

constexpr double kDt = 1.0 / 60.0;

// An idle, a walk with an offset, and a wave over them.
std::shared_ptr<const AnimatorController> Controller() {
    // Nothing leads out of Walk, so characters that play it directly stay there although Walking
    // is false. The uneven lengths and key times make samples fall between keys, and the spine's
    // swing between 10 and -170 degrees exercises large turns.
    return AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": {"Walking": false},
      "clips": {
        "idle": {"length": 1.3, "tracks": {"Spine": {"rotation": [[0, 3, 1, 0], [0.6, -4, 2, 1], [1.3, 3, 1, 0]]}}},
        "walk": {"length": 0.7, "tracks": {
            "Spine": {"rotation": [[0, 10, 5, 0], [0.35, -170, 0, 20], [0.7, 10, 5, 0]]},
            "Arm": {"rotation": [[0, 30, 0, 0], [0.2, 60, 10, 0], [0.7, 30, 0, 0]]},
            "Hips": {"offset": [[0, 0, 0, 0], [0.35, 0, 0.1, 0], [0.7, 0, 0, 0]]}}},
        "wave": {"length": 0.5, "tracks": {"Arm": {"rotation": [[0, -90, 0, 0], [0.5, -60, 0, 0]]}}}
      },
      "layers": [
        {"name": "Base", "default": "Idle",
         "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}],
         "transitions": [{"from": "*", "to": "Walk", "when": {"Walking": true}, "duration": 0.3}]},
        {"name": "Waving", "default": "Empty", "states": [{"name": "Empty"}, {"name": "Wave", "clip": "wave"}]}
      ]})"),
                                        "crowd test");
}

// Holds plain pointers to objects that the world owns. The order of the joints is the same in
// every rig, so equal indices can be compared.
struct Rig {
    SceneObject* root;
    Animator* animator;
    std::vector<SceneObject*> joints;
};

Rig MakeRig(World& world, const std::shared_ptr<const AnimatorController>& controller, int i) {
    Rig r;
    r.root = &world.CreateObject("character");
    SceneObject& hips = world.CreateObject("Hips", r.root);
    SceneObject& spine = world.CreateObject("Spine", &hips);
    SceneObject& arm = world.CreateObject("Arm", &spine);
    // The rest pose differs per character: index 5 gives the spine (5, 10, 0) degrees and the arm
    // a height of 0.5.
    spine.GetTransform().SetLocalRotation(QuatFromEuler({float(i), 2.0f * float(i), 0}));
    arm.GetTransform().SetLocalPosition({0.2f, 0.1f * float(i), 0});
    r.joints = {&hips, &spine, &arm};
    r.animator = &r.root->AddComponent<Animator>();
    r.animator->SetController(controller);
    // Every kind of pose a crowd shows: idling and walking at their own times,
    // fading into the walk, and waving over it at part weight.
    switch (i % 4) {
        case 0:
            r.animator->Play("Idle", 0, 0.07f * float(i));
            break;
        case 1:
            r.animator->Play("Walk", 0, 0.05f * float(i));
            break;
        case 2:
            // The 0.3 s fade lasts about 18 of the 40 frames, so the test covers the blend as well
            // as the plain walk after it.
            r.animator->SetBool("Walking", true);
            break;
        case 3:
            r.animator->Play("Walk", 0, 0.3f);
            r.animator->Play("Wave", 1, 0.1f);
            r.animator->SetLayerWeight(1, 0.4f);
            break;
    }
    return r;
}

// The animation step poses a crowd in batches; every joint must come out as
// the animator alone would pose it, bit for bit, whatever the mix of poses.
TEST(PoseBatches, ACrowdPosedTogetherMatchesEachAnimatorPosedAlone) {
    ResetContext();
    InstallAnimation(Ctx());
    const auto controller = Controller();
    std::vector<Rig> together, alone;
    for (int i = 0; i < 30; ++i) {
        together.push_back(MakeRig(Ctx().world, controller, i));
        alone.push_back(MakeRig(Ctx().world, controller, i));
        // If it stayed enabled, the frame would advance it too and it would run at double time.
        alone.back().animator->SetEnabled(false);  // posed by hand below
    }
    for (int frame = 0; frame < 40; ++frame) {
        RunFrame(Ctx(), kDt);
        // The step is narrowed to float because Evaluate takes one; a different step would break
        // the bitwise match.
        for (Rig& r : alone) r.animator->Evaluate(float(kDt));
        for (size_t i = 0; i < together.size(); ++i)
            for (size_t j = 0; j < together[i].joints.size(); ++j) {
                const Transform& a = together[i].joints[j]->GetTransform();
                const Transform& b = alone[i].joints[j]->GetTransform();
                // Comparing bytes is stricter than ==, which treats 0 and -0 as equal. The first
                // mismatch ends the test.
                ASSERT_EQ(std::memcmp(&a.LocalRotation(), &b.LocalRotation(), sizeof(glm::quat)), 0)
                    << "character " << i << ", joint " << j << ", frame " << frame;
                ASSERT_EQ(std::memcmp(&a.LocalPosition(), &b.LocalPosition(), sizeof(glm::vec3)), 0)
                    << "character " << i << ", joint " << j << ", frame " << frame;
            }
    }
}

}  // namespace
}  // namespace bb
