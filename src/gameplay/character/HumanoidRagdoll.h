#pragma once

#include "engine/physics/RagdollDef.h"

namespace bb::game {

// The person's full ragdoll: eleven bodies on the joints that BuildHumanoid
// makes (hips, chest, head, upper and lower arms and legs), hinges at elbows
// and knees, cone-twists elsewhere. Give it to a Ragdoll on the body root.
RagdollDef HumanoidRagdoll();

}  // namespace bb::game
