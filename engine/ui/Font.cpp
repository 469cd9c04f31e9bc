#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace bb {

namespace {
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The baked sizes; anything larger is drawn scaled up from the last.
constexpr std::array<int, 18> kSizes = {8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 160};
constexpr int kFirstA = 0x20, kCountA = 0x7F - 0x20;
constexpr int kFirstB = 0xA0, kCountB = 0x100 - 0xA0;

int BucketFor(float pixelSize) {
    for (int s : kSizes)
        if (float(s) >= pixelSize) return s;
    return kSizes.back();
}

// The summed areas of the glyphs' bitmap boxes at a scale: a lower bound of
// the atlas area they pack into (packing adds padding, never takes any away).
uint64_t GlyphBoxArea(const stbtt_fontinfo& info, float scale, int first, int count) {
    uint64_t area = 0;
    for (int c = first; c < first + count; ++c) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, c, scale, scale, &x0, &y0, &x1, &y1);
        if (x1 > x0 && y1 > y0) area += uint64_t(x1 - x0) * uint64_t(y1 - y0);
    }
    return area;
}
}  // namespace

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::~Font() = default;

const Font::Glyph* Font::Face::Find(uint32_t codepoint) const {
    if (auto it = glyphs.find(codepoint); it != glyphs.end()) return &it->second;
    if (auto it = glyphs.find('?'); it != glyphs.end()) return &it->second;
    return nullptr;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        EngineLog().Error("ui: cannot read font file " + path);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    font->impl_ = std::make_unique<Impl>();
    font->impl_->data.assign(std::istreambuf_iterator<char>(in), {});
    const unsigned char* d = font->impl_->data.data();
    const int offset = font->impl_->data.size() > 12 ? stbtt_GetFontOffsetForIndex(d, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, d, offset)) {
        EngineLog().Error("ui: " + path + " is not a TrueType font");
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = Load(kDefaultFont);
    return font;
}

const Font::Face& Font::FaceFor(float pixelSize) {
    const int size = BucketFor(pixelSize);
    auto& slot = faces_[size];
    if (slot) return *slot;
    slot = std::make_unique<Face>();
    Face& face = *slot;
    face.pixelSize = float(size);
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, float(size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    face.ascent = ascent * scale;
    face.descent = descent * scale;
    face.lineGap = gap * scale;

    std::vector<stbtt_packedchar> a(kCountA), b(kCountB);
    std::vector<unsigned char> alpha;
    // A square smaller than the glyphs' own boxes put together can never hold
    // them, so packing starts at the first side that might: every failed try
    // rasterises most of the glyphs, and the atlas that fits is the same one.
    const uint64_t glyphArea =
        GlyphBoxArea(impl_->info, scale, kFirstA, kCountA) + GlyphBoxArea(impl_->info, scale, kFirstB, kCountB);
    int side = 128;
    while (side < 4096 && uint64_t(side) * uint64_t(side) < glyphArea) side *= 2;
    for (;; side *= 2) {
        alpha.assign(size_t(side) * size_t(side), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) break;
        stbtt_pack_range ranges[2] = {};
        ranges[0] = {float(size), kFirstA, nullptr, kCountA, a.data(), 0, 0};
        ranges[1] = {float(size), kFirstB, nullptr, kCountB, b.data(), 0, 0};
        const bool ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, ranges, 2) != 0;
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
    }
    auto atlas = std::make_shared<UiTexture>();
    atlas->width = atlas->height = side;
    atlas->pixels.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        atlas->pixels[i * 4 + 0] = atlas->pixels[i * 4 + 1] = atlas->pixels[i * 4 + 2] = 255;
        atlas->pixels[i * 4 + 3] = alpha[i];
    }
    face.atlas = atlas;
    auto add = [&](std::vector<stbtt_packedchar>& chars, int first) {
        for (int i = 0; i < int(chars.size()); ++i) {
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(chars.data(), side, side, i, &x, &y, &q, 0);
            face.glyphs[uint32_t(first + i)] = {{q.x0, q.y0}, {q.x1, q.y1}, {q.s0, q.t0}, {q.s1, q.t1}, x};
        }
    };
    add(a, kFirstA);
    add(b, kFirstB);
    return face;
}

float Font::Kerning(const Face& face, uint32_t left, uint32_t right) const {
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, face.pixelSize);
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * scale;
}

}  // namespace bb
