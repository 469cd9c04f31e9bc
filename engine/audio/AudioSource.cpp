/*
 * Keeps a sound source's state by the unscaled clock and has the mixer follow it. Play and
 * PlayDelayed clear the old play and give a start time to Schedule, which either sounds the clip
 * now or leaves a routine waiting for that time. Nothing reports a due start or an ended clip:
 * Settle works both out from the clock, so Pause, IsPlaying and Time call it before they read the
 * state. Token 0 stands for no play and the mixer ignores it, so its calls need no check first.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"

namespace bb {

// The volume field is written straight to volume_, past the clamp in SetVolume; OnCreate clamps it
// afterwards.
struct AudioSourceFields {
    static bool Register() {
        return TypeBuilder<AudioSource>("AudioSource")
            .Field("clip", &AudioSource::clipPath, FieldHint::Asset)
            .Field("volume", &AudioSource::volume_)
            .Field("loop", &AudioSource::loop_)
            .Field("playOnStart", &AudioSource::playOnStart)
            .Op("Play", &AudioSource::Play)
            .Op("PlayDelayed", &AudioSource::PlayDelayed)
            .Op("Stop", &AudioSource::Stop)
            .Op("Pause", &AudioSource::Pause)
            .Op("UnPause", &AudioSource::UnPause)
            .Op("SetVolume", &AudioSource::SetVolume)
            .Done();
    }
};

namespace {
const bool registered = AudioSourceFields::Register();
}

AudioSource::~AudioSource() { AudioMixer::Get().Halt(pb().token); }

double AudioSource::Now() { return Ctx().clock.UnscaledTime(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stops before the old clip is let go, since this may be its last owner while a channel still
    // plays its chunk.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    AudioMixer::Get().SetVolume(pb().token, volume_);
}

// Both steps can happen in one call: with a start at 10 s, a clip of 2 s and the clock at 12.5 s,
// a scheduled source goes through Playing to Stopped.
void AudioSource::Settle() const {
    const double now = Now();
    if (pb().state == State::Scheduled && now + kTimeSlack >= pb().origin) pb().state = State::Playing;
    if (pb().state == State::Playing && !loop_ && clip_ && now - pb().origin + kTimeSlack >= clip_->Length()) {
        pb().state = State::Stopped;
        AudioMixer::Get().Halt(pb().token);
        pb().token = 0;
    }
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
    // Comes before the checks, so a request that is then refused still cuts off the old sound.
    Stop();
    if (!clip_) {
        EngineLog().Warning("audio: source on " + Object().Name() + " has no clip to play");
        return;
    }
    if (!ActiveAndEnabled()) {
        EngineLog().Warning("audio: source on " + Object().Name() + " is not active and cannot play");
        return;
    }
    Schedule(Now() + std::max(0.0f, seconds));
}

void AudioSource::Schedule(double at) {
    pb().state = State::Scheduled;
    pb().origin = at;
    if (at <= Now() + kTimeSlack) {
        pb().state = State::Playing;
        BeginSound();
    } else if (AudioMixer::Get().IsOpen()) {
        // Without a device no routine is needed: Settle alone moves the state on when the time
        // comes.
        pb().pending = StartRoutine(StartWhenDue());
    }
}

Routine AudioSource::StartWhenDue() {
    co_await WaitUntil{[this] { return Now() + kTimeSlack >= pb().origin; }};
    // Cleared first, so that a later Stop or Pause does not try to stop a routine that has already
    // run.
    pb().pending = {};
    BeginSound();
}

void AudioSource::BeginSound() {
    AudioMixer::Get().Halt(pb().token);
    pb().token = 0;
    Settle();
    if (pb().state == State::Playing && clip_)
        pb().token = AudioMixer::Get().Play(clip_->Chunk(), loop_, volume_, bus_);
}

void AudioSource::Stop() {
    if (pb().pending) StopRoutine(pb().pending);
    pb().pending = {};
    AudioMixer::Get().Halt(pb().token);
    pb().token = 0;
    pb().state = State::Stopped;
}

void AudioSource::Pause() {
    Settle();
    if (pb().state == State::Playing) {
        pb().pausedAt = Now() - pb().origin;
        AudioMixer::Get().Pause(pb().token);
    } else if (pb().state == State::Scheduled) {
        pb().pausedAt = Now() - pb().origin;  // negative: the rest of the delay
        if (pb().pending) StopRoutine(pb().pending);
        pb().pending = {};
    } else {
        return;
    }
    pb().state = State::Paused;
}

void AudioSource::UnPause() {
    if (pb().state != State::Paused) return;
    if (pb().pausedAt < 0.0) {
        // Paused at 7 s for a start at 10 s, pausedAt is -3; going on at 20 s schedules the start
        // for 23 s.
        Schedule(Now() - pb().pausedAt);
        return;
    }
    pb().state = State::Playing;
    // Moves the origin past the pause: 1.5 s into the clip and resumed at 20 s, it becomes 18.5,
    // so Time goes on from 1.5.
    pb().origin = Now() - pb().pausedAt;
    AudioMixer::Get().Resume(pb().token);
}

bool AudioSource::IsPlaying() const {
    Settle();
    return pb().state == State::Scheduled || pb().state == State::Playing;
}

double AudioSource::Time() const {
    Settle();
    if (pb().state == State::Playing) return Now() - pb().origin;
    if (pb().state == State::Paused && pb().pausedAt > 0.0) return pb().pausedAt;
    return 0.0;
}

void AudioSource::OnCreate() {
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    if (!clipPath.empty() && !clip_) clip_ = AudioClip::Load(clipPath);
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace bb
