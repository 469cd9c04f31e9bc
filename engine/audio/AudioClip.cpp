#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <map>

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
    clip->length_ = data.Seconds();
    clip->wav_ = std::move(wavBytes);
    return clip;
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
    auto clip = FromWav(full, std::move(bytes));
    if (clip) cache[full] = clip;
    return clip;
}

Mix_Chunk* AudioClip::Chunk() {
    if (chunk_ || chunkTried_ || !AudioMixer::Get().IsOpen()) return chunk_;
    chunkTried_ = true;
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav_.data(), int(wav_.size())), 1);
    if (!chunk_) EngineLog().Error("audio: " + name_ + ": the mixer cannot use it (" + Mix_GetError() + ")");
    return chunk_;
}

}  // namespace bb
