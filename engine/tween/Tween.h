#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/objects/GenerationalTable.h"
#include "engine/tween/Ease.h"

namespace bb {

// How a looping tween starts each new pass: Restart jumps back to the start
// value, Yoyo plays the pass backwards (the same curve in reverse time).
enum class LoopType { Restart, Yoyo };

// A checked handle to a running tween. Settings return the handle so they
// chain: Tweens::MoveLocalX(o, 3, 2).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).
// Once the tween has finished, been killed or lost its target, every call is
// a no-op and IsActive() is false.
class Tween {
public:
    Tween() = default;

    // The curve of each pass (out-quad unless set).
    Tween& SetEase(Ease ease);
    // Number of passes; -1 loops without end. 1 (the default) plays once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds of game time before the first pass begins; the start value is read when it begins.
    Tween& SetDelay(float seconds);
    // Called once when the last pass ends (not when killed or when the target dies).
    Tween& OnComplete(std::function<void()> done);
    // Stops the tween where it is; with complete, first jumps to its end value.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    friend class TweenSystem;
    explicit Tween(SlotKey key) : key_(key) {}
    SlotKey key_;  // none names no tween
};

}  // namespace bb
