#include "src/shared/PlayLayerMatrix.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/shared/PlayLayers.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<PlayLayerMatrix>("PlayLayerMatrix").Done();
}

void PlayLayerMatrix::OnCreate() {
    (void)registered;
    Configure();
}

void PlayLayerMatrix::Configure() {
    PhysicsWorld* physics = EnginePhysics();
    if (!physics) return;
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) physics->SetLayerCollision(a, b, false);
    using L = PlayLayers;
    const int pairs[][2] = {
        {L::kPlayer, L::kCrowd},         // the body trigger and the detection sphere meet the crowd
        {L::kObstacle, L::kPlayer},      // obstacles hit the player
        {L::kObstacle, L::kCrowd},       // and the crowd
        {L::kRagdoll, L::kGround},       // fallen bodies land on the lane
        {L::kFinaleZone, L::kPlayer},    // the end line and the punch zone see the player
        {L::kFinaleZone, L::kFinalNPC},  // the water sees the final character fall short
        {L::kFinalNPC, L::kGround},      // its landing sensor meets the meter blocks
    };
    for (const auto& p : pairs) physics->SetLayerCollision(p[0], p[1], true);
}

}  // namespace bb::game
