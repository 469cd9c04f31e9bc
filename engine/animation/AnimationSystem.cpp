#include "engine/animation/AnimationSystem.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Context.h"

namespace bb {

void AnimationSystem::Step(const Clock& clock) {
    const float dt = clock.DeltaTime();
    // The enabled animators of active objects only: a held crowd costs nothing.
    Ctx().world.Index().WalkEnabled(TypeIdOf<Animator>(), [dt](Component& c) {
        if (!c.Object().Destroying()) static_cast<Animator&>(c).Evaluate(dt);
    });
}

void InstallAnimation(Context& ctx) { ctx.Install(SystemSlot::Animation, std::make_unique<AnimationSystem>()); }

}  // namespace bb
