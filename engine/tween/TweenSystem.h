#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/objects/GenerationalTable.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Systems.h"
#include "engine/tween/Tween.h"

namespace bb {

class Context;
class SceneObject;

// What a tween drives.
enum class TweenProperty { LocalX, LocalY, PunchScale, Custom };

// Everything a new tween needs; Tweens:: builds these.
struct TweenDef {
    TweenProperty property = TweenProperty::LocalX;
    Handle<SceneObject> target;  // the tween dies with it; for Custom, the owner whose death ends it
    float to = 0.0f;
    float duration = 0.0f;
    glm::vec3 punch{0.0f};  // PunchScale only
    int vibrato = 10;
    float elasticity = 1.0f;
    std::function<float()> get;  // Custom only
    std::function<void(float)> set;
};

// Runs every tween on game time, once per frame in SystemSlot::Tweens.
//
// A tween's value at a frame is a function of the game time elapsed since it
// was made (not a sum of frame times), so a 0.3 s tween made at time T lands
// exactly on its end value in the first frame whose time reaches T + 0.3.
// Tweens are stepped in the order they were made, so when two drive the same
// value the later one wins.
//
// Punch: at progress p (0..1, after easing) the offset from the start value is
//   punch × (1 − p) × w,  w = sin(2π · vibrato · p), with w scaled by elasticity when negative,
// so the effect decays linearly to nothing, swings back past the start by at
// most elasticity × punch, and always ends exactly on the start value.
class TweenSystem : public FrameSystem {
public:
    void Step(const Clock& clock) override;

    Tween Start(TweenDef def);
    size_t ActiveCount() const { return order_.size(); }

    // Used by Tween's setters; a stale handle finds nothing.
    struct Data;
    Data* Find(const Tween& t);
    void Kill(const Tween& t, bool complete);

    struct Data {
        TweenDef def;
        bool begun = false;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        float delay = 0.0f;
        double createdAt = 0.0;
        float from = 0.0f;
        glm::vec3 fromScale{1.0f};
        std::function<void()> onComplete;
    };

private:
    // Returns false when the tween is over (finished or its target gone).
    bool Advance(Data& d, double now);
    void Apply(Data& d, float passProgress);
    void Free(SlotKey key);

    GenerationalTable<Data, 6> slots_;
    std::vector<SlotKey> order_;  // live tweens in creation order
    double now_ = 0.0;
};

// Installs the tween system in the context's tween slot.
void InstallTweens(Context& ctx);
// The tween system of the current context, installing it on first use.
TweenSystem& EngineTweens();

}  // namespace bb
