#pragma once

#include "engine/physics/RagdollDef.h"

namespace bb::game {

// The person's full ragdoll: eleven bodies on the joints that BuildHumanoid
// makes (hips, chest, head, upper and lower arms and legs), hinges at elbows
// and knees, cone-twists elsewhere. Give it to a Ragdoll on the body root.
RagdollDef HumanoidRagdoll();

// The ragdoll a character plays with: three boxes on hips, chest and head,
// joined by cone-twists, a unit of mass each, on the given layer. The play
// layers keep its parts apart, and a bone made kinematic again stays where
// the fall left it until the animation moves it.
RagdollDef PlayRagdoll(int layer);

}  // namespace bb::game
