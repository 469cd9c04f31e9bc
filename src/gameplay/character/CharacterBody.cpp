/*
 * Gives a character its person model, either at creation or, with deferBody, when Body() is first
 * called. The look fields pass through Look() into BuildHumanoid or DressHumanoid, and body_
 * records the result for the other methods. A deferred character keeps its animator and
 * blend-shape weights on its own object, so they outlast the bodies that come and go. Body() and
 * ReleaseBody() change body_ before notifying, so a listener that asks for the body sees the new
 * state.
 */
#include "src/gameplay/character/CharacterBody.h"

#include "engine/animation/Animator.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/SkinnedMesh.h"
#include "src/gameplay/character/CrowdLooks.h"
#include "src/gameplay/character/Humanoid.h"
#include "src/gameplay/character/HumanoidRagdoll.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<CharacterBody>("CharacterBody")
                            .Field("shirt", &CharacterBody::shirt, FieldHint::Color)
                            .Field("pants", &CharacterBody::pants, FieldHint::Color)
                            .Field("skin", &CharacterBody::skin, FieldHint::Color)
                            .Field("hair", &CharacterBody::hair, FieldHint::Color)
                            .Field("shoes", &CharacterBody::shoes, FieldHint::Color)
                            .Field("hatColor", &CharacterBody::hatColor, FieldHint::Color)
                            .Field("build", &CharacterBody::build)
                            .Field("hairStyle", &CharacterBody::hairStyle)
                            .Field("hat", &CharacterBody::hat)
                            .Field("controller", &CharacterBody::controller, FieldHint::Asset)
                            .Field("ragdollLayer", &CharacterBody::ragdollLayer)
                            .Field("look", &CharacterBody::look, FieldRange{-1, 1'000'000'000})
                            .Field("rim", &CharacterBody::rim, FieldRange{0, 1})
                            .Field("deferBody", &CharacterBody::deferBody)
                            .Done();
constexpr const char* kBodyName = "Body";

// The animator with the controller at path, on o (a copy already has one).
Animator& AddAnimator(SceneObject& o, const std::string& path) {
    // The animator found here keeps its own controller; path is not applied to it.
    if (Animator* a = o.GetComponent<Animator>()) return *a;
    Animator& a = o.AddComponent<Animator>();
    a.controllerPath = path;
    // The animator loads its controller when created; a late path is loaded here.
    if (!a.Controller() && !path.empty()) a.SetController(AnimatorController::Load(path));
    return a;
}

}  // namespace

void CharacterBody::AddRagdoll(SceneObject& body, int layer) { body.AddComponent<Ragdoll>().Build(PlayRagdoll(layer)); }

void CharacterBody::OnCreate() {
    (void)registered;
    // The wardrobe overwrites the fields first, because Build() further down reads them through
    // Look().
    if (look >= 0) CrowdLooks::Default().Dress(look, *this);
    // A copied character already has a child of this name; taking it over prevents a second body.
    SceneObject* built = Object().FindChild(kBodyName);
    if (built) body_ = built->GetHandle();
    if (deferBody) {
        // What runs without a body: the weights the parts read, and the animation.
        if (!Object().GetComponent<SkinnedMesh>()) Object().AddComponent<SkinnedMesh>();
        Animator& a = AddAnimator(Object(), controller);
        if (built) a.Rebind(built);
        return;
    }
    // Reached only when deferBody is off, so the body exists by the end of creation.
    if (!built) Build();
}

Animator* CharacterBody::BodyAnimator() const {
    if (deferBody) return Object().GetComponent<Animator>();
    const SceneObject* b = body_.Get();
    return b ? b->GetComponent<Animator>() : nullptr;
}

void CharacterBody::OnEditFrame() {
    // A level being laid out shows its whole crowd.
    if (deferBody && !HasBody()) Body();
}

SceneObject* CharacterBody::Body(SceneObject* spare) {
    // An existing body wins over spare, which then stays untouched where it is.
    if (SceneObject* b = body_.Get()) return b;
    // Only a deferred character builds here, and not while its object is being destroyed;
    // otherwise the caller gets null.
    if (!deferBody || Object().Destroying()) return nullptr;
    SceneObject& body = spare ? Adopt(*spare) : Build();
    bodyChanged_.value.Notify(&body);
    return &body;
}

SceneObject* CharacterBody::ReleaseBody(SceneObject* holder) {
    SceneObject* b = body_.Get();
    if (!deferBody || !b) return nullptr;
    // Cleared before the notification, so listeners find HasBody() false and do not take hold of
    // the departing body again.
    body_ = {};
    if (!holder) {
        Object().GetWorld().Destroy(*b);
        bodyChanged_.value.Notify(nullptr);
        return nullptr;
    }
    // Kept as it was built: in its rest pose, unbound, without this character's signs.
    Animator* a = Object().GetComponent<Animator>();
    // The rest pose has to be restored while the animator is still bound to this body; the rebind
    // comes after the body has left.
    if (a) a->RestoreRest();
    b->SetParent(holder, false);
    if (a) a->Rebind();
    // Listeners run before the body is returned, which lets them remove what they hung on it, as
    // BumpableNPC does with its markers.
    bodyChanged_.value.Notify(nullptr);
    return b;
}

void CharacterBody::Redress() {
    if (SceneObject* b = body_.Get()) DressHumanoid(*b, Look());
}

HumanoidDef CharacterBody::Look() const {
    HumanoidDef def;
    def.name = kBodyName;
    def.shirt = shirt;
    def.pants = pants;
    def.skin = skin;
    def.hair = hair;
    def.shoes = shoes;
    def.hatColor = hatColor;
    def.build = build;
    def.hairStyle = hairStyle;
    def.hat = hat;
    def.rim = rim;
    // Null makes BuildHumanoid add a SkinnedMesh to the body root, and makes DressHumanoid use the
    // one found there.
    def.shapes = deferBody ? Object().GetComponent<SkinnedMesh>() : nullptr;
    return def;
}

// The new root is named kBodyName through Look(), which is how OnCreate() finds it again in a
// copy.
SceneObject& CharacterBody::Build() {
    SceneObject& body = BuildHumanoid(Object().GetWorld(), &Object(), Look());
    body_ = body.GetHandle();
    AddRagdoll(body, ragdollLayer);
    if (deferBody) {
        if (Animator* a = Object().GetComponent<Animator>()) a->Rebind(&body);
    } else {
        AddAnimator(body, controller);
    }
    return body;
}

// No ragdoll is added, since Build() gave the spare one; it keeps the layer it was built with.
SceneObject& CharacterBody::Adopt(SceneObject& spare) {
    // Built by another character of the same kind: it takes this one's look and place.
    DressHumanoid(spare, Look());
    spare.SetParent(&Object(), false);
    body_ = spare.GetHandle();
    if (Animator* a = Object().GetComponent<Animator>()) a->Rebind(&spare);
    return spare;
}

}  // namespace bb::game
