/*
 * Starts an endless tween that slides the object along local X and back, easing at both ends,
 * after a delay.
 */
#include "src/gameplay/ObstacleBackForth.h"

#include "engine/core/ComponentType.h"
#include "engine/tween/Tweens.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<ObstacleBackForth>("ObstacleBackForth").Done();
}

void ObstacleBackForth::OnStart() {
    (void)registered;
    Tweens::MoveLocalX(Object(), dist, time).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetDelay(delay);
}

}  // namespace bb::game
