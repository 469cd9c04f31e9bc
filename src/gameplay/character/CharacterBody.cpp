#include "src/gameplay/character/CharacterBody.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/SkinnedMesh.h"
#include "src/gameplay/character/Humanoid.h"
#include "src/gameplay/character/HumanoidRagdoll.h"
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

}  // namespace

void CharacterBody::AddRagdoll(SceneObject& body, int layer) { body.AddComponent<Ragdoll>().Build(PlayRagdoll(layer)); }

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
