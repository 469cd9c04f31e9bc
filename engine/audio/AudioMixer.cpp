#include "engine/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Platform.h"

namespace bb {

namespace {
constexpr int kFirstChannels = 32;

// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.7 gives 89.6 + 0.5, cut to 90.
int MixVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * float(MIX_MAX_VOLUME) + 0.5f); }
}  // namespace

AudioMixer& AudioMixer::Get() {
    // Never destroyed: sources of a context torn down at exit still halt their channels through it.
    static AudioMixer* const mixer = new AudioMixer();
    return *mixer;
}

bool AudioMixer::Open(int rate, int channels) {
    if (tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        EngineLog().Warning(std::string("audio: no sound device (") + SDL_GetError() + "); sounds are silent");
        return false;
    }
    if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, channels, 1024) != 0) {
        EngineLog().Warning(std::string("audio: cannot open the mixer (") + Mix_GetError() + "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_.assign(size_t(Mix_AllocateChannels(kFirstChannels)), ChannelUse{});
    open_ = true;
    Mix_MasterVolume(MixVolume(master_));
    return true;
}

uint64_t AudioMixer::Play(Mix_Chunk* chunk, bool loop, float volume, AudioBus bus) {
    if (!open_ || !chunk) return 0;
    // The volume is set before the channel starts, so no sample sounds at the last play's level.
    int ch = -1;
    for (size_t i = 0; i < channels_.size() && ch < 0; ++i)
        if (!Mix_Playing(int(i))) ch = int(i);
    if (ch < 0) {
        // Every channel is busy: many sounds at once is normal, so grow.
        const size_t had = channels_.size();
        channels_.resize(size_t(Mix_AllocateChannels(int(had) * 2)), ChannelUse{});
        if (channels_.size() <= had) return 0;
        ch = int(had);
    }
    const uint64_t token = nextToken_++;
    channels_[size_t(ch)] = ChannelUse{token, std::clamp(volume, 0.0f, 1.0f), bus};
    ApplyVolume(ch);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        channels_[size_t(ch)].token = 0;
        return 0;
    }
    return token;
}

void AudioMixer::ApplyVolume(int channel) {
    const ChannelUse& use = channels_[size_t(channel)];
    Mix_Volume(channel, MixVolume(use.volume * busVolume_[size_t(use.bus)]));
}

int AudioMixer::ChannelOf(uint64_t token) const {
    if (!open_ || token == 0) return -1;
    const auto it =
        std::find_if(channels_.begin(), channels_.end(), [token](const ChannelUse& c) { return c.token == token; });
    return it == channels_.end() ? -1 : int(it - channels_.begin());
}

bool AudioMixer::Sounding(uint64_t token) const {
    const int ch = ChannelOf(token);
    // A sound that ends by itself leaves its token in owners_, so the channel is asked as well.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void AudioMixer::Halt(uint64_t token) {
    if (const int ch = ChannelOf(token); ch >= 0) {
        Mix_HaltChannel(ch);
        channels_[size_t(ch)].token = 0;
    }
}

void AudioMixer::Pause(uint64_t token) {
    if (const int ch = ChannelOf(token); ch >= 0) Mix_Pause(ch);
}

void AudioMixer::Resume(uint64_t token) {
    if (const int ch = ChannelOf(token); ch >= 0) Mix_Resume(ch);
}

void AudioMixer::SetVolume(uint64_t token, float volume) {
    if (const int ch = ChannelOf(token); ch >= 0) {
        channels_[size_t(ch)].volume = std::clamp(volume, 0.0f, 1.0f);
        ApplyVolume(ch);
    }
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) {
    busVolume_[size_t(bus)] = std::clamp(volume, 0.0f, 1.0f);
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].bus == bus) ApplyVolume(int(ch));
}

void AudioMixer::SetDevicePaused(bool paused) {
    if (open_) SDL_PauseAudio(paused ? 1 : 0);
}

void AudioMixer::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_MasterVolume(MixVolume(master_));
}

void InstallAudio(Context& ctx) {
    // Headless runs must never reach for a real sound card. SDL's dummy driver needs a thread; a
    // build without threads (the web build under Node) has a silent device of the page's kind.
    if (ctx.headless) setenv("SDL_AUDIODRIVER", kHasThreads ? "dummy" : "emscripten", 0);
    if (ctx.headless)
        AudioMixer::Get().Open(AudioMixer::kContentRate, AudioMixer::kContentChannels);
    else
        AudioMixer::Get().Open();
}

}  // namespace bb
