/*
 * Converts between WAV bytes and PCM samples. ParseWav checks the RIFF header, then steps from
 * chunk to chunk until it has a format chunk and a data chunk after it, and copies those samples
 * into WavData, from which Seconds gets the length. EncodeWav16 goes the other way, appending a
 * 44-byte header and then the samples. Both handle numbers byte by byte, low byte first, so the
 * host's byte order doesn't matter.
 */
#include "engine/audio/Wav.h"

#include <cstring>

namespace bb {

namespace {
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(tag[i]));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
}  // namespace

double WavData::Seconds() const {
    const int frameBytes = channels * bitsPerSample / 8;
    if (rate <= 0 || frameBytes <= 0) return 0.0;
    // Counts whole frames only: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, and the 2 bytes
    // left over add nothing.
    return double(pcm.size() / size_t(frameBytes)) / double(rate);
}

bool ParseWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error) {
    const uint8_t* d = bytes.data();
    if (bytes.size() < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Read32(d + at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction can't wrap; body +
        // size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            error = "chunk at byte " + std::to_string(at) + " runs past the end of the file";
            return false;
        }
        if (std::memcmp(d + at, "fmt ", 4) == 0) {
            // The reads below reach up to body + 15.
            if (size < 16) {
                error = "format chunk too short";
                return false;
            }
            const uint16_t format = Read16(d + body);
            // These are stored before they are checked, so out may be changed even when parsing
            // fails.
            out.channels = Read16(d + body + 2);
            out.rate = int(Read32(d + body + 4));
            out.bitsPerSample = Read16(d + body + 14);
            if (format != 1 || (out.bitsPerSample != 8 && out.bitsPerSample != 16) || out.channels < 1 ||
                out.channels > 2 || out.rate <= 0) {
                error = "unsupported format (PCM, 8 or 16 bits, mono or stereo only)";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(d + at, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            out.pcm.assign(d + body, d + body + size);
            return true;
        }
        // A 5-byte chunk whose body is at 20 puts the next header at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, int rate, int channels) {
    std::vector<uint8_t> v;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    v.reserve(44 + dataBytes);
    PutTag(v, "RIFF");
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    Put32(v, 36 + dataBytes);
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, 16);
    Put16(v, 1);
    Put16(v, uint16_t(channels));
    Put32(v, uint32_t(rate));
    Put32(v, uint32_t(rate * channels * 2));
    Put16(v, uint16_t(channels * 2));
    Put16(v, 16);
    PutTag(v, "data");
    Put32(v, dataBytes);
    for (int16_t s : samples) Put16(v, uint16_t(s));
    return v;
}

}  // namespace bb
