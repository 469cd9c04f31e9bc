#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace bb {

// A sound to play: a PCM WAV file, loaded once per path and shared by every
// source that plays it. Clips are immutable once loaded.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Loads a WAV file; a relative path is read under the content root
    // ("audio/bump.wav"). A missing or malformed file logs an error naming
    // the file and what is wrong, and gives null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip made in code from the bytes of a WAV file; null (with an error) when malformed.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::vector<uint8_t> wavBytes);

    const std::string& Name() const { return name_; }
    // Length in seconds.
    double Length() const { return length_; }

    // The mixer's copy, made when first asked for while the device is open (null when silent).
    Mix_Chunk* Chunk();

private:
    AudioClip() = default;
    std::string name_;
    double length_ = 0.0;
    std::vector<uint8_t> wav_;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkTried_ = false;
};

}  // namespace bb
