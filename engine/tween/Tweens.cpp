/*
 * Each function fills a TweenDef and passes it to the engine's tween system, which does all the
 * stepping. The object is recorded by handle rather than by reference, and no start value is read
 * here.
 */
#include "engine/tween/Tweens.h"

namespace bb {

namespace {
Tween Move(TweenProperty property, SceneObject& object, float to, float duration) {
    TweenDef def;
    def.property = property;
    def.target = object.GetHandle();
    def.to = to;
    def.duration = duration;
    return EngineTweens().Start(std::move(def));
}
}  // namespace

Tween Tweens::MoveLocalX(SceneObject& object, float to, float duration) {
    return Move(TweenProperty::LocalX, object, to, duration);
}

Tween Tweens::MoveLocalY(SceneObject& object, float to, float duration) {
    return Move(TweenProperty::LocalY, object, to, duration);
}

Tween Tweens::PunchScale(SceneObject& object, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    TweenDef def;
    def.property = TweenProperty::PunchScale;
    def.target = object.GetHandle();
    def.duration = duration;
    def.punch = punch;
    // A negative vibrato becomes 0, which makes the sine in the punch formula zero throughout, so
    // the scale stays put. Elasticity is clamped the same way: 1.5 becomes 1 and -0.2 becomes 0.
    def.vibrato = vibrato < 0 ? 0 : vibrato;
    def.elasticity = elasticity < 0 ? 0.0f : elasticity > 1 ? 1.0f : elasticity;
    return EngineTweens().Start(std::move(def));
}

Tween Tweens::To(SceneObject& owner, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
    TweenDef def;
    def.property = TweenProperty::Custom;
    def.target = owner.GetHandle();
    def.to = to;
    def.duration = duration;
    def.get = std::move(get);
    def.set = std::move(set);
    return EngineTweens().Start(std::move(def));
}

}  // namespace bb
