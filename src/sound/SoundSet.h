#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/objects/Component.h"

namespace bb {
class AudioClip;
}  // namespace bb

namespace bb::game {

// An authored sound with variants, played through the SoundManager when an
// event list calls Play. The variants are the clips of one pattern, "#" in
// `clips` standing for 1..count ("audio/pop#.ogg": pop1 ... pop8), and which
// one sounds is chosen by `choose`:
//   "streak": the next variant each time it plays within `streakWindow`
//             seconds of game time of the last play, staying on the last one,
//             and the first again after a pause (knocks in a row climb in pitch);
//   "scale":  by the object's world scale, variant 1 at `scaleFrom` and one
//             more every `scaleStep` (a bigger body, a heavier sound).
class SoundSet : public Component {
public:
    std::string clips;
    int count = 1;
    std::string choose = "streak";
    float volume = 1.0f;
    float streakWindow = 1.0f;
    float scaleFrom = 1.0f;
    float scaleStep = 0.5f;

    void Play();
    // The variant (0-based) the next Play chooses.
    int NextVariant() const;
    // The path of variant i (0-based).
    std::string VariantPath(int i) const;

    void OnCreate() override;

private:
    std::vector<std::shared_ptr<AudioClip>> loaded_;
    double lastPlay_ = -1e9;
    int streak_ = -1;  // the variant the last play of a streak took
};

}  // namespace bb::game
