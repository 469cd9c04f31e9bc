#pragma once
#include <memory>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/NotCopied.h"
#include "engine/core/runtime/Routine.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/EditTimeStep.h"

namespace bb {
class Blueprint;
class FollowFraming;
}  // namespace bb

namespace bb::game {

struct GameSettings;
class MeterBlock;

// Builds the meter path when the level starts, one block per frame: blocks
// valued 1 upward by the settings' step, below the settings' top value,
// tinted from the low colour toward the high one. The blocks keep the
// template's local placement under meterPath; a grid there lays them out.
// While the level is edited the whole path shows at once, for the author to
// see the row; those blocks are not the file's and are never written back.
class MeterBlockPrepper : public Component, public EditTimeStep {
public:
    // Authored.
    std::string meterBlockTemplate;  // template path of one block
    Handle<SceneObject> meterPath;   // the blocks are created under it, in order
    Handle<VirtualCamera> punchCam;  // the camera of the punch and the landing

    void OnCreate() override;
    void OnStart() override;
    void OnEditFrame() override;

    VirtualCamera* virtualCamera() const { return punchCam.Get(); }
    // The punch camera's follow framing, or null when its positioning stage is of another kind.
    FollowFraming* FramingOfCamera();

    // The value of a block whose running sum is elapsed: one decimal place, halves to even.
    static float BlockValue(float elapsed);

private:
    Routine PathCreation();
    // Whether a path can be built; says why not in the log.
    bool CanBuild();
    // Adds the block of the running sum elapsed; false when there is none to add.
    bool AddBlock(float elapsed);
    MeterBlock* GetLastBlock();

    Handle<VirtualCamera::Body> cVComp;
    const GameSettings* gameSettings = nullptr;
    bool previewed_ = false;
    // The block template as last looked up, and the path it was looked up by.
    NotCopied<std::shared_ptr<const Blueprint>> blockBlueprint_;
    NotCopied<std::string> blockBlueprintPath_;
};

}  // namespace bb::game
