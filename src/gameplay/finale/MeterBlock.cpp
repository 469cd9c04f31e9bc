/*
 * Makes one block of the meter path a landing target that wins the run. The prepper first gives it
 * a value and a tint through SetValue. When the final character's sensor enters, OnTriggerEnter
 * closes the sensor's lock, GlowUpPlatformAndEnd records the win and raises the stoppers, and
 * after a delay ZoomOutCamera shows the result and asks the run to end. The lock travels with the
 * character, so it is shared by the whole path, while the value and the stoppers belong to the
 * block.
 */
#include "src/gameplay/finale/MeterBlock.h"

#include <charconv>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WorldText.h"
#include "src/gameplay/finale/FinalNPCTriggerLock.h"
#include "src/gameplay/finale/LevelEnderSequence.h"
#include "src/gameplay/finale/MeterBlockPrepper.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/gameplay/run/RunState.h"
#include "src/shared/GameSettings.h"
#include "src/shared/LayerMask.h"
#include "src/shared/SettingsSource.h"
#include "src/utilities/EventInvoker.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<MeterBlock>("MeterBlock")
                            .Field("containers", &MeterBlock::containers, FieldHint::Transform)
                            .Field("multDisplay", &MeterBlock::multDisplay)
                            .Field("stoppers", &MeterBlock::stoppers)
                            .Field("finalBoundry", &MeterBlock::finalBoundry)
                            .Field("fxOnEnd", &MeterBlock::fxOnEnd)
                            .Op("ActivateLastCollider", &MeterBlock::ActivateLastCollider)
                            .Op("ZoomOutCamera", &MeterBlock::ZoomOutCamera)
                            .Done();
}  // namespace

// Writes the shortest digits that read back as the same float: 1.2 gives "X 1.2" and 2.0 gives "X
// 2". to_chars adds no terminator, so the end pointer sets the length.
std::string MeterBlock::Label(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return "X " + std::string(buf, r.ptr);
}

void MeterBlock::OnCreate() {
    (void)registered;
    // Each renderer holds its own colour, so tinting this one tints no other block.
    blockMat = Object().ComponentInAncestors<MeshRenderer>();
    gameSettings = SettingsSource::Load();
    fxOnEnd_ = EffectLink(fxOnEnd);
    // The stoppers start off and are raised only on the block that is landed on, so the others do
    // not hold the body in flight.
    for (const Handle<BoxCollider>& h : stoppers)
        if (BoxCollider* c = h.Get()) c->SetEnabled(false);
    if (BoxCollider* c = finalBoundry.Get()) c->SetEnabled(false);
}

void MeterBlock::OnFrame() {
    // The label shows only once the finale has begun; the comparison avoids setting a state it
    // already has.
    if (WorldText* t = multDisplay.Get())
        if (const bool show = RunState::Get().finale.endBegan; t->Enabled() != show) t->SetEnabled(show);
}

// Has to be called before a landing: without the prepper stored here, ZoomOutCamera gives up and
// the run does not end. The tint's alpha is ignored and the block is drawn at 1.
void MeterBlock::SetValue(float v, glm::vec4 tint, MeterBlockPrepper& prepper) {
    multValue_ = v;
    if (MeshRenderer* m = blockMat.Get()) m->SetColor({tint.r, tint.g, tint.b, 1.0f});
    UpdateView();
    blockPrepper = &prepper;
}

void MeterBlock::UpdateView() {
    if (WorldText* t = multDisplay.Get()) t->SetText(Label(multValue_));
}

void MeterBlock::ActivateLastCollider() {
    if (BoxCollider* c = finalBoundry.Get()) c->SetEnabled(true);
}

const std::string& MeterBlock::BlockName() const {
    // The whole block is the prepper's clone: the ancestor right under the path.
    const MeterBlockPrepper* prepper = blockPrepper.Get();
    const SceneObject* path = prepper ? prepper->meterPath.Get() : nullptr;
    const SceneObject* o = &Object();
    while (path && o->Parent() && o->Parent() != path) o = o->Parent();
    // For a path holding "Block 3" that holds this object, the climb stops at "Block 3". If the
    // path is not among the ancestors, the climb ends at the root and this object's own name is
    // used.
    return o->Parent() == path ? o->Name() : Object().Name();
}

bool MeterBlock::IsInLayerMask(const SceneObject& obj, int32_t maskValue) {
    return LayerInMask(obj.Layer(), maskValue);
}

void MeterBlock::OnTriggerEnter(Collider& other) {
    if (!gameSettings || !IsInLayerMask(other.Object(), gameSettings->finalNPCMask)) return;
    FinalNPCTriggerLock* lock = other.Object().GetComponent<FinalNPCTriggerLock>();
    if (!lock) {
        // Without a lock every block it touched would count; refuse rather than win twice.
        if (!warnedNoLock_)
            EngineLog().Error("MeterBlock '" + Object().Name() + "': collider '" + other.Object().Name() +
                              "' is on a final NPC layer but carries no FinalNPCTriggerLock; its landing is ignored");
        warnedNoLock_ = true;
        return;
    }
    // The lock belongs to the entering collider, not to the block. When the body touches two
    // blocks, the first closes it and the second returns here, so one value counts.
    if (lock->locked()) return;
    lock->LockTrigger();
    GlowUpPlatformAndEnd();
}

void MeterBlock::GlowUpPlatformAndEnd() {
    if (EngineTrace().Enabled())
        EngineTrace().Write("finale", {{"op", "Landed"}, {"object", BlockName()}, {"value", multValue_}});
    RunState::Get().finale.ended = true;
    // Decided now, not when the win screen is asked for, because EndLevelFail and the punch time
    // limit both check this during the delay.
    RunState::Get().Decide(true);  // the landing wins the run: nothing after it may undo that
    // The run keeps the value landed on: a win may bank its coins times it.
    if (PointsManager* pm = EngineWorld().FindSingle<PointsManager>()) pm->SetLandedValue(multValue_);
    for (const Handle<BoxCollider>& h : stoppers)
        if (BoxCollider* c = h.Get()) c->SetEnabled(true);
    if (SceneObject* c = containers.Get()) Tweens::MoveLocalY(*c, -0.15f, 0.6f);
    fxOnEnd_.FireEntry(1);
    // The string is the name registered with Op above, so a rename has to change both.
    // gameSettings is not null here, as OnTriggerEnter turns back without it.
    InvokeLater("ZoomOutCamera", gameSettings->winScoreMoveDelay);
}

void MeterBlock::ZoomOutCamera() {
    MeterBlockPrepper* prepper = blockPrepper.Get();
    if (!prepper) {
        EngineLog().Error("MeterBlock '" + Object().Name() +
                          "': landed on a block no MeterBlockPrepper made; "
                          "the run cannot end");
        return;
    }
    if (EngineTrace().Enabled())
        EngineTrace().Write("finale", {{"op", "Zoom"}, {"object", BlockName()}, {"label", Label(multValue_)}});
    // Changes the distance on the camera framing reached through the prepper; a missing framing
    // skips the zoom but not the ending.
    if (FollowFraming* f = prepper->FramingOfCamera()) f->cameraDistance = gameSettings->winCameraMultStareZoom;
    if (WorldText* label = multDisplay.Get()) {
        Tweens::MoveLocalX(label->Object(), 1.0f, 0.6f).SetEase(Ease::OutBounce);
        // The label landed on is the run's result: it turns gold, grows to
        // twice its size and rises over the body lying on the block, which
        // would hide it otherwise.
        label->color = kLandedLabelColor;
        // The target is worked out once, when the tween is made: a label of size 4 grows to 8,
        // however the size changes on the way.
        Tweens::To(
            label->Object(), [label] { return label->fontSize; }, [label](float v) { label->fontSize = v; },
            label->fontSize * 2.0f, 0.6f)
            .SetEase(Ease::OutBack);
        // The tween takes an end position, so the lift is added to the label's present height.
        Tweens::MoveLocalY(label->Object(), label->Object().GetTransform().LocalPosition().y + kLandedLabelLift, 0.6f)
            .SetEase(Ease::OutBack);
        // From here the camera follows the label instead of the body.
        if (VirtualCamera* cam = prepper->virtualCamera()) cam->SetFollow(&label->Object());
    }
    // The request goes out only after winScoreMoveDelay has passed, so winScreenDelay comes on top
    // of it: with 1 s and 2 s the win screen is due about 3 s after the landing.
    if (!RunState::Get().AskEnd({}, gameSettings->winScreenDelay, true))
        EngineLog().Error("MeterBlock: no LevelStarter in the play scenes; the won run cannot end");
}

}  // namespace bb::game
