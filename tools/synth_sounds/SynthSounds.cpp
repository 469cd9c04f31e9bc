// Writes the game's sound effects into WAV files, synthesised from
// oscillators, filtered noise and envelopes. The output is the same on every
// run and every machine (fixed seeds, no clock), so the files can be
// regenerated and compared byte for byte. scripts/make_sounds.sh turns them
// into the Ogg files the game ships.
//
//   synth_sounds OUT_DIR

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
constexpr double kDt = 1.0 / kRate;

// A small deterministic noise source (xorshift), independent of the standard library's engines.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 2147483648.0 - 1.0;
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (0.5 * (Next() + 1.0)); }

private:
    uint32_t state_;
};

// A state-variable filter (Chamberlin): low, band and high pass of one input.
struct Svf {
    double low = 0, band = 0;
    // cutoff in Hz, q >= 0.5 (higher rings more); returns the band pass.
    double Step(double in, double cutoff, double q, double* lowOut = nullptr, double* highOut = nullptr) {
        const double damp = 1.0 / q;
        // Above this the filter's loop gain passes 1 and it blows up.
        const double f = std::min(2.0 * std::sin(kPi * std::min(cutoff, kRate * 0.22) / kRate), 0.9 * (2.0 - damp));
        low += f * band;
        const double high = in - low - damp * band;
        band += f * high;
        if (lowOut) *lowOut = low;
        if (highOut) *highOut = high;
        return band;
    }
};

// A buffer of mono samples being built, in -1..1.
class Track {
public:
    explicit Track(double seconds) : s_(size_t(seconds * kRate), 0.0) {}
    size_t Size() const { return s_.size(); }
    double& operator[](size_t i) { return s_[i]; }
    // Adds fn(t) for t from start for length seconds.
    void Add(double start, double length, const std::function<double(double)>& fn) {
        const size_t from = size_t(start * kRate);
        const size_t n = size_t(length * kRate);
        for (size_t k = 0; k < n && from + k < s_.size(); ++k) s_[from + k] += fn(double(k) * kDt);
    }
    // Drives the whole track through a soft clipper: more drive, more weight.
    void Saturate(double drive) {
        for (double& v : s_) v = std::tanh(v * drive) / std::tanh(drive);
    }
    // Takes out any offset, scales to a peak level (1 = full scale; the
    // encoder's ripple adds up to a decibel, so the game's sounds stay under
    // 0.8) and fades the first and last few milliseconds.
    std::vector<int16_t> Finish(double peak = 0.8) {
        double mean = 0;
        for (double v : s_) mean += v;
        mean /= double(std::max<size_t>(s_.size(), 1));
        for (double& v : s_) v -= mean;
        double top = 1e-9;
        for (double v : s_) top = std::max(top, std::abs(v));
        std::vector<int16_t> out(s_.size());
        const size_t fade = std::min(s_.size(), size_t(0.006 * kRate));
        const size_t in = std::min(s_.size(), size_t(0.003 * kRate));
        for (size_t i = 0; i < s_.size(); ++i) {
            double v = s_[i] * peak / top;
            if (i < in) v *= double(i) / double(in);  // no click at the start
            if (i + fade >= s_.size()) v *= double(s_.size() - i) / double(fade);
            out[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        }
        return out;
    }

private:
    std::vector<double> s_;
};

// attack seconds to full level, then an exponential fall of `decay` per second.
double Env(double t, double attack, double decay) { return (t < attack ? t / attack : 1.0) * std::exp(-decay * t); }

// A sine whose frequency follows f(t); keeps its own phase.
std::function<double(double)> Tone(std::function<double(double)> f, double harmonic2 = 0.0, double harmonic3 = 0.0) {
    return [f = std::move(f), harmonic2, harmonic3, ph = 0.0](double t) mutable {
        ph += 2.0 * kPi * f(t) * kDt;
        return std::sin(ph) + harmonic2 * std::sin(2 * ph) + harmonic3 * std::sin(3 * ph);
    };
}

// A band of noise around a moving centre.
std::function<double(double)> NoiseBand(uint32_t seed, std::function<double(double)> centre, double q) {
    return [noise = Noise(seed), svf = Svf(), centre = std::move(centre), q](double t) mutable {
        return svf.Step(noise.Next(), centre(t), q);
    };
}

// Noise through a low pass whose cutoff follows cutoff(t).
std::function<double(double)> NoiseLow(uint32_t seed, std::function<double(double)> cutoff) {
    return [noise = Noise(seed), svf = Svf(), cutoff = std::move(cutoff)](double t) mutable {
        double low = 0;
        svf.Step(noise.Next(), cutoff(t), 0.7, &low);
        return low;
    };
}

// The notes of the knock streak: a major pentatonic from C5 up.
const double kPopNotes[] = {523.25, 587.33, 659.25, 783.99, 880.00, 1046.50, 1174.66, 1318.51};

// A knock: a round "bloop" that drops onto its note, with a click on top.
std::vector<int16_t> Pop(int step) {
    const double f = kPopNotes[step];
    Track tr(0.24);
    tr.Add(0, 0.24,
           [tone = Tone([f](double t) { return f * (1.0 + 0.6 * std::exp(-t * 90.0)); }, 0.25, 0.08)](
               double t) mutable { return 0.8 * Env(t, 0.002, 13.0) * tone(t); });
    tr.Add(0, 0.01,
           [hiss = NoiseBand(
                11 + uint32_t(step), [](double) { return 4000.0; }, 1.2)](double t) mutable {
               return 0.6 * Env(t, 0.0005, 400.0) * hiss(t);
           });
    return tr.Finish(0.8);
}

// A body knocked over: a low thud, lower, longer and rounder for a bigger body (size step 0..5).
std::vector<int16_t> Thump(int step) {
    const double big = 1.0 + 0.32 * step;
    const double len = 0.18 + 0.05 * step;
    const double f0 = 170.0 / big;
    Track tr(len);
    tr.Add(0, len,
           [tone = Tone([f0](double t) { return f0 * (0.55 + 0.45 * std::exp(-t * 22.0)); }, 0.3),
            big](double t) mutable { return Env(t, 0.002, 16.0 / big) * tone(t); });
    tr.Add(0, len,
           [dust = NoiseLow(21 + uint32_t(step), [big](double t) { return 1600.0 / big * std::exp(-t * 10.0) + 150; }),
            big](double t) mutable { return 1.4 * Env(t, 0.001, 30.0 / big) * dust(t); });
    tr.Saturate(1.2 + 0.35 * step);
    return tr.Finish(0.78);
}

std::vector<int16_t> Hit() {
    // An obstacle: a metal clank (inharmonic partials), a crack and a low knock.
    Track tr(0.42);
    const double partials[] = {410, 1067, 1783, 2690};
    for (int i = 0; i < 4; ++i)
        tr.Add(0, 0.42, [tone = Tone([f = partials[i]](double) { return f; }), i](double t) mutable {
            return (0.45 - 0.08 * i) * Env(t, 0.001, 9.0 + 6.0 * i) * tone(t);
        });
    tr.Add(0, 0.06,
           [crack = NoiseBand(
                31, [](double) { return 2600.0; }, 2.0)](double t) mutable {
               return 2.2 * Env(t, 0.0005, 60.0) * crack(t);
           });
    tr.Add(0, 0.2, [tone = Tone([](double t) { return 95.0 - 40.0 * t; })](double t) mutable {
        return 0.9 * Env(t, 0.002, 20.0) * tone(t);
    });
    tr.Saturate(1.6);
    return tr.Finish(0.75);
}

std::vector<int16_t> Death() {
    // Knocked out: a heavy thud and a falling, wobbling "wah".
    Track tr(0.85);
    tr.Add(0, 0.3, [tone = Tone([](double t) { return 80.0 - 60.0 * t; }, 0.4)](double t) mutable {
        return Env(t, 0.002, 10.0) * tone(t);
    });
    tr.Add(0.05, 0.8, [svf = Svf(), ph = 0.0](double t) mutable {
        const double f = 330.0 * std::pow(0.42, t / 0.8) * (1.0 + 0.03 * std::sin(2 * kPi * 7 * t));
        ph += f * kDt;
        const double saw = 2.0 * (ph - std::floor(ph)) - 1.0;
        double low = 0;
        svf.Step(saw, 1400.0 * std::exp(-t * 2.2) + 200.0, 2.5, &low);
        return 0.7 * Env(t, 0.02, 2.2) * low;
    });
    tr.Saturate(1.3);
    return tr.Finish(0.78);
}

std::vector<int16_t> Punch() {
    // The big punch: a short whoosh into a deep impact with a crack.
    Track tr(0.6);
    tr.Add(0, 0.13,
           [air = NoiseBand(
                41, [](double t) { return 500.0 + 2600.0 * t / 0.13; }, 1.5)](double t) mutable {
               return 1.2 * (t / 0.13) * air(t);
           });
    tr.Add(0.12, 0.48,
           [tone = Tone([](double t) { return 62.0 * (0.6 + 0.4 * std::exp(-t * 14.0)); }, 0.5)](double t) mutable {
               return 1.3 * Env(t, 0.001, 7.0) * tone(t);
           });
    tr.Add(0.12, 0.08, [crack = NoiseLow(42, [](double) { return 5000.0; })](double t) mutable {
        return 2.0 * Env(t, 0.0003, 45.0) * crack(t);
    });
    tr.Saturate(2.2);
    return tr.Finish(0.6);  // its crack rings over the peak once encoded
}

std::vector<int16_t> Flight() {
    // The final character flying: air rushing past, swelling and passing, with a thin whistle.
    const double len = 1.8;
    Track tr(len);
    tr.Add(0, len,
           [air = NoiseBand(
                51, [](double t) { return 350.0 + 1500.0 * std::sin(kPi * t / 1.8); }, 2.2)](double t) mutable {
               return 1.6 * std::pow(std::sin(kPi * t / 1.8), 1.5) * air(t);
           });
    tr.Add(0.2, 1.4, [tone = Tone([](double t) { return 880.0 + 500.0 * std::sin(kPi * t / 1.4); })](double t) mutable {
        return 0.05 * std::sin(kPi * t / 1.4) * tone(t);
    });
    return tr.Finish(0.7);
}

std::vector<int16_t> Land() {
    // The final character landing on a block: a heavy thud with a wooden knock.
    Track tr(0.5);
    tr.Add(0, 0.45,
           [tone = Tone([](double t) { return 72.0 * (0.55 + 0.45 * std::exp(-t * 12.0)); }, 0.35)](double t) mutable {
               return Env(t, 0.002, 7.0) * tone(t);
           });
    tr.Add(0, 0.12, [tone = Tone([](double t) { return 330.0 - 80.0 * t; }, 0.2)](double t) mutable {
        return 0.4 * Env(t, 0.001, 35.0) * tone(t);
    });
    tr.Add(0, 0.3, [dust = NoiseLow(61, [](double t) {
                        return 2000.0 * std::exp(-t * 9.0) + 120.0;
                    })](double t) mutable { return 1.4 * Env(t, 0.001, 14.0) * dust(t); });
    tr.Saturate(1.8);
    return tr.Finish(0.75);
}

std::vector<int16_t> Splash() {
    // Something heavy falling into water: a wash of noise closing down, and bubbles.
    Track tr(1.1);
    tr.Add(0, 1.1, [water = NoiseLow(71, [](double t) {
                        return 5000.0 * std::exp(-t * 3.5) + 250.0;
                    })](double t) mutable { return 1.6 * Env(t, 0.004, 3.2) * water(t); });
    Noise pick(72);
    for (int i = 0; i < 14; ++i) {
        const double at = pick.Uniform(0.08, 0.8);
        const double f = pick.Uniform(450, 1300);
        tr.Add(at, 0.07, [tone = Tone([f](double t) { return f * (1.0 + 6.0 * t); })](double t) mutable {
            return 0.16 * Env(t, 0.003, 45.0) * tone(t);
        });
    }
    tr.Add(0, 0.25, [tone = Tone([](double t) { return 90.0 - 50.0 * t; })](double t) mutable {
        return 0.8 * Env(t, 0.003, 12.0) * tone(t);
    });
    return tr.Finish(0.78);
}

std::vector<int16_t> Coin() {
    // A bell-like two-note "ding-ding".
    Track tr(0.45);
    const auto bell = [](double f, double decay) {
        return [f, decay, a = Tone([f](double) { return f; }), b = Tone([f](double) { return f * 2.76; }),
                c = Tone([f](double) { return f * 5.4; })](double t) mutable {
            return Env(t, 0.001, decay) * (a(t) + 0.35 * b(t) + 0.12 * c(t));
        };
    };
    tr.Add(0, 0.09, bell(987.77, 18.0));
    tr.Add(0.075, 0.375, bell(1318.51, 8.0));
    return tr.Finish(0.7);
}

std::vector<int16_t> Tick() {
    // A count-up tick: a tiny bright blip.
    Track tr(0.05);
    tr.Add(0, 0.05, [tone = Tone([](double) { return 1760.0; }, 0.3)](double t) mutable {
        return Env(t, 0.001, 70.0) * tone(t);
    });
    return tr.Finish(0.6);
}

std::vector<int16_t> Click() {
    // A button: a soft wooden "tok".
    Track tr(0.08);
    tr.Add(0, 0.08,
           [tone = Tone([](double t) { return 620.0 * (0.7 + 0.3 * std::exp(-t * 80.0)); }, 0.15)](double t) mutable {
               return Env(t, 0.0008, 55.0) * tone(t);
           });
    tr.Add(0, 0.006,
           [hiss = NoiseBand(
                81, [](double) { return 3500.0; }, 1.0)](double t) mutable { return 0.5 * hiss(t); });
    return tr.Finish(0.6);
}

std::vector<int16_t> Swish() {
    // A screen coming in: a soft airy sweep.
    Track tr(0.3);
    tr.Add(0, 0.3,
           [air = NoiseBand(
                91, [](double t) { return 900.0 + 4500.0 * t / 0.3; }, 1.8)](double t) mutable {
               return std::sin(kPi * t / 0.3) * air(t);
           });
    return tr.Finish(0.6);
}

std::vector<int16_t> Roar() {
    // A giant that caught the player: a low, growling shout.
    Track tr(0.95);
    tr.Add(0, 0.95, [svf = Svf(), ph = 0.0, grit = Noise(101)](double t) mutable {
        const double f = (95.0 + 25.0 * std::sin(kPi * t / 0.95)) * (1.0 + 0.04 * std::sin(2 * kPi * 6.5 * t));
        ph += f * kDt;
        const double saw = 2.0 * (ph - std::floor(ph)) - 1.0;
        const double rough = saw * (0.8 + 0.2 * std::sin(2 * kPi * 31 * t)) + 0.25 * grit.Next();
        double low = 0;
        svf.Step(rough, 700.0 + 500.0 * std::sin(kPi * t / 0.95), 3.0, &low);
        const double shape = std::min(1.0, t / 0.08) * std::min(1.0, (0.95 - t) / 0.3);
        return shape * low;
    });
    tr.Saturate(2.0);
    return tr.Finish(0.78);
}

std::vector<int16_t> Miss() {
    // The punch fell short: two falling, wobbling notes ("wah-wah").
    Track tr(0.95);
    const auto wah = [](double f0, double len) {
        return [f0, len, svf = Svf(), ph = 0.0](double t) mutable {
            const double f = f0 * (1.0 - 0.06 * t / len) * (1.0 + 0.02 * std::sin(2 * kPi * 6 * t));
            ph += f * kDt;
            const double sq = (ph - std::floor(ph)) < 0.5 ? 1.0 : -1.0;
            double low = 0;
            svf.Step(sq, 400.0 + 1400.0 * std::sin(kPi * std::min(t / len, 1.0)), 2.0, &low);
            return 0.6 * std::min(1.0, t / 0.02) * std::min(1.0, (len - t) / 0.05) * low;
        };
    };
    tr.Add(0, 0.35, wah(311.13, 0.35));
    tr.Add(0.38, 0.57, wah(233.08, 0.57));
    return tr.Finish(0.75);
}

struct Sound {
    std::string name;
    std::function<std::vector<int16_t>()> make;
};

std::vector<Sound> Sounds() {
    std::vector<Sound> sounds;
    for (int i = 0; i < 8; ++i) sounds.push_back({"pop" + std::to_string(i + 1), [i] { return Pop(i); }});
    for (int i = 0; i < 6; ++i) sounds.push_back({"bump" + std::to_string(i + 1), [i] { return Thump(i); }});
    sounds.push_back({"hit", Hit});
    sounds.push_back({"death", Death});
    sounds.push_back({"punch", Punch});
    sounds.push_back({"flight", Flight});
    sounds.push_back({"land", Land});
    sounds.push_back({"splash", Splash});
    sounds.push_back({"coin", Coin});
    sounds.push_back({"tick", Tick});
    sounds.push_back({"click", Click});
    sounds.push_back({"swish", Swish});
    sounds.push_back({"roar", Roar});
    sounds.push_back({"miss", Miss});
    return sounds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: synth_sounds OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Sound& s : Sounds()) {
        const std::vector<uint8_t> wav = bb::EncodeWav16(s.make(), kRate);
        const std::filesystem::path file = dir / (s.name + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "synth_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", file.c_str(), wav.size());
    }
    return 0;
}
