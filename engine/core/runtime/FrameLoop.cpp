#include "engine/core/runtime/FrameLoop.h"

#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
void StepSystem(Context& ctx, SystemSlot slot) {
    if (FrameSystem* s = ctx.System(slot)) s->Step(ctx.clock);
}
}  // namespace

// The frame, in order. Start hooks run before physics, so that no trigger or
// frame step reaches a component that has not started. Scene loads finish
// just before the routines run, so a routine awaiting a load resumes in the
// frame the load completed. What the outside services' threads finished
// (their notifications and log lines) reaches the game right after input.
void RunFrame(Context& ctx, double dt) {
    ctx.clock.BeginFrame(dt);
    StepSystem(ctx, SystemSlot::Input);
    StepSystem(ctx, SystemSlot::Services);
    ctx.log.DeliverPending();
    ctx.world.RunStarts(ctx.clock.FrameCount());
    StepSystem(ctx, SystemSlot::Physics);  // fixed steps with trigger enter and exit
    ctx.world.RunFrameSteps();
    StepSystem(ctx, SystemSlot::Scenes);
    ctx.routines.ResumeDue(ctx.clock.FrameCount(), ctx.clock.Time());  // routines and delayed calls
    StepSystem(ctx, SystemSlot::Tweens);
    StepSystem(ctx, SystemSlot::Animation);
    ctx.world.RunAfterFrameSteps();
    ctx.world.FlushDestroyed();
    StepSystem(ctx, SystemSlot::Ui);
    StepSystem(ctx, SystemSlot::Render);
    ctx.trace.Flush();  // the frame's lines reach the file, for whoever follows it
}

}  // namespace bb
