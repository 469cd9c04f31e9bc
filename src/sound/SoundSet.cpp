/*
 * Picks one of several preloaded clips for each play and hands it to the sound manager as a
 * one-shot. OnCreate brings the count into range and loads every variant, NextVariant chooses an
 * index without changing anything, and Play records that index and the time so that the next
 * choice can continue the streak.
 */
#include "src/sound/SoundSet.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "src/sound/SoundManager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<SoundSet>("SoundSet")
                            .Field("clips", &SoundSet::clips)
                            .Field("count", &SoundSet::count)
                            .Field("choose", &SoundSet::choose)
                            .Field("volume", &SoundSet::volume)
                            .Field("streakWindow", &SoundSet::streakWindow)
                            .Field("scaleFrom", &SoundSet::scaleFrom)
                            .Field("scaleStep", &SoundSet::scaleStep)
                            .Op("Play", &SoundSet::Play)
                            .Done();
}  // namespace

std::string SoundSet::VariantPath(int i) const {
    std::string path = clips;
    // Only the first "#" is replaced, and index 0 becomes 1 in the name. A pattern without "#"
    // gives the same path for every variant.
    if (const size_t at = path.find('#'); at != std::string::npos) path.replace(at, 1, std::to_string(i + 1));
    return path;
}

void SoundSet::OnCreate() {
    (void)registered;
    if (choose != "streak" && choose != "scale")
        EngineLog().Warning("SoundSet on " + Object().Name() + ": choose is \"" + choose +
                            "\", not \"streak\" or \"scale\"; it plays the first variant");
    if (count < 1 || count > 32) {
        EngineLog().Warning("SoundSet on " + Object().Name() + ": count " + std::to_string(count) +
                            " is outside 1..32; it plays one variant");
        count = 1;
    }
    loaded_.clear();
    // A clip that loads as null still takes its slot, so indices keep matching the variants.
    for (int i = 0; i < count; ++i) loaded_.push_back(AudioClip::Load(VariantPath(i)));
}

int SoundSet::NextVariant() const {
    const int last = count - 1;
    if (choose == "streak") {
        const double now = EngineClock().Time();
        // With a count of 3, quick plays give 0, 1, 2, 2; a gap longer than the window gives 0
        // again.
        if (streak_ >= 0 && now - lastPlay_ <= double(streakWindow)) return std::min(streak_ + 1, last);
        return 0;
    }
    if (choose == "scale") {
        const float scale = GetTransform().LossyScale().x;
        // Written as a negation so that a NaN step is refused along with zero and negative ones,
        // before the division.
        if (!(scaleStep > 0.0f)) return 0;
        const float steps = std::round((scale - scaleFrom) / scaleStep);
        // From 1.0 in steps of 0.5, a scale of 2.2 gives 2.4 steps, rounded to index 2. Clamping
        // comes before the cast, so a huge quotient cannot overflow the int.
        return int(std::clamp(steps, 0.0f, float(last)));
    }
    return 0;
}

void SoundSet::Play() {
    SoundManager* manager = SoundManager::Instance();
    const int i = NextVariant();
    // Recorded before the check for a manager, so a streak advances even when nothing can be
    // heard.
    streak_ = i;
    lastPlay_ = EngineClock().Time();
    if (!manager || size_t(i) >= loaded_.size() || !loaded_[size_t(i)]) return;
    manager->PlaySound(loaded_[size_t(i)], volume, false, 0.0f);
}

}  // namespace bb::game
