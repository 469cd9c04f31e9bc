/*
 * Turns the level's settings into a row of numbered blocks under meterPath, either spread over
 * frames in play or all at once in the editor. OnCreate must have loaded the settings before
 * either route runs. Both routes pass CanBuild first, then step the same running sum through
 * AddBlock, which creates a block through GetLastBlock and hands it its value and tint. The blocks
 * get this object too, so that they can reach the punch camera and its framing.
 */
#include "src/gameplay/finale/MeterBlockPrepper.h"

#include <cmath>

#include "engine/content/ContentError.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/render/FollowFraming.h"
#include "engine/scene/Blueprint.h"
#include "src/gameplay/finale/MeterBlock.h"
#include "src/shared/Clamp.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<MeterBlockPrepper>("MeterBlockPrepper")
                            .Field("meterBlockTemplate", &MeterBlockPrepper::meterBlockTemplate, FieldHint::Template)
                            .Field("meterPath", &MeterBlockPrepper::meterPath, FieldHint::Transform)
                            .Field("punchCam", &MeterBlockPrepper::punchCam)
                            .Done();
}  // namespace

void MeterBlockPrepper::OnCreate() {
    (void)registered;
    gameSettings = SettingsSource::Load();
}

void MeterBlockPrepper::OnStart() { StartRoutine(PathCreation()); }

// The body is looked up while the handle is missing and then kept. The cast gives null both for no
// body and for a body of another kind, so callers have to check the result.
FollowFraming* MeterBlockPrepper::FramingOfCamera() {
    if (cVComp.Missing())
        if (VirtualCamera* cam = punchCam.Get()) cVComp = cam->GetBody();
    return dynamic_cast<FollowFraming*>(cVComp.Get());
}

// 1.25 becomes 12.5, goes to the even 12 and gives 1.2, while 1.75 becomes 17.5, goes to 18 and
// gives 1.8.
float MeterBlockPrepper::BlockValue(float elapsed) {
    // Rounded in double from the float sum, with the default mode: halves go to the even digit.
    return float(std::nearbyint(double(elapsed) * 10.0) / 10.0);
}

// Each call creates a new block at the end of the path; it does not look up an existing one. Null
// tells AddBlock to stop the path.
MeterBlock* MeterBlockPrepper::GetLastBlock() {
    SceneObject* path = meterPath.Get();
    if (!path || meterBlockTemplate.empty()) return nullptr;
    // One lookup for the whole path, not one a block.
    auto& blueprint = blockBlueprint_.value;
    // Looked up again when the template path has changed since the last block, so a cached
    // blueprint is not used for another template.
    if (!blueprint || blockBlueprintPath_.value != meterBlockTemplate) {
        blueprint = Blueprint::Template(meterBlockTemplate);
        blockBlueprintPath_.value = meterBlockTemplate;
    }
    SceneObject& block = blueprint->Instantiate(path);
    // Numbered from 1 in path order, so a trace or a designer can tell the blocks apart.
    block.SetName(block.Name() + " " + std::to_string(path->Children().size()));
    MeterBlock* mb = block.ComponentInTree<MeterBlock>();
    if (!mb) EngineLog().Error("MeterBlockPrepper: the template '" + meterBlockTemplate + "' holds no MeterBlock");
    return mb;
}

bool MeterBlockPrepper::CanBuild() {
    const GameSettings* s = gameSettings;
    if (!s || meterPath.Missing() || meterBlockTemplate.empty()) {
        EngineLog().Error("MeterBlockPrepper on '" + Object().Name() +
                          "': needs the settings, a meterPath and a meterBlockTemplate; no path is built");
        return false;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(s->meterIterations > 0)) {
        // A step of 0 or less would add blocks for ever.
        EngineLog().Error("MeterBlockPrepper: meterIterations must be greater than 0 (it is " +
                          std::to_string(s->meterIterations) + "); no path is built");
        return false;
    }
    return true;
}

bool MeterBlockPrepper::AddBlock(float elapsed) {
    const GameSettings* s = gameSettings;
    const float top = float(s->maxMeter);
    MeterBlock* block = GetLastBlock();
    if (!block) return false;
    const float value = BlockValue(elapsed);
    // The tint follows the unrounded sum as a share of the top: with a top of 5 the first block,
    // at 1, is already 0.2 of the way to maxColor.
    const float f = Clamp01(elapsed / top);
    const glm::vec4 tint = s->minColor + (s->maxColor - s->minColor) * f;
    block->SetValue(value, tint, *this);
    // The sum itself stays below the top, so this holds only when rounding lifts the value to it:
    // a sum of 2.96 under a top of 3 gives 3.0.
    if (value == top) block->ActivateLastCollider();
    return true;
}

Routine MeterBlockPrepper::PathCreation() {
    if (!CanBuild()) co_return;
    const float top = float(gameSettings->maxMeter);
    // A top of 3 and a step of 0.5 give 1, 1.5, 2 and 2.5; a top of 1 or less gives no blocks.
    for (float elapsed = 1.0f; elapsed < top; elapsed += gameSettings->meterIterations) {
        if (!AddBlock(elapsed)) co_return;
        co_await NextFrame{};
    }
}

void MeterBlockPrepper::OnEditFrame() {
    if (previewed_) return;
    // Set before the check, so that a path that cannot be built logs its error once and not on
    // every call.
    previewed_ = true;
    if (!CanBuild()) return;
    const float top = float(gameSettings->maxMeter);
    for (float elapsed = 1.0f; elapsed < top; elapsed += gameSettings->meterIterations)
        if (!AddBlock(elapsed)) return;
}

}  // namespace bb::game
