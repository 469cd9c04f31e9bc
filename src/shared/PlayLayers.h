#pragma once

namespace bb::game {

// Layers of the play scenes, matching the masks of "GameSOs/Game Settings"
// and the layers the templates put their objects on.
struct PlayLayers {
    static constexpr int kGround = 0;
    static constexpr int kPlayer = 8;
    static constexpr int kCrowd = 9;
    static constexpr int kObstacle = 10;
    static constexpr int kFinalNPC = 11;  // the final character's landing sensor
    static constexpr int kRagdoll = 12;
    static constexpr int kFinaleZone = 13;  // the end of the lane's trigger volumes
    static constexpr int kFinalStand = 14;  // the final character's anchor: meets nothing
};

}  // namespace bb::game
