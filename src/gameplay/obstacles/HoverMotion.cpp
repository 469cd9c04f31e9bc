/*
 * Starts one endless tween that eases the object's local height to targetY in the given time and
 * back again, so the motion needs no per-frame code here.
 */
#include "src/gameplay/obstacles/HoverMotion.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<HoverMotion>("HoverMotion")
                            .Field("targetY", &HoverMotion::targetY)
                            .Field("time", &HoverMotion::time)
                            .Done();
}

void HoverMotion::OnStart() {
    (void)registered;
    Tweens::MoveLocalY(Object(), targetY, time).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace bb::game
