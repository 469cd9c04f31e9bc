/*
 * Checks a font's face against a reference atlas baked in one go by stb_truetype from the same
 * font file. For a list of pixel sizes it compares the atlas side, then the glyph quads and
 * advances, then the pixels. The order matters: the pending draw is checked before Pixels() is
 * called, since afterwards it must be gone.
 */
#include <gtest/gtest.h>

#include <stb/stb_truetype.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/ui/Font.h"

namespace bb {
namespace {

// Compares bytes rather than values, so 0.0f and -0.0f differ, which == would let through.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The whole bake in one library call, at the smallest doubling of 128 it fits
// in: what a face held when its atlas was drawn at once.
struct Baked {
    int side = 0;
    std::vector<unsigned char> alpha;
    std::vector<stbtt_packedchar> chars;  // U+0020..U+007E, then U+00A0..U+00FF
};
Baked BakeAtOnce(const std::vector<unsigned char>& ttf, int size) {
    Baked out;
    std::vector<stbtt_packedchar> a(0x7F - 0x20), b(0x100 - 0xA0);
    // A side too small for both ranges is dropped and the bake starts again at double, up to 4096,
    // where the loop ends even if the glyphs still do not fit.
    for (out.side = 128;; out.side *= 2) {
        out.alpha.assign(size_t(out.side) * size_t(out.side), 0);
        stbtt_pack_context pc;
        // EXPECT, since ASSERT returns without a value and cannot be used in a function that
        // returns one. Stride 0 means tightly packed rows; 1 is the padding between glyphs.
        EXPECT_TRUE(stbtt_PackBegin(&pc, out.alpha.data(), out.side, out.side, 0, 1, nullptr));
        stbtt_pack_range ranges[2] = {};
        ranges[0] = {float(size), 0x20, nullptr, int(a.size()), a.data(), 0, 0};
        ranges[1] = {float(size), 0xA0, nullptr, int(b.size()), b.data(), 0, 0};
        const bool ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 2) != 0;
        stbtt_PackEnd(&pc);
        if (ok || out.side >= 4096) break;
    }
    out.chars = a;
    out.chars.insert(out.chars.end(), b.begin(), b.end());
    return out;
}

// A face packs its glyphs at once but draws its atlas only when the pixels
// are asked for; both must be what baking it all at once gave, to the bit.
TEST(Fonts, AFaceDrawnOnUseMatchesTheAtlasBakedAtOnce) {
    const std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr) << "the text font ships in content/fonts";
    std::ifstream in(font->Path(), std::ios::binary);
    const std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (int size : {8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 160}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Font::Face& face = font->FaceFor(float(size));
        const Baked want = BakeAtOnce(ttf, size);
        ASSERT_EQ(face.atlas->width, want.side);
        ASSERT_EQ(face.atlas->height, want.side);
        EXPECT_TRUE(face.atlas->draw) << "drawn before anything showed it";
        // Runs on across both ranges to match the joined array: U+007E is 94 and U+00A0 is 95.
        size_t i = 0;
        for (uint32_t first : {0x20u, 0xA0u})
            for (uint32_t c = first; c < (first == 0x20u ? 0x7Fu : 0x100u); ++c, ++i) {
                // Starting from 0 for each glyph, x ends up holding the advance, compared as the
                // last field.
                float x = 0, y = 0;
                stbtt_aligned_quad q;
                stbtt_GetPackedQuad(want.chars.data(), want.side, want.side, int(i), &x, &y, &q, 0);
                const auto it = face.glyphs.find(c);
                ASSERT_NE(it, face.glyphs.end()) << "U+" << std::hex << c;
                const Font::Glyph& g = it->second;
                const float got[] = {g.min.x,   g.min.y,   g.max.x,   g.max.y,  g.uvMin.x,
                                     g.uvMin.y, g.uvMax.x, g.uvMax.y, g.advance};
                const float baked[] = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, x};
                for (size_t k = 0; k < std::size(got); ++k)
                    EXPECT_TRUE(SameBits(got[k], baked[k])) << "U+" << std::hex << c << " field " << k;
            }
        const std::vector<uint8_t>& pixels = face.atlas->Pixels();
        // Four bytes a pixel, white with the coverage in alpha; the sizes must agree before the
        // loop below indexes both.
        ASSERT_EQ(pixels.size(), want.alpha.size() * 4);
        EXPECT_FALSE(face.atlas->draw);
        size_t wrong = 0;
        for (size_t p = 0; p < want.alpha.size(); ++p)
            wrong += pixels[p * 4] != 255 || pixels[p * 4 + 1] != 255 || pixels[p * 4 + 2] != 255 ||
                     pixels[p * 4 + 3] != want.alpha[p];
        EXPECT_EQ(wrong, 0u) << "pixels unlike the atlas baked at once";
    }
}

}  // namespace
}  // namespace bb
