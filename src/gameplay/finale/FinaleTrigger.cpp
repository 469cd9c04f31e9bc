/*
 * Filters the colliders entering a volume by layer and then by tag, and runs the authored calls
 * for the first one that passes both. A collider turned away by either filter leaves the trigger
 * armed for the next.
 */
#include "src/gameplay/finale/FinaleTrigger.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Trace.h"
#include "engine/physics/Collider.h"
#include "src/shared/LayerMask.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<FinaleTrigger>("FinaleTrigger")
                            .Field("collisionMask", &FinaleTrigger::collisionMask, FieldHint::Mask)
                            .Field("tag", &FinaleTrigger::tag)
                            .Field("onEnter", &FinaleTrigger::onEnter)
                            .Done();
}

void FinaleTrigger::OnTriggerEnter(Collider& other) {
    (void)registered;
    if (fired_ || !LayerInMask(other.Object().Layer(), collisionMask)) return;
    if (!tag.empty() && other.Object().Tag() != tag) return;
    // Set before the calls run, so an entry caused by one of them already finds the trigger spent.
    fired_ = true;
    if (EngineTrace().Enabled())
        EngineTrace().Write("finale", {{"op", "zone"},
                                       {"object", Object().Name()},
                                       {"by", other.Object().Name()},
                                       {"z", other.Object().GetTransform().Position().z}});
    onEnter.Invoke();
}

}  // namespace bb::game
