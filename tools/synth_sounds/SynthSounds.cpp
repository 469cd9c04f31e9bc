// Writes the game's sound effects into WAV files, synthesised from a few
// oscillators, noise and envelopes. The output is the same on every run and
// every machine (fixed seed, no clock), so the committed files can be
// regenerated and compared byte for byte.
//
//   synth_sounds [OUT_DIR]     (default: the source tree's content/audio)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A small deterministic noise source (xorshift), independent of the standard library's engines.
class Noise {
public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_ = 0x9E3779B9u;
};

// One mono voice: a signal of time, summed into a buffer with an envelope.
struct Voice {
    double start = 0.0, length = 0.1;
    double attack = 0.005, decay = 8.0;  // seconds to full level; exponential fall per second
    double gain = 0.5;
    std::function<double(double t, double& phase)> wave;
};

double Sine(double& phase, double freq) {
    phase += 2.0 * kPi * freq / kRate;
    return std::sin(phase);
}

double Square(double& phase, double freq) { return Sine(phase, freq) >= 0 ? 0.6 : -0.6; }

std::vector<int16_t> Render(double seconds, const std::vector<Voice>& voices) {
    std::vector<double> mix(size_t(seconds * kRate), 0.0);
    for (const Voice& v : voices) {
        double phase = 0.0;
        const size_t from = size_t(v.start * kRate);
        for (size_t i = from; i < mix.size() && double(i - from) / kRate < v.length; ++i) {
            const double t = double(i - from) / kRate;
            const double env = (t < v.attack ? t / v.attack : 1.0) * std::exp(-v.decay * t);
            // A short fade at the end keeps the cut from clicking.
            const double tail = std::min(1.0, (v.length - t) / 0.005);
            mix[i] += v.gain * env * tail * v.wave(t, phase);
        }
    }
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = int16_t(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000.0));
    return out;
}

// A tone whose frequency glides from f0 to f1 over the voice's length.
Voice Glide(double start, double length, double f0, double f1, double gain, double decay, bool square = false) {
    Voice v;
    v.start = start;
    v.length = length;
    v.gain = gain;
    v.decay = decay;
    v.wave = [=](double t, double& ph) {
        const double f = f0 + (f1 - f0) * (t / length);
        return square ? Square(ph, f) : Sine(ph, f);
    };
    return v;
}

Voice Burst(double start, double length, double gain, double decay, Noise& noise, double smooth) {
    Voice v;
    v.start = start;
    v.length = length;
    v.gain = gain;
    v.decay = decay;
    v.attack = 0.001;
    // A one-pole low-pass: smooth near 1 gives a dull thud, near 0 a hiss.
    v.wave = [&noise, smooth, last = 0.0](double, double&) mutable {
        last = last * smooth + noise.Next() * (1.0 - smooth);
        return last * 3.0;
    };
    return v;
}

struct Sound {
    const char* name;
    std::function<std::vector<int16_t>(Noise&)> make;
};

const std::vector<Sound>& Sounds() {
    static const std::vector<Sound> sounds = {
        {"bump",
         [](Noise& n) {
             return Render(0.18, {Glide(0, 0.18, 140, 60, 0.8, 14), Burst(0, 0.05, 0.3, 40, n, 0.8)});
         }},
        {"grow", [](Noise&) { return Render(0.28, {Glide(0, 0.28, 330, 880, 0.7, 4, true)}); }},
        {"hit",
         [](Noise& n) {
             return Render(0.22, {Burst(0, 0.22, 0.3, 14, n, 0.6), Glide(0, 0.15, 110, 70, 0.5, 18)});
         }},
        {"death",
         [](Noise&) {
             Voice v = Glide(0, 0.65, 420, 70, 0.9, 2.5, true);
             auto base = v.wave;
             v.wave = [base](double t, double& ph) { return base(t, ph) * (0.75 + 0.25 * std::sin(2 * kPi * 9 * t)); };
             return Render(0.65, {v});
         }},
        {"coin",
         [](Noise&) {
             return Render(0.35, {Glide(0, 0.08, 988, 988, 0.45, 6), Glide(0.07, 0.28, 1319, 1319, 0.45, 9)});
         }},
        {"punch",
         [](Noise& n) {
             return Render(0.3, {Burst(0, 0.12, 0.45, 25, n, 0.5), Glide(0, 0.3, 90, 45, 0.45, 10)});
         }},
        // The final character landing on a block: a heavy, dull thud with a
        // wooden knock on top, so the win stinger after it stays the one fanfare.
        {"land",
         [](Noise& n) {
             return Render(0.35, {Burst(0, 0.2, 0.55, 16, n, 0.88), Glide(0, 0.35, 85, 38, 0.7, 8),
                                  Glide(0, 0.1, 320, 240, 0.25, 30)});
         }},
        {"win",
         [](Noise&) {
             return Render(0.9, {Glide(0.0, 0.2, 523.25, 523.25, 0.35, 5), Glide(0.15, 0.2, 659.25, 659.25, 0.35, 5),
                                 Glide(0.3, 0.2, 783.99, 783.99, 0.35, 5), Glide(0.45, 0.45, 1046.5, 1046.5, 0.4, 3)});
         }},
        {"lose",
         [](Noise&) {
             return Render(
                 1.0, {Glide(0.0, 0.25, 392.0, 392.0, 0.6, 4, true), Glide(0.25, 0.25, 329.63, 329.63, 0.6, 4, true),
                       Glide(0.5, 0.5, 261.63, 220.0, 0.6, 3, true)});
         }},
        {"click", [](Noise&) { return Render(0.04, {Glide(0, 0.04, 2000, 1500, 0.4, 60)}); }},
    };
    return sounds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: synth_sounds [OUT_DIR]\n");
        return 2;
    }
    const std::filesystem::path dir = argc == 2 ? argv[1] : BIGBUMP_SOURCE_DIR "/content/audio";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Sound& s : Sounds()) {
        Noise noise;  // every sound starts from the same seed, so each file stands alone
        const std::vector<uint8_t> wav = bb::EncodeWav16(s.make(noise), kRate);
        const std::filesystem::path file = dir / (std::string(s.name) + ".wav");
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        if (!out) {
            std::fprintf(stderr, "synth_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", file.c_str(), wav.size());
    }
    return 0;
}
