/*
 * Runs the finale as a set of operations called from outside, each switching other parts of the
 * game through lookups that may come back empty. PassedLine and BeginEnd raise the run's flags,
 * BeginPunch starts the animation and a time limit, and EndLevelFail asks for the lost ending. Two
 * run events feed it as well: one grows the gauge, the other closes the timing sweep. The win is
 * decided elsewhere, so the failing paths first ask RunState whether the run is already decided.
 */
#include "src/gameplay/finale/LevelEnderSequence.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/render/VirtualCamera.h"
#include "src/gameplay/finale/PunchTiming.h"
#include "src/gameplay/finale/UIFistForceDisplay.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/player/InputManager.h"
#include "src/gameplay/player/PlayerAnimator.h"
#include "src/gameplay/run/RunState.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<LevelEnderSequence>("LevelEnderSequence")
                            .Field("finalCam", &LevelEnderSequence::finalCam)
                            .Op("PassedLine", &LevelEnderSequence::PassedLine)
                            .Op("BeginEnd", &LevelEnderSequence::BeginEnd)
                            .Op("BeginPunch", &LevelEnderSequence::BeginPunch)
                            .Op("HaltIfNotHalted", &LevelEnderSequence::HaltIfNotHalted)
                            .Op("IteratePunchDisplay", &LevelEnderSequence::IteratePunchDisplay)
                            .Op("EndLevelFail", &LevelEnderSequence::EndLevelFail)
                            .Done();

void TraceStep(const char* op) {
    if (EngineTrace().Enabled()) EngineTrace().Write("finale", {{"op", op}});
}
}  // namespace

void LevelEnderSequence::OnEnable() {
    (void)registered;
    if (VirtualCamera* cam = finalCam.Get()) cam->SetEnabled(false);
    // Each level starts clean; a won level stays won.
    RunState::Get().finale.atEnd = false;
    // The finale's ended flag, which MeterBlock sets on a landing, is deliberately not cleared
    // here.
    RunState::Get().finale.endBegan = false;
    // Allows BeginPunch to start a new time limit after the component is enabled again.
    punchWatched_ = false;
    RunState& run = RunState::Get();
    run.onFinalSmallKnocked().Subscribe(this, "IteratePunchDisplay", [this] { IteratePunchDisplay(); });
    run.onPunch().Subscribe(this, "CloseTiming", [this] { CloseTiming(); });
    AssignLocalVariables();
    gameSettings = SettingsSource::Load();
}

void LevelEnderSequence::OnDisable() {
    RunState& run = RunState::Get();
    // The owner and the name identify a subscription, so both have to match the ones given in
    // OnEnable.
    run.onFinalSmallKnocked().Unsubscribe(this, "IteratePunchDisplay");
    run.onPunch().Unsubscribe(this, "CloseTiming");
}

void LevelEnderSequence::OnFrame() { AssignLocalVariables(); }

// The results are dropped, as the calls matter only for the lookup behind each reference.
// punchTiming and screenFX are not among them; they are looked up where they are used.
void LevelEnderSequence::AssignLocalVariables() {
    mechanicHandler.Get();
    playerAnimator.Get();
    inputManager.Get();
    forceDisplay.Get();
    sliderDisplay.Get();
}

void LevelEnderSequence::PassedLine() {
    TraceStep("PassedLine");
    RunState::Get().finale.atEnd = true;
    if (UIFistForceDisplay* d = forceDisplay.Get()) d->DisplayPunchFist();
}

void LevelEnderSequence::BeginEnd() {
    TraceStep("BeginEnd");
    RunState::Get().finale.endBegan = true;
    // Steering goes off before the player is centred, so input is no longer active when
    // CenterForEnd takes over.
    if (InputManager* in = inputManager.Get()) in->SetActive(false);
    if (GameMechanicHandler* gm = mechanicHandler.Get()) gm->CenterForEnd();
    if (VirtualCamera* cam = finalCam.Get()) cam->SetEnabled(true);
    if (PlayerAnimator* a = playerAnimator.Get()) a->ChangeAnimState(PlayerAnimator::CharacterAnimState::CustomControl);
    HideSlider();
    FireScreenEffect("finale");
    // With the timing tap switched on, the needle sweeps from here to the punch.
    if (PunchTiming* t = punchTiming.Get()) t->Begin();
}

// Runs on the onPunch event, not from BeginPunch: the sweep goes on while the punch animation
// starts and ends when the punch is reported.
void LevelEnderSequence::CloseTiming() {
    if (PunchTiming* t = punchTiming.Get()) t->Close();
}

void LevelEnderSequence::FireScreenEffect(const char* label) {
    // The link is searched for again at each firing until one is found, so a screen object that
    // appears late is still picked up.
    if (screenEffects_.Missing())
        if (SceneObject* fx = screenFX.Get()) screenEffects_ = EffectLink::FindOn(*fx);
    screenEffects_.Fire(label);
}

void LevelEnderSequence::BeginPunch() {
    TraceStep("BeginPunch");
    if (PlayerAnimator* a = playerAnimator.Get()) a->PlayPunchAnimation();
    if (UIFistForceDisplay* d = forceDisplay.Get()) d->HidePunchFist();
    // A repeated BeginPunch replays the animation but starts no second countdown, so the limit
    // keeps counting from the first punch.
    if (!punchWatched_) {
        punchWatched_ = true;
        StartRoutine(WatchPunch());
    }
}

Routine LevelEnderSequence::WatchPunch() {
    co_await WaitSeconds{kPunchTimeLimit};
    // A landing decides the run at once in MeterBlock, so a win at 9 s ends this watch quietly at
    // 10 s even if the win screen is still to come.
    if (RunState::Get().RunDecided()) co_return;
    TraceStep("TimeLimit");
    EngineLog().Info("LevelEnderSequence: the final character neither landed nor fell within " +
                     std::to_string(int(kPunchTimeLimit)) + " s of the punch; the run is lost");
    EndLevelFail();
}

void LevelEnderSequence::HaltIfNotHalted() {
    if (GameMechanicHandler* gm = mechanicHandler.Get()) gm->SetCharacterState(PlayerState::Ending);
}

void LevelEnderSequence::IteratePunchDisplay() {
    if (UIFistForceDisplay* d = forceDisplay.Get()) d->IncreasePunchSize();
}

// Reached both from the authored calls and from the time limit, so the check for a decided run
// belongs here and not only in the callers.
void LevelEnderSequence::EndLevelFail() {
    // A body that landed and then rolled off into the water has still won.
    if (RunState::Get().RunDecided()) return;
    TraceStep("EndLevelFail");
    FireScreenEffect("missed");
    // Without settings the delay falls back to 0, so a failed finale still asks for its ending.
    if (!RunState::Get().AskEnd({}, gameSettings ? gameSettings->failWaterScreenDelay : 0, false))
        EngineLog().Error(
            "LevelEnderSequence: no LevelStarter in the play scenes; the failed finale cannot end the run");
    HideSlider();
}

void LevelEnderSequence::HideSlider() {
    if (SceneObject* s = sliderDisplay.Get()) s->SetActive(false);
}

}  // namespace bb::game
