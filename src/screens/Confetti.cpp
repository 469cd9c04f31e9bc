/*
 * Throws paper bits and stars across a rectangle and draws them as quads. OnEnable builds a fresh
 * set and restarts the clock, OnFrame moves the set in canvas units, and Emit converts the
 * positions to window pixels without changing them. Emit also measures the rectangle, and Build
 * and the gravity use that size, so until a first draw they work with the default one. In the list
 * the paper bits come first and the stars after them.
 */
#include "src/screens/Confetti.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<Confetti>("Confetti")
                            .Field("pieces", &Confetti::pieces)
                            .Field("stars", &Confetti::stars)
                            .Field("seconds", &Confetti::seconds)
                            .Field("delay", &Confetti::delay)
                            .Field("burstAt", &Confetti::burstAt)
                            .Field("star", &Confetti::starPath, FieldHint::Asset)
                            .Done();

const glm::vec4 kColours[] = {{1.00f, 0.82f, 0.25f, 1}, {0.20f, 0.74f, 1.00f, 1}, {1.00f, 0.38f, 0.56f, 1},
                              {0.36f, 0.88f, 0.42f, 1}, {0.68f, 0.48f, 1.00f, 1}, {1.00f, 0.58f, 0.20f, 1}};

// A little generator of its own: the celebration never draws from the game's random numbers.
struct Dice {
    // Must not start at zero: shifts and xors keep zero at zero, and each draw would then return
    // `lo`.
    uint32_t s = 0x2545F491u;
    float Next(float lo, float hi) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The low 24 bits fit a float exactly, so the fraction runs from 0 to just under 1:
        // 0x800000 gives 0.5, and Next(16, 26) then gives 21.
        return lo + (hi - lo) * float(s & 0xFFFFFF) / float(0x1000000);
    }
};
}  // namespace

void Confetti::OnCreate() {
    (void)registered;
    if (!starPath.empty()) star_ = SpriteSet::Load(starPath);
}

void Confetti::Build() {
    Dice dice;
    // Negative counts are taken as none, and assigning afresh drops what an earlier showing left
    // behind.
    bits_.assign(size_t(std::max(pieces, 0)) + size_t(std::max(stars, 0)), Bit{});
    const float w = area_.x, h = area_.y;
    for (size_t i = 0; i < bits_.size(); ++i) {
        Bit& b = bits_[i];
        b.colour = kColours[i % 6];
        b.spin = dice.Next(5, 12);
        b.phase = dice.Next(0, 6.28f);
        if (int32_t(i) < pieces) {
            // Shot up and inwards from the two bottom corners.
            const bool left = i % 2 == 0;
            // On a width of 1080 the left bits start between -21.6 and 64.8, the right ones mirror
            // that. Braced values are evaluated left to right, which keeps the order of the draws
            // fixed.
            b.pos = {left ? dice.Next(-0.02f, 0.06f) * w : w - dice.Next(-0.02f, 0.06f) * w,
                     dice.Next(-0.03f, 0.02f) * h};
            b.vel = {(left ? 1.0f : -1.0f) * dice.Next(0.06f, 0.5f) * w, dice.Next(1.3f, 2.1f) * h};
            b.size = {dice.Next(16, 26), dice.Next(26, 40)};
        } else {
            // Out from the burst point in a ring, a little uneven.
            const float a =
                6.2831853f * float(int32_t(i) - pieces) / float(std::max(stars, 1)) + dice.Next(-0.2f, 0.2f);
            // Both axes take their speed from the width, so the ring stays round on a tall screen.
            const float speed = dice.Next(0.35f, 0.55f) * w;
            b.star = true;
            b.pos = {burstAt.x * w, burstAt.y * h};
            b.vel = {std::cos(a) * speed, std::sin(a) * speed};
            const float s = dice.Next(60, 96);
            b.size = {s, s};
        }
    }
}

void Confetti::OnEnable() {
    Build();
    age_ = 0.0f;
    running_ = true;
}

void Confetti::OnFrame() {
    if (!running_) return;
    // The cap keeps a long hitch from flinging the bits; below 30 frames a second the show runs
    // slower instead.
    const float dt = std::min(EngineClock().UnscaledDeltaTime(), 1.0f / 30.0f);
    age_ += dt;
    if (age_ < delay) return;
    if (age_ >= delay + seconds) {
        running_ = false;
        return;
    }
    const float h = area_.y;
    for (Bit& b : bits_) {
        if (b.star) {
            // Stars slow down as they spread.
            b.vel *= std::max(0.0f, 1.0f - 2.6f * dt);
        } else {
            // Gravity, and air that brakes the bits into a slow swaying fall.
            b.vel.y -= 1.35f * h * dt;
            b.vel *= std::max(0.0f, 1.0f - 1.6f * dt);
            // The fall is held to a fifth of the height per second, 384 units on a height of 1920.
            b.vel.y = std::max(b.vel.y, -0.2f * h);
            b.vel.x += 90.0f * std::sin((age_ - delay) * 3.0f + b.phase) * dt;
        }
        b.pos += b.vel * dt;
    }
}

void Confetti::Emit(const UiPaint& paint, UiDrawList& out) {
    const float ppu = std::max(paint.pixelsPerUnit, 1e-6f);
    // Measured before the early return, so the size is kept up to date even while nothing is
    // running.
    area_ = (paint.max - paint.min) / ppu;
    if (!out.drawn || !running_ || age_ < delay) return;
    const float t = age_ - delay;
    // Everything fades out over the last half second.
    const float fade = std::clamp((seconds - t) / 0.5f, 0.0f, 1.0f) * paint.alpha;
    for (const Bit& b : bits_) {
        // Positions count upwards from the bottom edge and window pixels downwards, hence the
        // subtraction from max.y.
        const glm::vec2 c(paint.min.x + b.pos.x * ppu, paint.max.y - b.pos.y * ppu);
        glm::vec2 half = b.size * 0.5f * ppu;
        UiQuad q;
        q.color = b.colour;
        if (b.star) {
            // A pop: quick to grow, then it shrinks and fades as it slows.
            const float grow = std::min(1.0f, t / 0.15f), life = std::clamp(1.0f - t / 1.2f, 0.0f, 1.0f);
            half *= grow * (0.3f + 0.7f * life);
            // Full opacity holds until `life` drops below 0.625, at t = 0.45, and reaches zero at
            // t = 1.2.
            q.color = {1.0f, 1.0f, 1.0f, std::min(1.0f, life * 1.6f)};
            star_.ShowOn(q);
        } else {
            // Turning over: its width swings through nothing and back.
            half.x *= std::max(0.1f, std::abs(std::cos(t * b.spin + b.phase)));
        }
        q.color.a *= fade;
        if (q.color.a <= 0.0f || half.x <= 0.0f) continue;
        q.min = c - half;
        q.max = c + half;
        out.quads.push_back(std::move(q));
    }
}

}  // namespace bb::game
