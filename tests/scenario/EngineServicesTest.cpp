// One code-built scene that uses the engine's services together, played
// headless: a body falls through a trigger, a character goes limp as a ragdoll
// and stands again, and a tweened block yo-yos. Checked through the trace and
// the world.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "src/gameplay/character/Humanoid.h"
#include "src/gameplay/character/HumanoidRagdoll.h"
#include "src/utilities/EventInvoker.h"

namespace bb {
namespace {

// Notes the frames in which its object's trigger is entered and left.
class ContactLog : public Component {
public:
    std::vector<std::pair<std::string, uint64_t>> contacts;
    void OnTriggerEnter(Collider&) override { contacts.push_back({"enter", EngineClock().FrameCount()}); }
    void OnTriggerExit(Collider&) override { contacts.push_back({"exit", EngineClock().FrameCount()}); }
};

TEST(EngineServices, FallThroughTriggerRagdollAndBackAndYoyoPlayAsTraced) {
    const std::string tracePath =
        (std::filesystem::temp_directory_path() / ("bigbump-services-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    Context& ctx = Ctx();
    ASSERT_TRUE(ctx.trace.Open(tracePath));
    InstallPhysics(ctx);
    InstallTweens(ctx);
    InstallAnimation(ctx);
    World& world = ctx.world;

    // A trigger gate at the origin that fires its first effect entry on contact.
    SceneObject& gate = world.CreateObject("Gate");
    gate.AddComponent<BoxCollider>().SetTrigger(true);
    auto& invoker = gate.AddComponent<game::EventInvoker>();
    invoker.Events.push_back({"ball through", EventList{}});
    invoker.useTriggerEvents = true;
    invoker.collisionMask = 1 << 3;
    ContactLog& log = gate.AddComponent<ContactLog>();

    SceneObject& ball = world.CreateObject("Ball");
    ball.SetLayer(3);
    ball.GetTransform().SetLocalPosition({0, 10, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    ball.AddComponent<RigidBody>();

    // A character far from the gate, rigged as a ragdoll.
    SceneObject& character = game::BuildHumanoid(world, nullptr, game::HumanoidDef{});
    character.GetTransform().SetLocalPosition({20, 0, 0});
    SceneObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetLocalPosition({20, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    Ragdoll& rig = character.AddComponent<Ragdoll>();
    ASSERT_TRUE(rig.Build(game::HumanoidRagdoll()));
    SceneObject* head = character.FindChild("Hips/Spine/Chest/Neck/Head");
    ASSERT_NE(head, nullptr);
    const float standingHead = head->GetTransform().Position().y;

    SceneObject& block = world.CreateObject("Block");
    Tweens::MoveLocalX(block, 3.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);

    float lowestHead = standingHead;
    std::vector<float> blockX;
    for (int frame = 1; frame <= 360; ++frame) {
        if (frame == 60) rig.SetLimp(true);
        if (frame == 240) rig.SetLimp(false);
        RunFrame(ctx, 1.0 / 60.0);
        if (frame > 60 && frame < 240) lowestHead = std::min(lowestHead, head->GetTransform().Position().y);
        if (frame % 15 == 0) blockX.push_back(block.GetTransform().LocalPosition().x);
    }
    ctx.trace.Close();

    // The ball entered and left the gate once each, about 1.4 s after it was dropped.
    ASSERT_EQ(log.contacts.size(), 2u);
    EXPECT_EQ(log.contacts[0].first, "enter");
    EXPECT_EQ(log.contacts[1].first, "exit");
    EXPECT_GE(log.contacts[0].second, 78u);
    EXPECT_LE(log.contacts[0].second, 90u);
    EXPECT_GT(log.contacts[1].second, log.contacts[0].second);

    // The trace holds exactly one effect, from the gate, in the frame of the entry.
    std::ifstream in(tracePath);
    std::vector<nlohmann::json> effects;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["kind"] == "effect") effects.push_back(j);
    }
    std::filesystem::remove(tracePath);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]["object"], "Gate");
    EXPECT_EQ(effects[0]["index"], 0);
    EXPECT_EQ(effects[0]["frame"].get<uint64_t>(), log.contacts[0].second);

    // Limp, the character fell to the ground; stiff again, it stands where it stood.
    EXPECT_LT(lowestHead, standingHead - 0.8f);
    EXPECT_FALSE(rig.IsLimp());
    EXPECT_NEAR(head->GetTransform().Position().y, standingHead, 0.05f);

    // The block swings 0 -> 3 -> 0 every second: at each quarter second a turn or the middle.
    const float expected[] = {1.5f, 3.0f, 1.5f, 0.0f, 1.5f, 3.0f, 1.5f, 0.0f};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(blockX[i], expected[i], 0.07f) << "sample " << i;
}

}  // namespace
}  // namespace bb
