/*
 * Shows the score multiplier in a box that tweens slide in and out and make jump. OnCreate finds
 * the points holder and writes the first label, and OnStart puts the box out of view. After that
 * the three operations are called from outside: each writes a finale trace line when tracing is
 * on, then moves or scales the box if there is one. The multiplier is read from the points holder
 * when the label is written and is not kept here.
 */
#include "src/gameplay/finale/UIFistForceDisplay.h"

#include <cstdio>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/gameplay/player/PointsManager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<UIFistForceDisplay>("UIFistForceDisplay")
                            .Field("displayBox", &UIFistForceDisplay::displayBox)
                            .Field("forceTxt", &UIFistForceDisplay::forceTxt)
                            .Field("pointsManager", &UIFistForceDisplay::pointsManager)
                            .Field("shownX", &UIFistForceDisplay::shownX)
                            .Field("hiddenX", &UIFistForceDisplay::hiddenX)
                            .Field("jump", &UIFistForceDisplay::jump)
                            .Op("DisplayPunchFist", &UIFistForceDisplay::DisplayPunchFist)
                            .Op("IncreasePunchSize", &UIFistForceDisplay::IncreasePunchSize)
                            .Op("HidePunchFist", &UIFistForceDisplay::HidePunchFist)
                            .Done();

// An empty label leaves the field out of the line, so the slide-in and slide-out lines carry the
// operation alone.
void TraceGauge(const char* op, const std::string& label = {}) {
    if (!EngineTrace().Enabled()) return;
    if (label.empty())
        EngineTrace().Write("finale", {{"op", op}});
    else
        EngineTrace().Write("finale", {{"op", op}, {"label", label}});
}
}  // namespace

std::string UIFistForceDisplay::Label(int32_t mult) {
    // Large enough for any 32-bit value: the longest, "x-2147483648", takes 12 characters and the
    // closing zero.
    char buf[16];
    std::snprintf(buf, sizeof buf, "x%d", int(mult));
    return buf;
}

void UIFistForceDisplay::OnCreate() {
    (void)registered;
    // The gauge sits in a screen template that cannot name the game scene's
    // points holder; the single one of the play scenes is meant.
    if (pointsManager.Missing()) pointsManager = EngineWorld().FindSingle<PointsManager>();
    // Only logged, not fatal: the other methods check each handle before use, so a gauge without a
    // box still updates its label.
    if (displayBox.Missing() || forceTxt.Missing() || pointsManager.Missing())
        EngineLog().Error("UIFistForceDisplay on '" + Object().Name() +
                          "': displayBox, forceTxt and pointsManager must all be set; the gauge shows what it can");
    WriteLabel();
}

void UIFistForceDisplay::OnStart() {
    // Out of view until the end line.
    if (UiRect* box = displayBox.Get()) Tweens::MoveAnchoredX(*box, hiddenX, 0.0f);
}

// Without a points holder the label reads "x0".
void UIFistForceDisplay::WriteLabel() {
    const PointsManager* pm = pointsManager.Get();
    if (TextLabel* t = forceTxt.Get()) t->SetText(Label(pm ? pm->currentScoreMult() : 0));
}

void UIFistForceDisplay::DisplayPunchFist() {
    TraceGauge("GaugeIn");
    if (UiRect* box = displayBox.Get()) Tweens::MoveAnchoredX(*box, shownX, 0.3f).SetEase(Ease::OutBounce);
}

void UIFistForceDisplay::HidePunchFist() {
    TraceGauge("GaugeOut");
    if (UiRect* box = displayBox.Get()) Tweens::MoveAnchoredX(*box, hiddenX, 0.2f).SetEase(Ease::InBounce);
}

// The caller has to raise the multiplier first, because the label takes whatever the points holder
// has at this moment.
void UIFistForceDisplay::IncreasePunchSize() {
    WriteLabel();
    // Traced after the label is written, so the line carries the new text, and before the box
    // check, so it is written without a box too.
    if (const TextLabel* t = forceTxt.Get()) TraceGauge("GaugeJump", t->Text());
    UiRect* box = displayBox.Get();
    if (!box) return;
    // Each jump starts from rest size; a jump still running is left to finish on top.
    box->GetTransform().SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(box->Object(), glm::vec3(jump), 0.15f, 10, 1.0f).SetEase(Ease::OutBounce);
}

}  // namespace bb::game
