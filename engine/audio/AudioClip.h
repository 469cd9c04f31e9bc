#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace bb {

// A sound to play: a PCM WAV file or an Ogg Vorbis file, loaded once per path
// and shared by every source that plays it. Clips are immutable once loaded.
// A Vorbis file stays compressed until the mixer first asks for its sound.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Loads a WAV or, by its ".ogg" ending, an Ogg Vorbis file; a relative
    // path is read under the content root ("audio/coin.ogg"). A missing or
    // malformed file logs an error naming the file and what is wrong, and gives null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip made in code from the bytes of a WAV file; null (with an error) when malformed.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::vector<uint8_t> wavBytes);
    // A clip made from the bytes of an Ogg Vorbis file; null (with an error) when malformed.
    static std::shared_ptr<AudioClip> FromOgg(std::string name, std::vector<uint8_t> oggBytes);
    // The 16-bit samples of an Ogg Vorbis file, interleaved; false (with error) when it is not one.
    static bool DecodeOgg(const std::vector<uint8_t>& oggBytes, std::vector<int16_t>& samples, int& rate, int& channels,
                          std::string& error);

    const std::string& Name() const { return name_; }
    // The path the clip was loaded by, as given ("audio/coin.ogg"); the name for a clip made in code.
    const std::string& Path() const { return path_; }
    // Length in seconds.
    double Length() const { return length_; }

    // The mixer's copy, made when first asked for while the device is open (null when silent).
    Mix_Chunk* Chunk();

private:
    AudioClip() = default;
    std::string name_;
    std::string path_;
    double length_ = 0.0;
    std::vector<uint8_t> wav_;  // a WAV file, or an Ogg file when ogg_
    bool ogg_ = false;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkTried_ = false;
};

}  // namespace bb
