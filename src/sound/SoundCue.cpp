/*
 * Plays one authored clip through the sound manager and remembers the source it was given. The
 * manager's sources are shared, so before stopping anything the cue checks that the source still
 * holds its own clip. Loading happens once in OnCreate, and Play does nothing until a clip is
 * there.
 */
#include "src/sound/SoundCue.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "src/sound/SoundManager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<SoundCue>("SoundCue")
                            .Field("clip", &SoundCue::clip, FieldHint::Asset)
                            .Field("volume", &SoundCue::volume)
                            .Field("loop", &SoundCue::loop)
                            .Field("delay", &SoundCue::delay)
                            .Field("playOnEnable", &SoundCue::playOnEnable)
                            .Field("music", &SoundCue::music)
                            .Op("Play", &SoundCue::Play)
                            .Op("Stop", &SoundCue::Stop)
                            .Done();
}  // namespace

void SoundCue::OnCreate() {
    (void)registered;
    // An empty path leaves the clip null, which Play treats as nothing to play.
    if (!clip.empty()) clip_ = AudioClip::Load(clip);
}

void SoundCue::OnEnable() {
    if (playOnEnable) Play();
}

void SoundCue::Play() {
    SoundManager* manager = SoundManager::Instance();
    if (!manager) {
        // A scene played without the launch scene has no manager: silent by design, said once at debug level.
        if (!warned_)
            EngineLog().Debug("SoundCue on " + Object().Name() + ": no SoundManager; " + clip + " is not played");
        warned_ = true;
        return;
    }
    if (!clip_) return;  // the clip's load already said what is wrong
    // Only the latest source is kept, so a second Play while the first still sounds gives up the
    // means to stop the first.
    source_ = Handle<AudioSource>(
        &manager->PlaySound(clip_, volume, loop, delay, music ? AudioBus::Music : AudioBus::Effects));
}

AudioSource* SoundCue::OwnSource() const {
    AudioSource* src = source_.Get();
    return src && src->Clip() == clip_ ? src : nullptr;
}

void SoundCue::Stop() {
    if (AudioSource* src = OwnSource(); src && SoundManager::Instance()) SoundManager::Instance()->StopSound(src);
}

void SoundCue::OnDisable() {
    // Only loops are cut off here; a one-shot plays to its end after its object is hidden. Without
    // a manager the source is stopped directly, so no loop outlives its cue.
    if (AudioSource* src = OwnSource(); src && src->Loop()) {
        if (SoundManager* m = SoundManager::Instance())
            m->StopSound(src);
        else
            src->Stop();
    }
}

void SoundCue::OnDestroy() { OnDisable(); }

}  // namespace bb::game
