#pragma once
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/NotCopied.h"
#include "engine/core/runtime/Event.h"
#include "engine/core/runtime/Sink.h"
#include "engine/scene/EditTimeStep.h"
#include "src/gameplay/character/Humanoid.h"

namespace bb {
class Animator;
}  // namespace bb

namespace bb::game {

// Gives a character template its body: builds the stylised person under its
// object (named "Body"), puts the three ragdoll bodies on Hips, Chest and
// Head and adds the animator with the authored controller. The gameplay
// components it wears ask it for the body's parts in their own creation step
// (the body is made at run time, so a file cannot name its parts), so it must
// come first among the components of its object. A copy of a built character
// keeps the body it was copied with.
//
// With deferBody the body is built only when it is first asked for: a long
// lane's crowd keeps bodies only near the player (the crowd activator asks as
// characters come near, and a knock asks). The animator and the blend-shape
// weights then sit on the character's own object, so that its animation runs
// and its mood shows in the weights without a body; a body built late takes
// the pose of the animator's last evaluation at once. A wearer of a deferred
// body subscribes to onBodyChanged; in the edit mode, where nothing starts,
// the body is built at the first refresh.
class CharacterBody : public Component, public EditTimeStep {
public:
    glm::vec4 shirt{0.20f, 0.50f, 0.90f, 1.0f};
    glm::vec4 pants{0.18f, 0.20f, 0.30f, 1.0f};
    glm::vec4 skin{0.96f, 0.76f, 0.62f, 1.0f};
    glm::vec4 hair{0.25f, 0.16f, 0.10f, 1.0f};
    glm::vec4 shoes{0.12f, 0.12f, 0.12f, 1.0f};
    glm::vec4 hatColor{0.9f, 0.2f, 0.2f, 1.0f};
    std::string build;                // "" (regular), "Heavy" or "Strong"
    std::string hairStyle = "Short";  // "Short", "Long", "Bun", "Spiky" or "Bald"
    std::string hat;                  // "" (none), "Cap", "Beanie", "Crown", "TopHat" or "Bow"
    std::string controller;           // the animator controller's content path
    int ragdollLayer = 12;
    // A look of the crowd's shared wardrobe (CrowdLooks), put on when the
    // character is created over the fields above; -1 wears the fields as set.
    int32_t look = -1;
    // The light on the body's outline, 0 to 1, that marks the hero out of the crowd.
    float rim = 0.0f;
    bool deferBody = false;

    void OnCreate() override;
    void OnEditFrame() override;

    // The built person; a deferred one is built now, or is `spare` when one
    // is given (a body another character released into a holder). Null only
    // when it cannot be built.
    SceneObject* Body(SceneObject* spare = nullptr);
    bool HasBody() const { return body_.Get() != nullptr; }
    // The body as it is now, without building one (null while a deferred one is not built).
    SceneObject* BuiltBody() const { return body_.Get(); }
    // The animator that moves the body: the character's own for a deferred
    // body, else the built body's (null while there is none).
    Animator* BodyAnimator() const;
    // A deferred body was built, handed on or taken away (null): announced
    // after the change, for the wearers that keep parts of it.
    Sink<SceneObject*> onBodyChanged() { return Sink<SceneObject*>(bodyChanged_.value); }
    // Takes a deferred body away (a character left far behind); the next
    // Body() builds a new one. Into a holder, the body is kept there as it was
    // built, for another character's Body(spare), and returned; otherwise it is
    // destroyed.
    SceneObject* ReleaseBody(SceneObject* holder = nullptr);

    // Puts the ragdoll a character plays with (PlayRagdoll) on a built person, on this layer.
    static void AddRagdoll(SceneObject& body, int layer);
    // Dresses the built body again in this character's look fields, after
    // they changed (an outfit put on); nothing when it has no body.
    void Redress();

private:
    HumanoidDef Look() const;
    SceneObject& Build();
    SceneObject& Adopt(SceneObject& spare);

    Handle<SceneObject> body_;
    NotCopied<Event<SceneObject*>> bodyChanged_;
};

}  // namespace bb::game
