/*
 * Hands out audio sources from a growing pool and keeps the mixer in step with the stored sound
 * settings. PlaySound takes an idle source, sets it up and starts it, and the stop calls all pass
 * through Stopped so that each real stop is traced. One instance is registered per engine context,
 * and a later one destroys itself. Settings travel one way: setters write the store, and
 * ApplySoundSetting copies the store to the mixer.
 */
#include "src/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/storage/PrefsStore.h"

namespace bb::game {

namespace {
// Held in the engine context rather than in a plain global, so the registered manager belongs to
// the context that is current.
struct SoundManagerStatics {
    Handle<SoundManager> instance;
};
SoundManagerStatics& Statics() { return Ctx().Statics<SoundManagerStatics>(); }

// The check comes first so that no trace record is built while tracing is off.
void TraceSound(const char* op, const AudioClip* clip) {
    if (EngineTrace().Enabled()) EngineTrace().Write("sound", {{"op", op}, {"clip", clip ? clip->Path() : ""}});
}

// The operations of at most one argument, for authored event lists.
const bool registered = TypeBuilder<SoundManager>("SoundManager")
                            .Op("StopLoopingSounds", &SoundManager::StopLoopingSounds)
                            .Op("StopNonLoopingSounds", &SoundManager::StopNonLoopingSounds)
                            .Op("StopAllSounds", &SoundManager::StopAllSounds)
                            .Op("PauseAllSounds", &SoundManager::PauseAllSounds)
                            .Op("UnPauseAllSounds", &SoundManager::UnPauseAllSounds)
                            .Op("ToggleSound", &SoundManager::ToggleSound)
                            .Done();
}  // namespace

SoundManager* SoundManager::Instance() { return Statics().instance.Get(); }

void SoundManager::OnCreate() {
    (void)registered;
    SoundManagerStatics& s = Statics();
    // A second manager leaves before it collects sources, registers itself or survives loads, so
    // the first stays in charge with its pool untouched.
    if (SoundManager* first = s.instance.Get(); first && first != this) {
        EngineLog().Error("there was an anaother sound manager on " + Object().Name());
        EngineWorld().Destroy(*this);
        return;
    }
    // Pre-made sources: direct children only, in child order.
    for (SceneObject* child : Object().Children())
        if (AudioSource* src = child->GetComponent<AudioSource>()) _audioSources.push_back(Handle<AudioSource>(src));
    s.instance = this;
    // Surviving scene loads keeps the pool, whose sources are children of this object, alive along
    // with the manager.
    Object().SurviveLoads();
    ApplySoundSetting();
}

void SoundManager::OnDestroy() {
    SoundManagerStatics& s = Statics();
    // A rejected duplicate is destroyed too, and must not clear the registration of the first
    // manager.
    if (s.instance.Get() == this) s.instance.Reset();
}

AudioSource& SoundManager::GetAvailableSoundSource() {
    // A source that is switched off (or on an inactive child) cannot play: taking it would silence the sound.
    for (const Handle<AudioSource>& h : _audioSources)
        if (AudioSource* src = h.Get(); src && src->ActiveAndEnabled() && !src->IsPlaying()) return *src;
    // The new source becomes a child of the manager and joins the end of the pool, so later calls
    // can reuse it.
    SceneObject& o = EngineWorld().CreateObject("Sound Source");
    o.SetParent(&Object(), true);
    AudioSource& src = o.AddComponent<AudioSource>();
    _audioSources.push_back(Handle<AudioSource>(&src));
    return src;
}

AudioSource& SoundManager::PlaySound(std::shared_ptr<AudioClip> audioClip, float volume, bool isLooping, float delay,
                                     AudioBus bus) {
    // A reused source still carries the settings of its last sound, so volume, loop, bus and clip
    // are all set again before it starts.
    AudioSource& src = GetAvailableSoundSource();
    // Traced before the clip is moved into the source, after which this pointer would be empty.
    TraceSound("play", audioClip.get());
    src.SetVolume(volume);
    src.SetLoop(isLooping);
    src.SetBus(bus);
    src.SetClip(std::move(audioClip));
    const float wait = std::max(0.0f, delay);
    if (wait > 0.0f)
        src.PlayDelayed(wait);
    else
        src.Play();
    return src;
}

void SoundManager::Stopped(AudioSource& src) {
    // The playing state has to be read before Stop ends it; stopping an idle source leaves no
    // trace.
    if (src.IsPlaying()) TraceSound("stop", src.Clip().get());
    src.Stop();
}

void SoundManager::StopSound(AudioSource* audioS) {
    if (audioS) Stopped(*audioS);
}

void SoundManager::PauseSound(AudioSource* audioS) {
    if (audioS) audioS->Pause();
}

template <class Fn>
void SoundManager::ForEachSource(Fn fn) {
    // Sources that have been destroyed stay in the pool as empty handles and are skipped.
    for (const Handle<AudioSource>& h : _audioSources)
        if (AudioSource* src = h.Get()) fn(*src);
}

void SoundManager::StopLoopingSounds() {
    ForEachSource([this](AudioSource& s) {
        if (s.Loop()) Stopped(s);
    });
}

void SoundManager::StopNonLoopingSounds() {
    ForEachSource([this](AudioSource& s) {
        if (!s.Loop()) Stopped(s);
    });
}

void SoundManager::StopAllSounds() {
    ForEachSource([this](AudioSource& s) { Stopped(s); });
}

void SoundManager::PauseAllSounds() {
    ForEachSource([](AudioSource& s) { s.Pause(); });
}

void SoundManager::UnPauseAllSounds() {
    ForEachSource([](AudioSource& s) { s.UnPause(); });
}

// Any value other than 0 counts as off. GetInt is a traced read, unlike the Peek used for the
// mixer.
bool SoundManager::IsSoundOn() { return Prefs().GetInt(PREFS_SOUND_OFF, 0) == 0; }

void SoundManager::SetSoundOn(bool on) {
    Prefs().SetInt(PREFS_SOUND_OFF, on ? 0 : 1);
    // Applied at once so that the switch is heard without waiting for the manager's next frame,
    // and also when there is no manager.
    ApplySoundSetting();
}

void SoundManager::ToggleSound() { SetSoundOn(!IsSoundOn()); }

float SoundManager::StoredVolume(const char* key, int defaultValue) {
    // A stored 80 gives 0.8, 150 is clamped to 1.0 and -5 to 0.0; a missing key takes the default,
    // which is clamped as well.
    const int v = Prefs().Peek(key).value_or(defaultValue);
    return float(std::clamp(v, 0, 100)) / 100.0f;
}

void SoundManager::ApplySoundSetting() {
    AudioMixer& mixer = AudioMixer::Get();
    mixer.SetMasterVolume(Prefs().Peek(PREFS_SOUND_OFF).value_or(0) == 0 ? 1.0f : 0.0f);
    mixer.SetBusVolume(AudioBus::Music, StoredVolume(PREFS_MUSIC_VOLUME, kDefaultMusicVolume));
    mixer.SetBusVolume(AudioBus::Effects, StoredVolume(PREFS_EFFECTS_VOLUME, kDefaultEffectsVolume));
}

void SoundManager::OnFrame() {
    // The settings panel writes the keys; the mixer follows within a frame, without a traced read.
    const AudioMixer& mixer = AudioMixer::Get();
    // These values must be worked out exactly as in ApplySoundSetting: the comparison is exact,
    // and any difference in the formula would apply the settings again in every frame.
    const float master = Prefs().Peek(PREFS_SOUND_OFF).value_or(0) == 0 ? 1.0f : 0.0f;
    if (master != mixer.MasterVolume() ||
        StoredVolume(PREFS_MUSIC_VOLUME, kDefaultMusicVolume) != mixer.BusVolume(AudioBus::Music) ||
        StoredVolume(PREFS_EFFECTS_VOLUME, kDefaultEffectsVolume) != mixer.BusVolume(AudioBus::Effects))
        ApplySoundSetting();
}

}  // namespace bb::game
