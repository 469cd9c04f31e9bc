#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>

// The decoder itself is in the stb library; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Wav.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/runtime/Log.h"

namespace bb {

namespace {
std::string Resolve(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return ContentRoot() + "/" + path;
}
}  // namespace

AudioClip::~AudioClip() {
    // The device stays open for the life of the process, so the chunk can go back to it.
    if (chunk_ && AudioMixer::Get().IsOpen()) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::vector<uint8_t> wavBytes) {
    WavData data;
    std::string error;
    if (!ParseWav(wavBytes, data, error)) {
        EngineLog().Error("audio: " + name + ": " + error);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->path_ = clip->name_;
    clip->length_ = data.Seconds();
    clip->wav_ = std::move(wavBytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string name, std::vector<uint8_t> oggBytes) {
    if (oggBytes.size() > size_t(INT_MAX)) {
        EngineLog().Error("audio: " + name + ": too large for a sound file");
        return nullptr;
    }
    // Only the header is read now: the length, and whether it is Vorbis at all.
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(oggBytes.data(), int(oggBytes.size()), &err, nullptr);
    if (!v) {
        EngineLog().Error("audio: " + name + ": not an Ogg Vorbis file (error " + std::to_string(err) + ")");
        return nullptr;
    }
    const float seconds = stb_vorbis_stream_length_in_seconds(v);
    stb_vorbis_close(v);
    if (!(seconds > 0.0f)) {
        EngineLog().Error("audio: " + name + ": an Ogg Vorbis file without sound");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->path_ = clip->name_;
    clip->length_ = seconds;
    clip->wav_ = std::move(oggBytes);
    clip->ogg_ = true;
    return clip;
}

bool AudioClip::DecodeOgg(const std::vector<uint8_t>& oggBytes, std::vector<int16_t>& samples, int& rate, int& channels,
                          std::string& error) {
    if (oggBytes.size() > size_t(INT_MAX)) {
        error = "too large for a sound file";
        return false;
    }
    short* out = nullptr;
    const int frames = stb_vorbis_decode_memory(oggBytes.data(), int(oggBytes.size()), &channels, &rate, &out);
    if (frames <= 0 || !out || channels <= 0) {
        std::free(out);
        error = "the Vorbis stream cannot be decoded";
        return false;
    }
    samples.assign(out, out + size_t(frames) * size_t(channels));
    std::free(out);
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    // Clips are program-wide assets: one copy per path, kept while anyone holds it.
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    const std::string full = Resolve(path);
    if (auto hit = cache[full].lock()) return hit;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        EngineLog().Error("audio: cannot read sound file " + full);
        return nullptr;
    }
    // Read in blocks: byte by byte, the first frames of a level spent a tenth of a millisecond here.
    std::vector<uint8_t> bytes;
    char block[16384];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(block),
                     reinterpret_cast<const uint8_t*>(block) + in.gcount());
    const bool ogg = full.size() > 4 && full.compare(full.size() - 4, 4, ".ogg") == 0;
    auto clip = ogg ? FromOgg(full, std::move(bytes)) : FromWav(full, std::move(bytes));
    if (clip) {
        clip->path_ = path;
        cache[full] = clip;
    }
    return clip;
}

Mix_Chunk* AudioClip::Chunk() {
    if (chunk_ || chunkTried_ || !AudioMixer::Get().IsOpen()) return chunk_;
    chunkTried_ = true;
    if (ogg_) {
        // Decoded once, into the WAV form the mixer converts to the device's format.
        std::vector<int16_t> samples;
        int rate = 0, channels = 0;
        std::string error;
        if (!DecodeOgg(wav_, samples, rate, channels, error)) {
            EngineLog().Error("audio: " + name_ + ": " + error);
            return nullptr;
        }
        wav_ = EncodeWav16(samples, rate, channels);
        ogg_ = false;
    }
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav_.data(), int(wav_.size())), 1);
    if (!chunk_) EngineLog().Error("audio: " + name_ + ": the mixer cannot use it (" + Mix_GetError() + ")");
    return chunk_;
}

}  // namespace bb
