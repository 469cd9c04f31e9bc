// The floor under the crowd benchmark: the per-frame work of the crowd level (N characters on a
// lane of 0.5 N, a sine-steered player) done with nothing but the work itself, so that the game's
// ms a frame can be read as a ratio against it. Single-threaded, structure-of-arrays state, a
// uniform grid rebuilt every frame (counting sort) for the player-vs-character contact query; no
// engine, no animation, no rendering, no physics engine. The per-character pass uses SSE4.1 where
// the compiler targets it; a scalar loop covers the rest and other machines.
//
//   crowd_floor N FRAMES [swarm|mixed] [check]
//     swarm: every character knockable (sizes 0.5..1); mixed: sizes 0.5..2.5.
//     check: also test every character against the player by brute force each frame and fail
//            when the grid's contact set differs (a correctness check; not for timing).
//
// Per frame, in this order:
//   1. deliver the "entered" contacts found two steps ago (the trigger delivery lag of the
//      game's physics): size <= player size makes a follower (player size += 0.25 up to 3,
//      a 1 s chase timer); else a death;
//   2. player: z += 12 dt, x = clamp(6 sin(0.7 t), -8, 8);
//   3. every character: mood = (size <= player size), counted on change; x clamped to [-8, 8];
//      chasers move toward (player.x + offset, player.z - 3) by at most 18 dt and face the player;
//   4. grid rebuild over all N, query around the player (contact when the centre distance is
//      <= 0.6 + 1.0), enter/exit tracking;
//   5. chase timers tick and fire when the time left drops below zero.
//
// Prints one line: N= frames= total_ms= ms_per_frame= bumps= deaths= ... peak_rss_kb=
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

namespace {

constexpr float kHalfWidth = 8.0f;
constexpr float kSpawnX = 7.0f;
constexpr double kLanePerNpc = 0.5;
constexpr float kNpcRadius = 0.6f;
constexpr float kPlayerRadius = 1.0f;
constexpr float kContact = kNpcRadius + kPlayerRadius;
constexpr float kPlayerSpeed = 12.0f;
constexpr float kChaseSpeed = 12.0f * 1.5f;
constexpr double kMaxSize = 3.0;
constexpr float kCellX = 16.0f;  // one column: the lane is only 16 wide, so bin along z
constexpr float kCellZ = 2.0f;   // >= the contact distance, so a query touches at most 3 rows
constexpr int kMaxCharacters = 10'000'000;
constexpr int kMaxFrames = 10'000'000;

// The level generator's 31-bit linear congruential draws, seed 12345.
struct Lcg {
    uint64_t s = 12345;
    double Next() {
        s = (s * 1103515245ull + 12345ull) & 0x7fffffffull;
        return double(s) / 2147483648.0;
    }
};

struct Crowd {
    // hot: touched every frame by every character
    std::vector<float> x, z, size;
    std::vector<uint8_t> happy;
    // touched only for chasers and contacts
    std::vector<float> offset, fx, fz;
    std::vector<uint8_t> follower, inside;
    std::vector<uint32_t> chasers;                   // indices of chasing characters
    std::vector<std::pair<uint32_t, float>> timers;  // (index, time left)
    // the grid, rebuilt every frame
    std::vector<uint32_t> cell, start, sorted;
    std::vector<float> sx, sz;
};

struct Options {
    int n = 0;
    int frames = 0;
    bool swarm = true;
    bool check = false;
};

bool ParseCount(const char* text, int max, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > max) return false;
    out = int(v);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s N FRAMES [swarm|mixed] [check]\n", argv[0]);
        return false;
    }
    if (!ParseCount(argv[1], kMaxCharacters, o.n)) {
        std::fprintf(stderr, "crowd_floor: N \"%s\" is not a count from 0 to %d\n", argv[1], kMaxCharacters);
        return false;
    }
    if (!ParseCount(argv[2], kMaxFrames, o.frames) || o.frames < 1) {
        std::fprintf(stderr, "crowd_floor: FRAMES \"%s\" is not a count from 1 to %d\n", argv[2], kMaxFrames);
        return false;
    }
    if (argc > 3) {
        const std::string layout = argv[3];
        if (layout != "swarm" && layout != "mixed") {
            std::fprintf(stderr, "crowd_floor: layout \"%s\" is neither swarm nor mixed\n", argv[3]);
            return false;
        }
        o.swarm = layout == "swarm";
    }
    if (argc > 4) {
        if (std::strcmp(argv[4], "check") != 0) {
            std::fprintf(stderr, "crowd_floor: fourth argument \"%s\" is not check\n", argv[4]);
            return false;
        }
        o.check = true;
    }
    return true;
}

long PeakRssKb() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;  // kilobytes on Linux
}

// Step 3a: every character's mood and lane clamp, branch-free; returns the mood changes.
long MoodAndClamp(Crowd& c, int n, float playerSize) {
    float* __restrict xs = c.x.data();
    const float* __restrict ss = c.size.data();
    uint8_t* __restrict hs = c.happy.data();
    long changes = 0;
    int i = 0;
#if defined(__SSE4_1__)
    // 16 characters a step: 4 x (compare sizes, clamp x), the masks packed into 16 mood bytes.
    const __m128 vps = _mm_set1_ps(playerSize), lo = _mm_set1_ps(-kHalfWidth), hi = _mm_set1_ps(kHalfWidth);
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 16 <= n; i += 16) {
        __m128i m[4];
        for (int k = 0; k < 4; ++k) {
            m[k] = _mm_castps_si128(_mm_cmple_ps(_mm_loadu_ps(ss + i + 4 * k), vps));
            _mm_storeu_ps(xs + i + 4 * k, _mm_min_ps(_mm_max_ps(_mm_loadu_ps(xs + i + 4 * k), lo), hi));
        }
        const __m128i h = _mm_and_si128(_mm_packs_epi16(_mm_packs_epi32(m[0], m[1]), _mm_packs_epi32(m[2], m[3])), one);
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hs + i));
        changes += __builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(h, old))) ^ 0xffffu);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(hs + i), h);
    }
#endif
    for (; i < n; ++i) {
        const uint8_t h = ss[i] <= playerSize;
        changes += h != hs[i];
        hs[i] = h;
        xs[i] = std::clamp(xs[i], -kHalfWidth, kHalfWidth);
    }
    return changes;
}

// Step 3b: chasers steer toward their slot behind the player and face the player.
void Chase(Crowd& c, float px, float pz, float dt) {
    const float step = kChaseSpeed * dt;
    for (uint32_t i : c.chasers) {
        const float tx = px + c.offset[i], tz = pz - 3.0f;
        const float dx = tx - c.x[i], dz = tz - c.z[i];
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d <= step) {
            c.x[i] = tx;
            c.z[i] = tz;
        } else {
            const float k = step / d;
            c.x[i] += dx * k;
            c.z[i] += dz * k;
        }
        const float lx = px - c.x[i], lz = pz - c.z[i];
        const float l2 = lx * lx + lz * lz;
        if (l2 > 1e-6f) {
            const float inv = 1.0f / std::sqrt(l2);
            c.fx[i] = lx * inv;
            c.fz[i] = lz * inv;
        }
    }
}

int Run(const Options& o) {
    const int n = o.n;
    const float dt = float(1.0 / 60.0);

    const auto setupStart = std::chrono::steady_clock::now();
    Crowd c;
    c.x.resize(n);
    c.z.resize(n);
    c.size.resize(n);
    c.happy.resize(n);
    c.offset.resize(n);
    c.fx.assign(n, 0.0f);
    c.fz.assign(n, 1.0f);
    c.follower.assign(n, 0);
    c.inside.assign(n, 0);
    c.cell.resize(n);
    c.sorted.resize(n);
    c.sx.resize(n);
    c.sz.resize(n);
    c.chasers.reserve(n);
    c.timers.reserve(64);

    double psize = 1.0;
    float px = 0.0f, pz = 0.0f;
    double t = 0.0;
    const double lane = n * kLanePerNpc;
    Lcg rng;
    for (int i = 0; i < n; ++i) {  // four draws a character, in this order
        c.x[i] = float(-kSpawnX + 2.0 * kSpawnX * rng.Next());
        c.z[i] = float(lane * rng.Next());
        c.size[i] = float(0.5 + (o.swarm ? 0.5 : 2.0) * rng.Next());
        c.offset[i] = float(-2.0 + 4.0 * rng.Next());
        c.happy[i] = c.size[i] <= psize;
    }
    // The grid covers x in [-8, 8] and z from -4 to past both the lane's end and the player's
    // last z; anything outside is clamped into the edge cells (queries clamp the same way).
    const float gz0 = -4.0f;
    const float gz1 = float(std::max(lane, double(kPlayerSpeed) * o.frames / 60.0)) + 8.0f;
    const int ncols = int(std::ceil(2 * kHalfWidth / kCellX));
    const int nrows = int(std::ceil((gz1 - gz0) / kCellZ));
    const int ncells = ncols * nrows;
    c.start.assign(size_t(ncells) + 1, 0);
    auto colOf = [&](float xv) { return std::clamp(int((xv + kHalfWidth) * (1.0f / kCellX)), 0, ncols - 1); };
    auto rowOf = [&](float zv) { return std::clamp(int((zv - gz0) * (1.0f / kCellZ)), 0, nrows - 1); };
    const double setupMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - setupStart).count();

    long bumps = 0, deaths = 0, moodChanges = 0, contactsTested = 0;
    // entered: found in this frame's step; ready: found in the previous frame's step and
    // delivered at the start of the next frame, two frames after the positions that made them.
    std::vector<uint32_t> entered, ready, nowIn, prevIn, brute, sortedIn;
    entered.reserve(64);
    ready.reserve(64);
    nowIn.reserve(64);
    prevIn.reserve(64);
    const float contact2 = kContact * kContact;

    auto deliver = [&]() {  // step 1
        for (uint32_t i : ready) {
            if (c.follower[i]) continue;
            if (c.size[i] <= psize) {
                c.follower[i] = 1;
                psize = std::min(psize + 0.25, kMaxSize);
                ++bumps;
                c.timers.push_back({i, 1.0f});
            } else {
                ++deaths;
            }
        }
        ready.swap(entered);
        entered.clear();
    };

    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < o.frames; ++f) {
        deliver();

        // step 2: the player
        t += dt;
        pz += kPlayerSpeed * dt;
        px = std::clamp(float(6.0 * std::sin(t * 0.7)), -kHalfWidth, kHalfWidth);

        // step 3
        moodChanges += MoodAndClamp(c, n, float(psize));
        Chase(c, px, pz, dt);

        // step 4: grid rebuild (a counting sort of all N), the player's query, enter tracking
        uint32_t* __restrict cnt = c.start.data();
        std::memset(cnt, 0, sizeof(uint32_t) * (size_t(ncells) + 1));
        for (int i = 0; i < n; ++i) {
            const uint32_t k = uint32_t(rowOf(c.z[i]) * ncols + colOf(c.x[i]));
            c.cell[i] = k;
            ++cnt[k + 1];
        }
        for (int k = 0; k < ncells; ++k) cnt[k + 1] += cnt[k];
        // scatter; cnt[k] is the running cursor, then restored from the cell before it
        for (int i = 0; i < n; ++i) {
            const uint32_t p = cnt[c.cell[i]]++;
            c.sorted[p] = uint32_t(i);
            c.sx[p] = c.x[i];
            c.sz[p] = c.z[i];
        }
        for (int k = ncells; k > 0; --k) cnt[k] = cnt[k - 1];
        cnt[0] = 0;

        nowIn.clear();
        const int c0 = colOf(px - kContact), c1 = colOf(px + kContact);
        const int r0 = rowOf(pz - kContact), r1 = rowOf(pz + kContact);
        for (int r = r0; r <= r1; ++r) {
            const uint32_t b = cnt[r * ncols + c0], e = cnt[r * ncols + c1 + 1];
            for (uint32_t p = b; p < e; ++p) {
                const float dx = c.sx[p] - px, dz = c.sz[p] - pz;
                ++contactsTested;
                if (dx * dx + dz * dz <= contact2) nowIn.push_back(c.sorted[p]);
            }
        }
        if (o.check) {
            brute.clear();
            for (int i = 0; i < n; ++i) {
                const float dx = c.x[i] - px, dz = c.z[i] - pz;
                if (dx * dx + dz * dz <= contact2) brute.push_back(uint32_t(i));
            }
            sortedIn = nowIn;
            std::sort(sortedIn.begin(), sortedIn.end());
            if (sortedIn != brute) {
                std::fprintf(stderr,
                             "crowd_floor: check failed at frame %d: the grid found %zu contacts, %zu expected\n", f,
                             sortedIn.size(), brute.size());
                return 1;
            }
        }
        for (uint32_t i : prevIn) c.inside[i] = 2;  // 2: was inside, not yet seen this step
        for (uint32_t i : nowIn) {
            if (c.inside[i] == 0) entered.push_back(i);
            c.inside[i] = 1;
        }
        for (uint32_t i : prevIn)
            if (c.inside[i] == 2) c.inside[i] = 0;  // exited
        std::swap(prevIn, nowIn);

        // step 5: chase timers
        for (size_t k = 0; k < c.timers.size();) {
            c.timers[k].second -= dt;
            if (c.timers[k].second < 0.0f) {
                c.chasers.push_back(c.timers[k].first);
                c.timers[k] = c.timers.back();
                c.timers.pop_back();
            } else {
                ++k;
            }
        }
    }
    deliver();  // the contacts delivered at the start of frame FRAMES count too
    const double totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    double checksum = 0.0;
    for (int i = 0; i < n; ++i) checksum += double(c.x[i]) + 1e-3 * c.z[i] + c.fx[i];
    std::printf(
        "N=%d frames=%d total_ms=%.1f ms_per_frame=%.6f bumps=%ld deaths=%ld player_size=%.2f "
        "mood_changes=%ld setup_ms=%.1f layout=%s chasers=%zu contacts_tested=%ld checksum=%.3f "
        "peak_rss_kb=%ld\n",
        n, o.frames, totalMs, totalMs / o.frames, bumps, deaths, psize, moodChanges, setupMs,
        o.swarm ? "swarm" : "mixed", c.chasers.size(), contactsTested, checksum, PeakRssKb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    return Run(o);
}
