#pragma once
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace bb {

// Starting tweens. Every tween runs on game time from the frame after it is
// made (its first step reads the start value), eases out-quad unless told
// otherwise, and dies with its target. Several may run on one target.
class Tweens {
public:
    // Moves the object's local x (y, z untouched) to `to` over `duration` seconds.
    static Tween MoveLocalX(SceneObject& object, float to, float duration);
    // Moves the object's local y (x, z untouched).
    static Tween MoveLocalY(SceneObject& object, float to, float duration);
    // Shakes the local scale around its start value by up to `punch`, with
    // `vibrato` oscillations, swinging back past the start by elasticity (0..1)
    // of the punch; ends exactly on the start scale. Formula: TweenSystem.h.
    static Tween PunchScale(SceneObject& object, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    // Drives any float through a getter and a setter; dies with `owner`.
    static Tween To(SceneObject& owner, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
    // Moves the anchored x of a screen rectangle: any type with Object(),
    // AnchoredPosition() and SetAnchoredPosition(glm::vec2). The rectangle is
    // reached through its object's handle each step, so it may die first.
    template <class Rect>
    static Tween MoveAnchoredX(Rect& rect, float to, float duration);
};

template <class Rect>
Tween Tweens::MoveAnchoredX(Rect& rect, float to, float duration) {
    SceneObject& owner = rect.Object();
    const Handle<Rect> h(&rect);
    return To(
        owner,
        [h] {
            Rect* r = h.Get();
            return r ? r->AnchoredPosition().x : 0.0f;
        },
        [h](float x) {
            if (Rect* r = h.Get()) {
                glm::vec2 p = r->AnchoredPosition();
                p.x = x;
                r->SetAnchoredPosition(p);
            }
        },
        to, duration);
}

}  // namespace bb
