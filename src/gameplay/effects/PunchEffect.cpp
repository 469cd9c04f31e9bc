/*
 * Punches the scale of one object: it picks the target, puts its scale at one, then leaves the
 * motion to the tween library.
 */
#include "src/gameplay/effects/PunchEffect.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<PunchEffect>("PunchEffect")
                            .Field("punch", &PunchEffect::punch)
                            .Field("duration", &PunchEffect::duration)
                            .Field("vibrato", &PunchEffect::vibrato, FieldRange{0, 100})
                            .Op("Play", &PunchEffect::Play)
                            .Done();
}

void PunchEffect::Play() {
    (void)registered;
    // Whichever object is picked is expected to rest at a scale of one on each axis, since every
    // Play sets that before the punch begins.
    SceneObject* body = Object().FindChild("Body");
    SceneObject& target = body ? *body : Object();
    // A punch still running would end on a squashed start; it is finished first.
    target.GetTransform().SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(target, punch, duration, vibrato, 0.5f);
}

}  // namespace bb::game
