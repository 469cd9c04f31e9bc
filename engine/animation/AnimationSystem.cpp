#include "engine/animation/AnimationSystem.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/runtime/Context.h"

namespace bb {

void AnimationSystem::Step(const Clock& clock) {
    const float dt = clock.DeltaTime();
    // The enabled animators of active objects only: a held crowd costs nothing.
    // A crowd's animators, joint tables and joints lie all over the heap: each
    // is asked for a few animators before it is posed, so that the misses
    // overlap the posing of the ones before.
    const auto ahead = [](Component& c, size_t distance) {
        const auto& a = static_cast<const Animator&>(c);
        if (distance == 4) a.PrefetchSelf();
        if (distance == 2) a.PrefetchTable();
        if (distance == 1) a.PrefetchJoints();
    };
    Ctx().world.Index().WalkEnabled(
        TypeIdOf<Animator>(),
        [dt](Component& c) {
            if (!c.Object().Destroying()) static_cast<Animator&>(c).Evaluate(dt);
        },
        ahead);
}

void InstallAnimation(Context& ctx) { ctx.Install(SystemSlot::Animation, std::make_unique<AnimationSystem>()); }

}  // namespace bb
