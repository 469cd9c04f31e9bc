#include "engine/animation/AnimationSystem.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Context.h"

namespace bb {

void AnimationSystem::Step(const Clock& clock) {
    const float dt = clock.DeltaTime();
    // The index lists the animators of active objects only.
    Ctx().world.Index().Walk(TypeIdOf<Animator>(), [dt](Component& c) {
        if (c.Enabled() && !c.Object().Destroying()) static_cast<Animator&>(c).Evaluate(dt);
    });
}

void InstallAnimation(Context& ctx) { ctx.Install(SystemSlot::Animation, std::make_unique<AnimationSystem>()); }

}  // namespace bb
