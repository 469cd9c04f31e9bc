#include "src/gameplay/character/CharacterBody.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BodyJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SkinnedMesh.h"
#include "src/gameplay/character/Humanoid.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/player/PlayerAnimator.h"
#include "src/gameplay/player/PlayerController.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<CharacterBody>("CharacterBody")
                            .Field("shirt", &CharacterBody::shirt, FieldHint::Color)
                            .Field("pants", &CharacterBody::pants, FieldHint::Color)
                            .Field("skin", &CharacterBody::skin, FieldHint::Color)
                            .Field("controller", &CharacterBody::controller, FieldHint::Asset)
                            .Field("ragdollLayer", &CharacterBody::ragdollLayer)
                            .Done();
constexpr const char* kBodyName = "Body";

RigidBody& AddPart(SceneObject& joint, int layer, const glm::vec3& box, RigidBody* above) {
    joint.SetLayer(layer);
    joint.AddComponent<BoxCollider>().size = box;
    RigidBody& rb = joint.AddComponent<RigidBody>();
    rb.SetKinematic(true);
    if (above) {
        BodyJoint& j = joint.AddComponent<BodyJoint>();
        j.connectedBody = above;
        j.kind = JointKind::ConeTwist;
    }
    return rb;
}
}  // namespace

void CharacterBody::AddRagdoll(SceneObject& body, int layer) {
    SceneObject* hips = body.FindChild("Hips");
    SceneObject* chest = body.FindChild("Hips/Spine/Chest");
    SceneObject* head = body.FindChild("Hips/Spine/Chest/Neck/Head");
    if (!hips || !chest || !head) return;
    // One batch: the parts join the physics world with their sizes and joints
    // already set, rather than being rebuilt before the first step.
    World& w = body.GetWorld();
    w.BeginBuild();
    RigidBody& h = AddPart(*hips, layer, {0.36f, 0.25f, 0.22f}, nullptr);
    RigidBody& c = AddPart(*chest, layer, {0.42f, 0.45f, 0.25f}, &h);
    AddPart(*head, layer, {0.26f, 0.28f, 0.26f}, &c);
    w.EndBuild({hips, chest, head});
}

void CharacterBody::OnCreate() {
    (void)registered;
    if (SceneObject* built = Object().FindChild(kBodyName)) return Wire(*built);
    HumanoidDef look;
    look.name = kBodyName;
    look.shirt = shirt;
    look.pants = pants;
    look.skin = skin;
    SceneObject& body = BuildHumanoid(Object().GetWorld(), &Object(), look);
    AddRagdoll(body, ragdollLayer);
    Animator& a = body.AddComponent<Animator>();
    a.controllerPath = controller;
    // The animator loads its controller when created; a late path is loaded here.
    if (!a.Controller() && !controller.empty()) a.SetController(AnimatorController::Load(controller));
    Wire(body);
}

void CharacterBody::Wire(SceneObject& body) {
    SceneObject& o = Object();
    Animator* anim = body.GetComponent<Animator>();
    if (auto* pa = o.GetComponent<PlayerAnimator>(); pa && pa->playerAnimator.Missing()) pa->playerAnimator = anim;
    if (auto* pc = o.GetComponent<PlayerController>(); pc && pc->playerModelTransform.Missing())
        pc->playerModelTransform = &body;
    if (auto* gm = o.GetComponent<GameMechanicHandler>(); gm && gm->playerMeshRenderers.empty())
        for (SkinnedMesh* m : body.ComponentsInTree<SkinnedMesh>()) gm->playerMeshRenderers.emplace_back(m);
    if (auto* npc = o.GetComponent<BumpableNPC>(); npc && npc->npcAnimator.Missing()) npc->npcAnimator = anim;
}

}  // namespace bb::game
