#pragma once
#include <memory>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class AudioClip;
class AudioSource;
}  // namespace bb

namespace bb::game {

// An authored sound: a clip with its volume, loop flag and delay, played
// through the SoundManager when an event list calls Play, or each time its
// object is shown (playOnEnable: a screen's stinger). Effects, buttons and
// stingers use it, so no scene plays a sound on its own. A looping cue stops
// its sound when its object is switched off or destroyed with its scene (a
// screen's music loop ends with the screen). A music cue plays at the
// player's music volume, any other at the effects volume.
class SoundCue : public Component {
public:
    std::string clip;  // content path, "audio/coin.wav"
    float volume = 1.0f;
    float delay = 0.0f;
    bool loop = false;
    bool playOnEnable = false;
    bool music = false;

    void Play();
    // Stops the sound this cue started last, if that source still plays it.
    void Stop();

    // The source the last Play used (missing before, or once it is gone).
    AudioSource* Source() const { return source_.Get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Whether the last source still holds this cue's clip (sources are reused by other sounds).
    AudioSource* OwnSource() const;

    // In this order the cue packs into 8 bytes less (every crowd character holds two).
    bool warned_ = false;
    Handle<AudioSource> source_;
    std::shared_ptr<AudioClip> clip_;
};

}  // namespace bb::game
