// The game's music, written as note data and saved as standard MIDI files,
// and the finishing step for what a General MIDI synthesiser renders of them.
// scripts/make_sounds.sh runs both, with the synthesiser in between.
//
//   compose_music write OUT_DIR
//       writes menu.mid (a loop), run.mid (a loop), finale.mid, win.mid and
//       lose.mid (stings), and loops.txt: "NAME SECONDS" for each loop
//   compose_music finish IN.wav OUT.wav (--loop SECONDS | --sting)
//       mixes a rendering down to mono and scales it to a peak of -1.5 dBFS.
//       A loop is cut to its exact length with the ringing past its end laid
//       over its start, so it plays round without a seam; a sting loses its
//       silent tail and fades out.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"

namespace {

constexpr int kPpq = 480;  // ticks per beat

struct Note {
    double beat;    // start, in beats from the piece's start
    double length;  // in beats
    int pitch;      // MIDI note number
    int velocity;   // 1..127
};

struct Part {
    int channel;  // 0..15; 9 is the drum kit
    int program;  // General MIDI program, 0-based (ignored on the drums)
    int volume;   // channel volume 0..127
    std::vector<Note> notes;
};

struct Piece {
    std::string name;
    double bpm;
    double beats;  // the length: a loop's period, or where a sting's last note starts ringing
    bool loop;
    std::vector<Part> parts;
    double Seconds() const { return beats * 60.0 / bpm; }
};

// Note names: C4 is 60.
int N(const char* name) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int p = steps[name[0] - 'A'];
    int i = 1;
    if (name[i] == '#') p += 1, ++i;
    if (name[i] == 'b') p -= 1, ++i;
    return 12 * (std::atoi(name + i) + 1) + p;
}

// General MIDI drum keys.
enum Drum {
    kKick = 36,
    kSnare = 38,
    kClap = 39,
    kClosedHat = 42,
    kOpenHat = 46,
    kCrash = 49,
    kShaker = 82,
    kTomLow = 45,
    kTomHigh = 50,
    kRide = 51
};

void Add(Part& p, double beat, double len, int pitch, int vel) { p.notes.push_back({beat, len, pitch, vel}); }

// Chord tones, root first, of a triad on a root note.
std::vector<int> Triad(int root, bool minor) { return {root, root + (minor ? 3 : 4), root + 7}; }

Piece Menu() {
    // A light, bouncy home-screen loop: C - Am - F - G, twice, at 104 beats a minute.
    Piece pc{"menu", 104, 32, true, {}};
    Part marimba{0, 12, 100, {}}, bass{1, 33, 100, {}}, pad{2, 89, 60, {}}, drums{9, 0, 90, {}}, bells{3, 9, 70, {}};
    const int roots[] = {N("C3"), N("A2"), N("F2"), N("G2")};
    const bool minor[] = {false, true, false, false};
    // The tune, two bars a line: beats from the start of each half, pitch, length.
    struct T {
        double b;
        const char* n;
        double l;
    };
    const T tune[] = {{0, "E5", 0.5},   {0.5, "G5", 0.5},  {1, "C6", 1},     {2, "B5", 0.5},   {2.5, "A5", 0.5},
                      {3, "G5", 1},     {4, "A5", 0.5},    {4.5, "C6", 0.5}, {5, "E6", 1},     {6, "D6", 0.5},
                      {6.5, "C6", 0.5}, {7, "A5", 1},      {8, "F5", 0.5},   {8.5, "A5", 0.5}, {9, "C6", 1},
                      {10, "A5", 0.5},  {10.5, "F5", 0.5}, {11, "A5", 1},    {12, "G5", 0.5},  {12.5, "B5", 0.5},
                      {13, "D6", 1},    {14, "B5", 1},     {15, "G5", 1}};
    for (int half = 0; half < 2; ++half) {
        const double at = 16.0 * half;
        for (const T& t : tune) Add(marimba, at + t.b, t.l * 0.9, N(t.n) + (half == 1 && t.b >= 12 ? 0 : 0), 96);
        for (int bar = 0; bar < 4; ++bar) {
            const double b = at + 4.0 * bar;
            const int r = roots[bar];
            // Bass: root, fifth, octave, fifth in a skipping rhythm.
            Add(bass, b, 0.9, r, 100);
            Add(bass, b + 1.5, 0.4, r + 7, 80);
            Add(bass, b + 2, 0.9, r + 12, 90);
            Add(bass, b + 3.5, 0.4, r + 7, 80);
            for (int n : Triad(r + 12, minor[bar])) Add(pad, b, 3.9, n, 55);
            for (int beat = 0; beat < 4; ++beat) {
                Add(drums, b + beat, 0.1, beat % 2 == 0 ? kKick : kClap, beat % 2 == 0 ? 90 : 70);
                Add(drums, b + beat + 0.5, 0.1, kShaker, 55);
                Add(drums, b + beat, 0.1, kShaker, 40);
            }
        }
    }
    // A glint of bells on the turn back to the start.
    Add(bells, 30, 0.5, N("G6"), 60);
    Add(bells, 30.5, 0.5, N("B6"), 60);
    Add(bells, 31, 1, N("D7"), 60);
    pc.parts = {marimba, bass, pad, drums, bells};
    return pc;
}

Piece Run() {
    // The run: driving and bright, Am - F - C - G twice at 132 beats a minute.
    Piece pc{"run", 132, 32, true, {}};
    Part lead{0, 80, 78, {}}, bass{1, 38, 105, {}}, pluck{2, 25, 80, {}}, drums{9, 0, 100, {}}, brass{3, 61, 70, {}};
    const int roots[] = {N("A2"), N("F2"), N("C3"), N("G2")};
    const bool minor[] = {true, false, false, false};
    struct T {
        double b;
        const char* n;
        double l;
    };
    // A hook of two bars over the first two chords, answered over the next two.
    const T hook[] = {{0, "A4", 0.5},    {0.5, "C5", 0.5},  {1, "E5", 0.5},   {1.5, "A5", 1},    {2.5, "G5", 0.5},
                      {3, "E5", 1},      {4, "F5", 0.5},    {4.5, "A5", 0.5}, {5, "C6", 1},      {6, "A5", 0.5},
                      {6.5, "G5", 0.5},  {7, "F5", 1},      {8, "E5", 0.5},   {8.5, "G5", 0.5},  {9, "C6", 1.5},
                      {10.5, "B5", 0.5}, {11, "G5", 1},     {12, "D5", 0.5},  {12.5, "G5", 0.5}, {13, "B5", 1},
                      {14, "A5", 0.5},   {14.5, "B5", 0.5}, {15, "D6", 1}};
    for (int half = 0; half < 2; ++half) {
        const double at = 16.0 * half;
        for (const T& t : hook) Add(half == 0 ? lead : brass, at + t.b, t.l * 0.85, N(t.n), half == 0 ? 92 : 88);
        if (half == 1)
            for (const T& t : hook) Add(lead, at + t.b, t.l * 0.85, N(t.n) + 12, 60);
        for (int bar = 0; bar < 4; ++bar) {
            const double b = at + 4.0 * bar;
            const int r = roots[bar];
            const std::vector<int> chord = Triad(r + 24, minor[bar]);
            for (int e = 0; e < 8; ++e) {
                Add(bass, b + 0.5 * e, 0.4, e % 2 == 0 ? r : r + 12, e % 2 == 0 ? 110 : 85);
                Add(pluck, b + 0.5 * e, 0.4, chord[size_t(e % 3)] + (e >= 4 ? 12 : 0), 70);
            }
            for (int beat = 0; beat < 4; ++beat) {
                Add(drums, b + beat, 0.1, kKick, 105);
                if (beat % 2 == 1) Add(drums, b + beat, 0.1, kSnare, 95);
                Add(drums, b + beat + 0.5, 0.1, kOpenHat, 60);
                Add(drums, b + beat + 0.25, 0.1, kClosedHat, 40);
                Add(drums, b + beat + 0.75, 0.1, kClosedHat, 40);
            }
        }
        // A tom fill into each half's turn.
        Add(drums, at + 15, 0.1, kTomHigh, 90);
        Add(drums, at + 15.25, 0.1, kTomHigh, 80);
        Add(drums, at + 15.5, 0.1, kTomLow, 95);
        Add(drums, at + 15.75, 0.1, kTomLow, 85);
    }
    Add(drums, 0, 0.1, kCrash, 85);
    Add(drums, 16, 0.1, kCrash, 85);
    pc.parts = {lead, bass, pluck, drums, brass};
    return pc;
}

Piece Finale() {
    // The end of the lane: a snare roll swelling under rising brass, to a held chord.
    Piece pc{"finale", 120, 6, false, {}};
    Part brass{0, 61, 110, {}}, timp{1, 47, 110, {}}, drums{9, 0, 110, {}}, strings{2, 48, 90, {}};
    for (int i = 0; i < 16; ++i) Add(drums, 0.25 * i, 0.1, kSnare, 40 + 5 * i);
    const char* rise[] = {"G3", "C4", "E4", "G4"};
    for (int i = 0; i < 4; ++i) Add(brass, i * 0.75, 0.7, N(rise[i]), 90 + 8 * i);
    for (int n : {N("C4"), N("E4"), N("G4"), N("C5")}) Add(brass, 3.0, 2.5, n, 118);
    for (int n : {N("C3"), N("G3"), N("E4"), N("C5")}) Add(strings, 3.0, 3.0, n, 100);
    Add(timp, 0, 3, N("G2"), 60);
    Add(timp, 3, 1, N("C2"), 120);
    Add(drums, 3, 0.1, kCrash, 120);
    Add(drums, 3, 0.1, kKick, 120);
    pc.parts = {brass, timp, drums, strings};
    return pc;
}

Piece Win() {
    // The win: a short fanfare with bells and a cymbal, landing on a bright chord.
    Piece pc{"win", 140, 7, false, {}};
    Part brass{0, 61, 110, {}}, bells{1, 9, 95, {}}, drums{9, 0, 105, {}}, strings{2, 48, 85, {}};
    struct T {
        double b;
        const char* n;
        double l;
    };
    const T fan[] = {{0, "G4", 0.45},  {0.5, "C5", 0.45}, {1, "E5", 0.45},
                     {1.5, "G5", 0.9}, {2.5, "E5", 0.45}, {3, "G5", 2.5}};
    for (const T& t : fan) {
        Add(brass, t.b, t.l, N(t.n), 110);
        Add(bells, t.b, t.l, N(t.n) + 12, 85);
    }
    for (int n : {N("C4"), N("E4"), N("G4")}) Add(brass, 3, 2.5, n, 100);
    for (int n : {N("C3"), N("G3"), N("C4"), N("E4")}) Add(strings, 3, 3, n, 95);
    for (double b : {0.0, 0.5, 1.0, 1.5, 2.5}) Add(drums, b, 0.1, kSnare, 80);
    Add(drums, 3, 0.1, kCrash, 120);
    Add(drums, 3, 0.1, kKick, 120);
    Add(drums, 3.5, 0.1, kRide, 70);
    pc.parts = {brass, bells, drums, strings};
    return pc;
}

Piece Lose() {
    // A loss: a falling trombone line, a little sad and a little funny.
    Piece pc{"lose", 100, 4.5, false, {}};
    Part bone{0, 57, 110, {}}, bass{1, 32, 90, {}};
    const char* fall[] = {"D4", "C#4", "C4"};
    for (int i = 0; i < 3; ++i) Add(bone, 0.75 * i, 0.7, N(fall[i]), 100);
    Add(bone, 2.25, 2.2, N("B3"), 105);
    Add(bass, 2.25, 2.2, N("G2"), 90);
    pc.parts = {bone, bass};
    return pc;
}

// MIDI writing.
void Put32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
}
void PutVar(std::string& s, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = char(v & 0x7F);
    while ((v >>= 7) != 0) bytes[n++] = char(0x80 | (v & 0x7F));
    while (n > 0) s += bytes[--n];
}

std::string MidiFile(const Piece& pc) {
    struct Ev {
        uint32_t tick;
        int order;  // at one tick: set-up first, then note offs, then note ons
        std::string bytes;
    };
    std::vector<Ev> evs;
    const uint32_t usPerBeat = uint32_t(std::lround(60e6 / pc.bpm));
    evs.push_back(
        {0, 0, std::string("\xFF\x51\x03", 3) + char(usPerBeat >> 16) + char(usPerBeat >> 8) + char(usPerBeat)});
    for (const Part& p : pc.parts) {
        const char ch = char(p.channel);
        if (p.channel != 9) evs.push_back({0, 0, std::string{char(0xC0 | ch), char(p.program)}});
        evs.push_back({0, 0, std::string{char(0xB0 | ch), 7, char(p.volume)}});
        // A touch of the synthesiser's room on every part.
        evs.push_back({0, 0, std::string{char(0xB0 | ch), 91, 40}});
        for (const Note& n : p.notes) {
            const uint32_t on = uint32_t(std::lround(n.beat * kPpq));
            const uint32_t off = std::max(on + 1, uint32_t(std::lround((n.beat + n.length) * kPpq)));
            evs.push_back({on, 2, std::string{char(0x90 | ch), char(n.pitch), char(n.velocity)}});
            evs.push_back({off, 1, std::string{char(0x80 | ch), char(n.pitch), 0}});
        }
    }
    std::stable_sort(evs.begin(), evs.end(),
                     [](const Ev& a, const Ev& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::string track;
    uint32_t now = 0;
    for (const Ev& e : evs) {
        PutVar(track, e.tick - now);
        now = e.tick;
        track += e.bytes;
    }
    PutVar(track, 0);
    track += std::string("\xFF\x2F\x00", 3);
    std::string file = "MThd";
    Put32(file, 6);
    file += std::string("\x00\x00\x00\x01", 4);  // format 0, one track
    file += char(kPpq >> 8);
    file += char(kPpq & 0xFF);
    file += "MTrk";
    Put32(file, uint32_t(track.size()));
    return file + track;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) std::fprintf(stderr, "compose_music: cannot write %s\n", path.c_str());
    return bool(out);
}

int Write(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string loops;
    for (const Piece& pc : {Menu(), Run(), Finale(), Win(), Lose()}) {
        if (!WriteFile(dir / (pc.name + ".mid"), MidiFile(pc))) return 1;
        char line[64];
        std::snprintf(line, sizeof line, "%s %s %.6f\n", pc.name.c_str(), pc.loop ? "loop" : "sting", pc.Seconds());
        loops += line;
    }
    return WriteFile(dir / "pieces.txt", loops) ? 0 : 1;
}

int Finish(const char* inPath, const char* outPath, bool loop, double seconds) {
    std::ifstream in(inPath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bb::WavData wav;
    std::string error;
    if (!in.good() && bytes.empty()) error = "cannot read it";
    if (!error.empty() || !bb::ParseWav(bytes, wav, error)) {
        std::fprintf(stderr, "compose_music: %s: %s\n", inPath, error.c_str());
        return 1;
    }
    if (wav.bitsPerSample != 16) {
        std::fprintf(stderr, "compose_music: %s: 16-bit samples expected\n", inPath);
        return 1;
    }
    const size_t frames = wav.pcm.size() / size_t(2 * wav.channels);
    std::vector<double> mono(frames, 0.0);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < wav.channels; ++c) {
            int16_t v;
            std::memcpy(&v, &wav.pcm[2 * (f * size_t(wav.channels) + size_t(c))], 2);
            mono[f] += double(v) / 32768.0 / wav.channels;
        }
    if (loop) {
        const size_t period = size_t(std::lround(seconds * wav.rate));
        if (period == 0 || period > frames) {
            std::fprintf(stderr, "compose_music: %s: shorter than its loop of %.3f s\n", inPath, seconds);
            return 1;
        }
        for (size_t f = period; f < frames; ++f) mono[f % period] += mono[f];
        mono.resize(period);
    } else {
        // Cut where the sound has died away (-60 dB), with a short fade.
        double top = 1e-9;
        for (double v : mono) top = std::max(top, std::abs(v));
        size_t end = mono.size();
        while (end > 0 && std::abs(mono[end - 1]) < top * 0.001) --end;
        end = std::min(mono.size(), end + size_t(0.05 * wav.rate));
        mono.resize(std::max(end, size_t(1)));
        const size_t fade = std::min(mono.size(), size_t(0.25 * wav.rate));
        for (size_t i = 0; i < fade; ++i) mono[mono.size() - 1 - i] *= double(i) / double(fade);
    }
    // No offset: the synthesiser's low notes leave a little.
    double mean = 0;
    for (double v : mono) mean += v;
    mean /= double(mono.size());
    for (double& v : mono) v -= mean;
    if (!loop) {
        const size_t fadeIn = std::min(mono.size(), size_t(0.003 * wav.rate));
        for (size_t i = 0; i < fadeIn; ++i) mono[i] *= double(i) / double(fadeIn);
    }
    double top = 1e-9;
    for (double v : mono) top = std::max(top, std::abs(v));
    const double gain = 0.84 / top;  // -1.5 dBFS, under full scale after the encoder's ripple
    std::vector<int16_t> out(mono.size());
    for (size_t i = 0; i < mono.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(mono[i] * gain, -1.0, 1.0) * 32767.0));
    const std::vector<uint8_t> file = bb::EncodeWav16(out, wav.rate, 1);
    return WriteFile(outPath, std::string(file.begin(), file.end())) ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: compose_music write OUT_DIR\n"
                 "       compose_music finish IN.wav OUT.wav (--loop SECONDS | --sting)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return Write(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "finish") == 0 && std::strcmp(argv[4], "--sting") == 0)
        return Finish(argv[2], argv[3], false, 0);
    if (argc == 6 && std::strcmp(argv[1], "finish") == 0 && std::strcmp(argv[4], "--loop") == 0) {
        char* end = nullptr;
        const double s = std::strtod(argv[5], &end);
        if (!end || *end || !(s > 0)) return Usage();
        return Finish(argv[2], argv[3], true, s);
    }
    return Usage();
}
