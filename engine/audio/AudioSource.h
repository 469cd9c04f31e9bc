#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/NotCopied.h"
#include "engine/core/runtime/Routine.h"

namespace bb {

class AudioClip;

// Plays one clip at a time on its object. Its state (scheduled, playing,
// paused, stopped) follows the frame loop's unscaled clock rather than the
// sound card, so that headless runs and runs without a device behave the
// same as a windowed one: a clip that is not looping stops playing once its
// length has passed. The mixer only makes the state audible.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // A different clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return volume_; }
    // Kept within 0..1.
    void SetVolume(float v);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Music or effects, for the player's volumes; a play takes the bus set when it starts.
    AudioBus Bus() const { return bus_; }
    void SetBus(AudioBus bus) { bus_ = bus; }
    // Plays the clip when the component starts.
    bool playOnStart = false;
    // Content path of the clip ("audio/coin.wav"), loaded when the source is created.
    std::string clipPath;

    // Plays the clip from its beginning, at once (anything playing is cut off).
    void Play();
    // Plays the clip from its beginning after this many seconds (at once for 0 or less).
    void PlayDelayed(float seconds);
    void Stop();
    // Pausing keeps the place (or the rest of a delay); UnPause goes on from it.
    void Pause();
    void UnPause();
    // Scheduled or playing; a paused or stopped source is not playing.
    bool IsPlaying() const;
    bool IsPaused() const { return pb().state == State::Paused; }
    // Seconds into the clip (0 when stopped or still waiting).
    double Time() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct AudioSourceFields;
    enum class State { Stopped, Scheduled, Playing, Paused };
    static double Now();
    // Moves the state on to what the clock says: a due start begins, an ended clip stops.
    void Settle() const;
    void BeginSound();
    void Schedule(double at);
    Routine StartWhenDue();

    // What is sounding now. A copy has the settings, not the sound: it starts stopped.
    struct Playback {
        State state = State::Stopped;
        double origin = 0.0;    // Scheduled: start time; Playing: when time 0 of the clip was
        double pausedAt = 0.0;  // Paused: place in the clip, or minus the rest of the delay
        uint64_t token = 0;     // the mixer's play, 0 when none
        RoutineHandle pending;
    };
    // Settle runs from const queries too; the playback is the observed state, not identity.
    Playback& pb() const { return playback_.value; }

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    AudioBus bus_ = AudioBus::Effects;
    mutable NotCopied<Playback> playback_;
};

}  // namespace bb
