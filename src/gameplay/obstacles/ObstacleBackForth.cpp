/*
 * Starts a single tween on the object's local x and leaves all later motion to it: -1 loops run
 * without end, and Yoyo runs every second loop backwards, so the object swings instead of jumping
 * to its start.
 */
#include "src/gameplay/obstacles/ObstacleBackForth.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<ObstacleBackForth>("ObstacleBackForth")
                            .Field("time", &ObstacleBackForth::time)
                            .Field("dist", &ObstacleBackForth::dist)
                            .Field("delay", &ObstacleBackForth::delay)
                            .Done();
}

void ObstacleBackForth::OnStart() {
    (void)registered;
    Tweens::MoveLocalX(Object(), dist, time).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetDelay(delay);
}

}  // namespace bb::game
