/*
 * Keeps each tween's state in a slot table and moves it along by the time elapsed since it was
 * made. Start fills a slot and lists its key; Step walks the keys in order, and Advance turns
 * elapsed time into a progress within a pass, which Apply eases and writes to the target. A
 * tween's first Apply, while begun is false, only records the start value, so it must come before
 * any that writes. Handles hold just a key, so once a slot is freed they find nothing.
 */
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <memory>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

Tween TweenSystem::Start(TweenDef def) {
    SlotKey key;
    Data& d = slots_.Acquire(key);
    // The slot may be a reused one, and Free clears only the definition and callback, so loops,
    // delay and begun are reset here.
    d = Data{};
    d.def = std::move(def);
    d.createdAt = Ctx().clock.Time();
    order_.push_back(key);
    return Tween(key);
}

TweenSystem::Data* TweenSystem::Find(const Tween& t) { return slots_.Find(t.key_); }

void TweenSystem::Kill(const Tween& t, bool complete) {
    Data* d = Find(t);
    if (!d) return;
    if (complete && d->def.target) {
        if (!d->begun) Apply(*d, 0.0f);  // reads the start value
        d->begun = true;
        // An even number of Yoyo passes ends on a backward one: 2 loops finish at the start value,
        // 3 at the end value. An endless tween has no last pass and goes to the end value.
        const bool backAtStart = d->loopType == LoopType::Yoyo && d->loops > 0 && d->loops % 2 == 0;
        Apply(*d, backAtStart ? 0.0f : 1.0f);
    }
    // Moved out before Free clears it, and called last, when the handle is already stale and the
    // slot is released.
    std::function<void()> done = complete ? std::move(d->onComplete) : nullptr;
    Free(t.key_);
    if (done) done();
}

void TweenSystem::Free(SlotKey key) {
    Data& d = *slots_.Find(key);
    d.def = TweenDef{};
    d.onComplete = nullptr;
    slots_.Release(key);
}

void TweenSystem::Step(const Clock& clock) {
    now_ = clock.Time();
    // Tweens made by a completion callback wait for the next frame.
    const size_t n = order_.size();
    // Indexed, with the key copied, because a callback that starts a tween grows order_ and may
    // move its storage.
    for (size_t i = 0; i < n; ++i) {
        const SlotKey key = order_[i];
        Data* d = slots_.Find(key);
        if (!d || Advance(*d, now_)) continue;
        std::function<void()> done = std::move(d->onComplete);
        // Advance also returns false for a dead target, which must not count as completion; this
        // is read before Free clears the target.
        const bool finished = bool(d->def.target);
        Free(key);
        if (done && finished) done();
    }
    // Drop the finished and killed ones, keeping creation order. A freed slot
    // may already hold a new tween: its old key is stale, so it is dropped
    // and the new key, listed later, stays.
    size_t out = 0;
    for (const SlotKey key : order_)
        if (slots_.Find(key)) order_[out++] = key;
    order_.resize(out);
}

bool TweenSystem::Advance(Data& d, double now) {
    if (!d.def.target) return false;  // the target died: so does the tween
    const double active = now - d.createdAt - d.delay;
    if (active + kTimeSlack < 0.0) return true;
    if (!d.begun) {
        Apply(d, 0.0f);  // reads the start value
        d.begun = true;
    }
    const double length = d.def.duration;
    const bool endless = d.loops < 0;
    const int loops = d.loops == 0 ? 1 : d.loops;
    if (length <= 0.0) {
        Apply(d, 1.0f);
        return endless;
    }
    double passes = (active + kTimeSlack) / length;
    if (!endless && passes >= loops) {
        const bool backAtStart = d.loopType == LoopType::Yoyo && loops % 2 == 0;
        Apply(d, backAtStart ? 0.0f : 1.0f);
        return false;
    }
    if (passes < 0) passes = 0;
    const double pass = std::floor(passes);
    // Near a boundary the slack can round up to a pass not quite reached, making this slightly
    // negative, hence the clamp. Away from one, length 2 and active 2.5 give pass 1 and p 0.25,
    // which Yoyo turns into 0.75.
    float p = float(std::min(1.0, std::max(0.0, (active - pass * length) / length)));
    if (d.loopType == LoopType::Yoyo && std::fmod(pass, 2.0) >= 1.0) p = 1.0f - p;
    Apply(d, p);
    return true;
}

void TweenSystem::Apply(Data& d, float passProgress) {
    SceneObject* target = d.def.target.Get();
    if (!target) return;
    Transform& t = target->GetTransform();
    const bool reading = !d.begun;
    const float e = EaseValue(d.ease, passProgress);
    switch (d.def.property) {
        case TweenProperty::LocalX: {
            if (reading) {
                d.from = t.LocalPosition().x;
                return;
            }
            glm::vec3 p = t.LocalPosition();
            p.x = d.from + (d.def.to - d.from) * e;
            t.SetLocalPosition(p);
            return;
        }
        case TweenProperty::LocalY: {
            if (reading) {
                d.from = t.LocalPosition().y;
                return;
            }
            glm::vec3 p = t.LocalPosition();
            p.y = d.from + (d.def.to - d.from) * e;
            t.SetLocalPosition(p);
            return;
        }
        case TweenProperty::PunchScale: {
            if (reading) {
                d.fromScale = t.LocalScale();
                return;
            }
            float w = std::sin(kTwoPi * float(d.def.vibrato) * e);
            // With vibrato 10 and elasticity 0.5, e = 0.075 gives a sine of -1, so w becomes -0.5
            // and the offset is -0.4625 times punch.
            if (w < 0) w *= d.def.elasticity;
            t.SetLocalScale(d.fromScale + d.def.punch * ((1.0f - e) * w));
            return;
        }
        case TweenProperty::Custom: {
            if (reading) {
                d.from = d.def.get ? d.def.get() : 0.0f;
                return;
            }
            if (d.def.set) d.def.set(d.from + (d.def.to - d.from) * e);
            return;
        }
    }
}

void InstallTweens(Context& ctx) { ctx.Install(SystemSlot::Tweens, std::make_unique<TweenSystem>()); }

TweenSystem& EngineTweens() {
    Context& ctx = Ctx();
    if (auto* s = ctx.SystemAs<TweenSystem>(SystemSlot::Tweens)) return *s;
    InstallTweens(ctx);
    return *ctx.SystemAs<TweenSystem>(SystemSlot::Tweens);
}

// ---- Tween handle -------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto* d = EngineTweens().Find(*this)) d->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* d = EngineTweens().Find(*this)) {
        d->loops = loops < 0 ? -1 : loops;
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Once begun, a longer delay would set the elapsed time back and replay part of the motion, so
    // the call is ignored.
    if (auto* d = EngineTweens().Find(*this); d && !d->begun) d->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> done) {
    if (auto* d = EngineTweens().Find(*this)) d->onComplete = std::move(done);
    return *this;
}

void Tween::Kill(bool complete) { EngineTweens().Kill(*this, complete); }

bool Tween::IsActive() const { return EngineTweens().Find(*this) != nullptr; }

}  // namespace bb
