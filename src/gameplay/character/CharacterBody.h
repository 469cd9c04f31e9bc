#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace bb::game {

// Gives a character template its body: when created, builds the stylised
// person under its object (named "Body"), puts the three ragdoll bodies on
// Hips, Chest and Head, adds the animator with the authored controller, and
// fills the references of the gameplay components on the same object that
// were left unset (the body is made at run time, so a file cannot name its
// parts). It must come first among the components of its object, so that
// they find the body when they are created. A copy of a built character keeps
// the body it was copied with.
class CharacterBody : public Component {
public:
    glm::vec4 shirt{0.20f, 0.50f, 0.90f, 1.0f};
    glm::vec4 pants{0.18f, 0.20f, 0.30f, 1.0f};
    glm::vec4 skin{0.96f, 0.76f, 0.62f, 1.0f};
    std::string controller;  // the animator controller's content path
    int ragdollLayer = 12;

    void OnCreate() override;

    // Puts the ragdoll a character plays with (PlayRagdoll) on a built person, on this layer.
    static void AddRagdoll(SceneObject& body, int layer);

private:
    void Wire(SceneObject& body);
};

}  // namespace bb::game
