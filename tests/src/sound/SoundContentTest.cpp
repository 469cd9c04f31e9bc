// The shipped sounds and music, checked by what can be measured of them: each
// decodes, has a sane length and level, the loops go round without a seam and
// match their tempo, the knock streak climbs in pitch and the thumps get
// heavier with the body's size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentRoot.h"

namespace bb {
namespace {

struct Decoded {
    std::vector<double> s;  // mono, -1..1
    int rate = 0;
    double Seconds() const { return double(s.size()) / rate; }
};

Decoded Load(const std::string& name) {
    const std::string path = ContentRoot() + "/audio/" + name + ".ogg";
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm;
    int rate = 0, channels = 0;
    std::string error;
    Decoded d;
    if (!AudioClip::DecodeOgg(bytes, pcm, rate, channels, error)) {
        ADD_FAILURE() << path << ": " << error;
        return d;
    }
    EXPECT_EQ(channels, 1) << name;
    d.rate = rate;
    for (int16_t v : pcm) d.s.push_back(v / 32768.0);
    return d;
}

double Peak(const std::vector<double>& s) {
    double p = 0;
    for (double v : s) p = std::max(p, std::abs(v));
    return p;
}
double Rms(const std::vector<double>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}
double Db(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

// The strongest period between 1/hi and 1/lo seconds, by autocorrelation of a stretch.
double Pitch(const Decoded& d, double from, double to, double lo, double hi) {
    const size_t a = size_t(from * d.rate), b = std::min(d.s.size(), size_t(to * d.rate));
    double best = -1e9;
    int bestLag = 1;
    for (int lag = int(d.rate / hi); lag <= int(d.rate / lo); ++lag) {
        double c = 0, norm = 1e-12;
        for (size_t i = a; i + size_t(lag) < b; ++i) {
            c += d.s[i] * d.s[i + size_t(lag)];
            norm += d.s[i] * d.s[i];
        }
        if (c / norm > best) best = c / norm, bestLag = lag;
    }
    return double(d.rate) / bestLag;
}

// Where the sound's energy lies: the mean rate of sign changes, in crossings a second.
double Brightness(const Decoded& d) {
    int crossings = 0;
    for (size_t i = 1; i < d.s.size(); ++i) crossings += (d.s[i - 1] < 0) != (d.s[i] < 0);
    return crossings / d.Seconds();
}

struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
};

TEST(SoundContent, EveryClipDecodesWithASaneLengthAndLevel) {
    const Expect all[] = {
        {"pop1", 0.1, 0.4},  {"pop8", 0.1, 0.4},   {"bump1", 0.1, 0.5},   {"bump6", 0.3, 0.6},  {"hit", 0.2, 0.6},
        {"death", 0.4, 1.2}, {"punch", 0.3, 0.8},  {"flight", 1.2, 2.5},  {"land", 0.3, 0.8},   {"splash", 0.6, 1.5},
        {"coin", 0.2, 0.6},  {"tick", 0.02, 0.1},  {"click", 0.04, 0.15}, {"swish", 0.15, 0.5}, {"roar", 0.5, 1.5},
        {"miss", 0.6, 1.5},  {"finale", 2.0, 6.0}, {"win", 2.0, 6.0},     {"lose", 1.5, 5.0},   {"menu", 10, 30},
        {"run", 10, 30},
    };
    for (const Expect& e : all) {
        SCOPED_TRACE(e.name);
        const Decoded d = Load(e.name);
        ASSERT_EQ(d.rate, AudioMixer::kContentRate);
        EXPECT_GE(d.Seconds(), e.minSeconds);
        EXPECT_LE(d.Seconds(), e.maxSeconds);
        // Loud enough to hear over the music, never clipped, no offset that thumps when it starts.
        EXPECT_GT(Db(Peak(d.s)), -6.0);
        EXPECT_LT(Db(Peak(d.s)), 0.0);
        EXPECT_GT(Db(Rms(d.s)), -32.0);
        double mean = 0;
        for (double v : d.s) mean += v;
        EXPECT_LT(std::abs(mean / double(d.s.size())), 0.01);
        // No click at the start or the end of a one-shot (loops are checked for their seam below).
        if (std::string(e.name) != "menu" && std::string(e.name) != "run") {
            EXPECT_LT(std::abs(d.s.front()), 0.05);
            EXPECT_LT(std::abs(d.s.back()), 0.05);
        }
    }
}

TEST(SoundContent, MusicLoopsKeepTheirTempoAndGoRoundWithoutASeam) {
    struct Loop {
        const char* name;
        double beats, bpm;
    };
    for (const Loop& l : {Loop{"menu", 32, 104}, Loop{"run", 32, 132}}) {
        SCOPED_TRACE(l.name);
        const Decoded d = Load(l.name);
        // Vorbis pads the last packet by a few samples at most.
        EXPECT_NEAR(d.Seconds(), l.beats * 60.0 / l.bpm, 0.01);
        // The jump from the last sample to the first is no bigger than an ordinary step between samples.
        std::vector<double> steps;
        for (size_t i = 1; i < d.s.size(); ++i) steps.push_back(std::abs(d.s[i] - d.s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const double typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(d.s.front() - d.s.back()), typical);
        // The level holds across the turn: the last and the first half second are alike.
        const size_t half = size_t(d.rate / 2);
        const double end = Db(Rms(d.s, d.s.size() - half)), start = Db(Rms(d.s, 0, half));
        EXPECT_NEAR(end, start, 9.0);
    }
}

TEST(SoundContent, KnocksInARowClimbAPentatonicScale) {
    const double notes[] = {523.25, 587.33, 659.25, 783.99, 880.00, 1046.50, 1174.66, 1318.51};
    double last = 0;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        const double f = Pitch(Load("pop" + std::to_string(i + 1)), 0.04, 0.14, 400, 1500);
        EXPECT_NEAR(f, notes[i], notes[i] * 0.03);
        EXPECT_GT(f, last);
        last = f;
    }
}

TEST(SoundContent, BiggerBodiesThumpLowerAndLonger) {
    double lastBright = 1e9, lastLength = 0;
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const Decoded d = Load("bump" + std::to_string(i));
        EXPECT_LT(Brightness(d), lastBright);
        EXPECT_GT(d.Seconds(), lastLength);
        lastBright = Brightness(d);
        lastLength = d.Seconds();
    }
}

TEST(AudioClipOgg, ABrokenFileSaysSoAndGivesNoClip) {
    std::vector<uint8_t> junk(400, 0x4F);
    EXPECT_EQ(AudioClip::FromOgg("junk.ogg", junk), nullptr);
    std::vector<int16_t> pcm;
    int rate = 0, channels = 0;
    std::string error;
    EXPECT_FALSE(AudioClip::DecodeOgg(junk, pcm, rate, channels, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace bb
