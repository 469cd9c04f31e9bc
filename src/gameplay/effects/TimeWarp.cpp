/*
 * Slows the game clock for short stops and slow motion. HitStop and SlowMotion set a timer and
 * enter the component in a shared list; Apply then asks each holder for its scale and gives the
 * clock the slowest. OnFrame runs the timers down in unscaled time, so a warp does not stretch its
 * own length, and applies again until they are spent.
 */
#include "src/gameplay/effects/TimeWarp.h"

#include <algorithm>
#include <vector>

#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<TimeWarp>("TimeWarp")
                            .Field("stopScale", &TimeWarp::stopScale)
                            .Field("stopSeconds", &TimeWarp::stopSeconds)
                            .Field("slowScale", &TimeWarp::slowScale)
                            .Field("slowSeconds", &TimeWarp::slowSeconds)
                            .Field("easeSeconds", &TimeWarp::easeSeconds)
                            .Op("HitStop", &TimeWarp::HitStop)
                            .Op("SlowMotion", &TimeWarp::SlowMotion)
                            .Done();

// The warps that hold the clock.
struct Warps {
    std::vector<Handle<TimeWarp>> holding;
};
Warps& AllWarps() { return Ctx().Statics<Warps>(); }

void Hold(TimeWarp& w) {
    auto& list = AllWarps().holding;
    if (std::find_if(list.begin(), list.end(), [&](const Handle<TimeWarp>& h) { return h.Get() == &w; }) == list.end())
        list.push_back(Handle<TimeWarp>(&w));
}

// The clock's warp: the slowest any holder asks for; holders that ask for nothing let go.
void Apply() {
    auto& list = AllWarps().holding;
    float warp = 1.0f;
    // The predicate also gathers the minimum, so this pass must finish before the clock is set.
    // With no holders left the warp stays 1, full speed.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Handle<TimeWarp>& h) {
                                  const TimeWarp* w = h.Get();
                                  if (!w || w->Asked() >= 1.0f) return true;
                                  warp = std::min(warp, w->Asked());
                                  return false;
                              }),
               list.end());
    EngineClock().SetWarp(warp);
}
}  // namespace

float TimeWarp::Asked() const {
    float w = 1.0f;
    if (stopLeft_ > 0) w = std::min(w, stopScale);
    if (slowLeft_ > 0) {
        const float easing = slowLeft_ < easeSeconds && easeSeconds > 0 ? slowLeft_ / easeSeconds : 1.0f;
        // Smooth back to full speed over the ease.
        const float s = easing * easing * (3.0f - 2.0f * easing);
        // With a slowScale of 0.4 and half the ease left, s is 0.25 * 2 = 0.5 and the scale is 1 -
        // 0.6 * 0.5 = 0.7.
        w = std::min(w, 1.0f + (slowScale - 1.0f) * s);
    }
    return w;
}

void TimeWarp::HitStop() {
    (void)registered;
    // Keeping the longer time lets a repeated call extend a stop, but never shorten it or add up.
    stopLeft_ = std::max(stopLeft_, stopSeconds);
    Hold(*this);
    Apply();
}

void TimeWarp::SlowMotion() {
    // The ease comes on top, so the full slowdown lasts slowSeconds before the speed starts to
    // return.
    slowLeft_ = std::max(slowLeft_, slowSeconds + easeSeconds);
    Hold(*this);
    Apply();
}

void TimeWarp::OnFrame() {
    if (stopLeft_ <= 0 && slowLeft_ <= 0) return;
    const Clock& clock = EngineClock();
    // A pause holds the warp where it is.
    if (clock.TimeScale() > 0) {
        const float dt = clock.UnscaledDeltaTime();
        stopLeft_ = std::max(0.0f, stopLeft_ - dt);
        slowLeft_ = std::max(0.0f, slowLeft_ - dt);
    }
    Apply();
}

void TimeWarp::OnDisable() {
    // With both timers at zero Asked() gives 1, so Apply drops this holder and the clock follows
    // the others.
    stopLeft_ = 0;
    slowLeft_ = 0;
    Apply();
}

}  // namespace bb::game
