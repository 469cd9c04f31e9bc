#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace bb {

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

// A copy has the settings, not the sound: it starts stopped.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), playOnStart(other.playOnStart), clipPath(other.clipPath), clip_(other.clip_), volume_(other.volume_),
      loop_(other.loop_) {}

AudioSource::~AudioSource() { AudioMixer::Get().Halt(token_); }

double AudioSource::Now() { return Ctx().clock.UnscaledTime(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    AudioMixer::Get().SetVolume(token_, volume_);
}

void AudioSource::Settle() const {
    const double now = Now();
    if (state_ == State::Scheduled && now + kTimeSlack >= origin_) state_ = State::Playing;
    if (state_ == State::Playing && !loop_ && clip_ && now - origin_ + kTimeSlack >= clip_->Length()) {
        state_ = State::Stopped;
        AudioMixer::Get().Halt(token_);
        token_ = 0;
    }
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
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
    state_ = State::Scheduled;
    origin_ = at;
    if (at <= Now() + kTimeSlack) {
        state_ = State::Playing;
        BeginSound();
    } else if (AudioMixer::Get().IsOpen()) {
        pending_ = StartRoutine(StartWhenDue());
    }
}

Routine AudioSource::StartWhenDue() {
    co_await WaitUntil{[this] { return Now() + kTimeSlack >= origin_; }};
    pending_ = {};
    BeginSound();
}

void AudioSource::BeginSound() {
    AudioMixer::Get().Halt(token_);
    token_ = 0;
    Settle();
    if (state_ == State::Playing && clip_) token_ = AudioMixer::Get().Play(clip_->Chunk(), loop_, volume_);
}

void AudioSource::Stop() {
    if (pending_) StopRoutine(pending_);
    pending_ = {};
    AudioMixer::Get().Halt(token_);
    token_ = 0;
    state_ = State::Stopped;
}

void AudioSource::Pause() {
    Settle();
    if (state_ == State::Playing) {
        pausedAt_ = Now() - origin_;
        AudioMixer::Get().Pause(token_);
    } else if (state_ == State::Scheduled) {
        pausedAt_ = Now() - origin_;  // negative: the rest of the delay
        if (pending_) StopRoutine(pending_);
        pending_ = {};
    } else {
        return;
    }
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    if (pausedAt_ < 0.0) {
        Schedule(Now() - pausedAt_);
        return;
    }
    state_ = State::Playing;
    origin_ = Now() - pausedAt_;
    AudioMixer::Get().Resume(token_);
}

bool AudioSource::IsPlaying() const {
    Settle();
    return state_ == State::Scheduled || state_ == State::Playing;
}

double AudioSource::Time() const {
    Settle();
    if (state_ == State::Playing) return Now() - origin_;
    if (state_ == State::Paused && pausedAt_ > 0.0) return pausedAt_;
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
