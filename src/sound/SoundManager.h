#pragma once
#include <memory>
#include <vector>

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
// It also keeps the player's sound setting: stored as "PREFS_SOUNDOFF"
// (1 = off; missing reads as 0, sound on), applied as the mixer's master
// volume, so sounds go on silently and come back when it is switched on.
class SoundManager : public Component {
public:
    // The stored key of the sound setting.
    static constexpr const char* PREFS_SOUND_OFF = "PREFS_SOUNDOFF";

    // The registered manager, or null.
    static SoundManager* Instance();

    // Plays the clip on a free source of the pool with this volume, loop flag
    // and delay (seconds, at once for 0 or less) and returns that source.
    AudioSource& PlaySound(std::shared_ptr<AudioClip> audioClip, float volume, bool isLooping, float delay);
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
    // Applies the stored setting to the mixer (at start-up and after the profile changed).
    static void ApplySoundSetting();

    // The pool, in the order its sources were added.
    const std::vector<Handle<AudioSource>>& Sources() const { return _audioSources; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    AudioSource& GetAvailableSoundSource();
    template <class Fn>
    void ForEachSource(Fn fn);

    std::vector<Handle<AudioSource>> _audioSources;
};

}  // namespace bb::game
