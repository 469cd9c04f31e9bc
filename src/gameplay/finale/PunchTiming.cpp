/*
 * Runs a timing bar as a small state machine on sweeping_, result_ and hideAt_. Begin opens a
 * sweep, OnFrame moves the needle and watches for a tap, and both a tap and Close end it through
 * Resolve, which adds the force, writes the trace and the label, and sets the time at which
 * OnFrame hides the panel. The needle's place, the score and the force come from static functions
 * that depend only on their arguments.
 */
#include "src/gameplay/finale/PunchTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<PunchTiming>("PunchTiming")
                            .Field("panel", &PunchTiming::panel)
                            .Field("bar", &PunchTiming::bar)
                            .Field("green", &PunchTiming::green)
                            .Field("perfect", &PunchTiming::perfect)
                            .Field("needle", &PunchTiming::needle)
                            .Field("resultText", &PunchTiming::resultText)
                            .Op("Begin", &PunchTiming::Begin)
                            .Op("Close", &PunchTiming::Close)
                            .Done();

// How long the result stays on screen after the tap.
constexpr double kResultSeconds = 0.9;

// Places a zone by its anchors alone, as fractions of the parent's width. Size and offset are
// zeroed so that authored values cannot widen or shift it.
void Span(UiRect* r, float from, float to) {
    if (!r) return;
    r->anchorMin.x = from;
    r->anchorMax.x = to;
    r->sizeDelta.x = 0;
    r->anchoredPosition.x = 0;
}

bool Tapped() {
    const Input& in = EngineInput();
    return in.MouseButtonPressed(0) || in.KeyPressed(Key::Space) || in.TouchBegan();
}
}  // namespace

// With a sweep of 2 seconds, t = 1 gives phase 0.5 and place 0.5, and t = 3 gives phase 1.5 and
// place 0.5 on the way back. A negative t counts as 0; sweep must be above 0, since it divides.
float PunchTiming::NeedleAfter(double t, float sweep) {
    // To and fro: 0 → 1 in one sweep, back to 0 in the next.
    const double phase = std::fmod(std::max(t, 0.0) / double(sweep), 2.0);
    return float(phase <= 1.0 ? phase : 2.0 - phase);
}

PunchTiming::Result PunchTiming::Judge(float at, const GameSettings& s) {
    // The zones' edges count as inside, whatever the rounding of the needle's place.
    const float off = std::fabs(at - 0.5f) - 1e-4f;
    // The perfect zone lies inside the green one, so it has to be tested first. With a half width
    // of 0.05, a needle at 0.55 is off by 0.0499 after the allowance and still scores Perfect.
    if (off <= s.timingPerfectHalf) return Result::Perfect;
    if (off <= s.timingGreenHalf) return Result::Good;
    return Result::Miss;
}

// Miss and None both give 0, which makes Resolve skip the force.
float PunchTiming::ForceOf(Result r, const GameSettings& s) {
    return r == Result::Perfect ? s.timingPerfectForce : r == Result::Good ? s.timingGoodForce : 0.0f;
}

const char* PunchTiming::Name(Result r) {
    switch (r) {
        case Result::None:
            return "none";
        case Result::Miss:
            return "miss";
        case Result::Good:
            return "good";
        case Result::Perfect:
            return "perfect";
    }
    return "none";
}

void PunchTiming::OnCreate() {
    (void)registered;
    gameSettings = SettingsSource::Load();
    if (SceneObject* p = panel.Get()) p->SetActive(false);
}

// A green half width of 0.15 spans 0.35 to 0.65 of the bar. Begin calls this for each sweep, so
// the drawn zones match the settings that Judge reads.
void PunchTiming::Layout() {
    if (!gameSettings) return;
    Span(green.Get(), 0.5f - gameSettings->timingGreenHalf, 0.5f + gameSettings->timingGreenHalf);
    Span(perfect.Get(), 0.5f - gameSettings->timingPerfectHalf, 0.5f + gameSettings->timingPerfectHalf);
}

void PunchTiming::Begin() {
    // A scored tap, even a Miss, leaves result_ other than None and bars further sweeps. The
    // settings check also covers OnFrame and Resolve, which use gameSettings unchecked while a
    // sweep runs.
    if (!gameSettings || !gameSettings->finaleTimingInput || sweeping_ || result_ != Result::None) return;
    sweeping_ = true;
    time_ = 0;
    at_ = 0;
    Layout();
    if (SceneObject* p = panel.Get()) p->SetActive(true);
    if (TextLabel* t = resultText.Get()) t->SetText("TAP IN THE GREEN!");
    if (EngineTrace().Enabled()) EngineTrace().Write("finale", {{"op", "TimingStart"}});
}

bool PunchTiming::NearMiddle() const {
    if (!sweeping_ || !gameSettings) return false;
    // Within half a frame's travel of the middle, so that a needle that steps over it is caught once.
    const float step = EngineClock().DeltaTime() / gameSettings->timingSweepSeconds;
    // The wider window wins. With a half width of 0.01 and a step of 0.02 the terms are 0.005 and
    // 0.01, so the frame's travel decides; a half width of 0.04 gives 0.02 and the zone decides.
    return std::fabs(at_ - 0.5f) <= std::max(0.5f * gameSettings->timingPerfectHalf, 0.5f * step);
}

void PunchTiming::OnFrame() {
    // Stands before the sweeping check because Resolve has already ended the sweep when it sets
    // hideAt_. A value of -1 means no hiding is due.
    if (hideAt_ >= 0 && EngineClock().Time() >= hideAt_) {
        hideAt_ = -1;
        if (SceneObject* p = panel.Get()) p->SetActive(false);
    }
    if (!sweeping_) return;
    // The tap is judged where the needle stood on the frame it came in.
    if (Tapped()) return Resolve(Judge(at_, *gameSettings));
    time_ += EngineClock().DeltaTime();
    at_ = NeedleAfter(time_, gameSettings->timingSweepSeconds);
    if (UiRect* n = needle.Get()) {
        // Both anchors take the same value, so the needle sits at a point and is not stretched.
        n->anchorMin.x = n->anchorMax.x = at_;
        n->anchoredPosition.x = 0;
    }
}

void PunchTiming::Close() {
    // After a tap the sweep is already over, so this leaves the tap's result and label alone.
    if (sweeping_) Resolve(Result::None);
}

void PunchTiming::Resolve(Result r) {
    sweeping_ = false;
    result_ = r;
    const float force = ForceOf(r, *gameSettings);
    if (force > 0)
        if (GameMechanicHandler* gm = mechanicHandler.Get()) gm->AddEndForce(force);
    if (EngineTrace().Enabled())
        EngineTrace().Write("finale", {{"op", "Tap"},
                                       {"result", Name(r)},
                                       {"needle", std::round(double(at_) * 1000.0) / 1000.0},
                                       {"force", force}});
    if (TextLabel* t = resultText.Get()) {
        char buf[48];
        // The force is cut to a whole number for the label only: 12.5 is added in full but shows
        // as +12. None comes only from Close and reads TOO LATE.
        if (r == Result::Perfect || r == Result::Good)
            std::snprintf(buf, sizeof buf, "%s +%d", r == Result::Perfect ? "PERFECT!" : "GOOD!", int(force));
        else
            std::snprintf(buf, sizeof buf, "%s", r == Result::Miss ? "MISSED" : "TOO LATE");
        t->SetText(buf);
    }
    hideAt_ = EngineClock().Time() + kResultSeconds;
}

}  // namespace bb::game
