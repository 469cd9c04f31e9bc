#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FindRef.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/VirtualCamera.h"

namespace bb {
class FollowFraming;
}

namespace bb::game {

struct GameSettings;
class LevelStarter;
class MeterBlock;

// Builds the meter path when the level starts, one block per frame: blocks
// valued 1 upward by the settings' step, below the settings' top value,
// tinted from the low colour toward the high one. The blocks keep the
// template's local placement under meterPath; a grid there lays them out.
class MeterBlockPrepper : public Component {
public:
    // Authored.
    std::string meterBlockTemplate;  // template path of one block
    Handle<SceneObject> meterPath;   // the blocks are created under it, in order
    Handle<VirtualCamera> punchCam;  // the camera of the punch and the landing

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    LevelStarter* levelStarter();
    VirtualCamera* virtualCamera() const { return punchCam.Get(); }
    // The punch camera's follow framing, or null when its positioning stage is of another kind.
    FollowFraming* FramingOfCamera();

    // The value of a block whose running sum is elapsed: one decimal place, halves to even.
    static float BlockValue(float elapsed);

private:
    Routine PathCreation();
    MeterBlock* GetLastBlock();

    Handle<VirtualCamera::Body> cVComp;
    const GameSettings* gameSettings = nullptr;
    FindRef<LevelStarter> levelStarter_;
};

}  // namespace bb::game
