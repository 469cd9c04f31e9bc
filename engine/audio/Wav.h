#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bb {

// The sound of a PCM WAV file.
struct WavData {
    int rate = 0;              // samples per second
    int channels = 0;          // 1 mono, 2 stereo
    int bitsPerSample = 0;     // 8 or 16
    std::vector<uint8_t> pcm;  // the sample frames as stored

    // Length in seconds.
    double Seconds() const;
};

// Reads a PCM WAV file's bytes. On failure returns false and says what is
// wrong in error (without the file's name, which the caller knows).
bool ParseWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);

// A 16-bit PCM WAV file of the given interleaved samples.
std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, int rate, int channels = 1);

}  // namespace bb
