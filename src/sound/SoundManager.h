#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class AudioClip;
class AudioSource;
}  // namespace bb

namespace bb::game {

// The one persistent player of the game's sounds. Every sound goes through
// its pool of audio sources, children of its object: a free source is reused
// (the first in pool order), and a new one is added only when all are busy,
// so the pool only grows, to the most sounds ever heard at once.
//
// It also keeps the player's sound settings: "PREFS_SOUNDOFF" (1 = off;
// missing reads as 0, sound on) is the mixer's master volume, so sounds go on
// silently and come back when it is switched on; "MusicVolume" (default 80)
// and "EffectsVolume" (default 100), 0..100, are the volumes of the music and
// of everything else. A change of the stored values is heard in the next frame.
//
// Trace kind "sound": {"op":"play","clip":path} for every sound asked for
// (delayed ones when asked), {"op":"stop","clip":path} when a sound that was
// still playing or waiting is stopped through the manager.
class SoundManager : public Component {
public:
    // The stored key of the sound setting.
    static constexpr const char* PREFS_SOUND_OFF = "PREFS_SOUNDOFF";
    static constexpr const char* PREFS_MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* PREFS_EFFECTS_VOLUME = "EffectsVolume";
    static constexpr int kDefaultMusicVolume = 80, kDefaultEffectsVolume = 100;

    // The registered manager, or null.
    static SoundManager* Instance();

    // Plays the clip on a free source of the pool with this volume, loop flag
    // and delay (seconds, at once for 0 or less) and returns that source.
    AudioSource& PlaySound(std::shared_ptr<AudioClip> audioClip, float volume, bool isLooping, float delay,
                           AudioBus bus = AudioBus::Effects);
    // These act on the given source, pooled or not; null is ignored.
    void StopSound(AudioSource* audioS);
    void PauseSound(AudioSource* audioS);
    void StopLoopingSounds();
    void StopNonLoopingSounds();
    void StopAllSounds();
    void PauseAllSounds();
    void UnPauseAllSounds();

    // The player's sound setting, stored in the profile; usable with or without a manager.
    static bool IsSoundOn();
    static void SetSoundOn(bool on);
    // Switches the sound setting over (the home screen's sound button).
    void ToggleSound();
    // Applies the stored settings to the mixer (at start-up, after the profile
    // changed, and whenever a frame finds them changed).
    static void ApplySoundSetting();
    // A stored volume key (0..100, out-of-range values clamped) as a mixer volume 0..1; read without a trace.
    static float StoredVolume(const char* key, int defaultValue);

    // The pool, in the order its sources were added.
    const std::vector<Handle<AudioSource>>& Sources() const { return _audioSources; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Stopped(AudioSource& src);
    AudioSource& GetAvailableSoundSource();
    template <class Fn>
    void ForEachSource(Fn fn);

    std::vector<Handle<AudioSource>> _audioSources;
};

}  // namespace bb::game
