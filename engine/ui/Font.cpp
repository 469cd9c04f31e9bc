#include "engine/ui/Font.h"

// The library's packer is built with its rectangle packer, so its rectangles
// have that packer's layout.
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/content/ContentRoot.h"
#include "engine/core/runtime/Log.h"

namespace bb {

namespace {
// The text face of every label that names no other, a path in the content folder.
constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";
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
    std::shared_ptr<std::vector<unsigned char>> data;  // shared with the atlases still to draw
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
    // Read in blocks: a font is some hundreds of kilobytes, too many to take a
    // character at a time; the size, when the file tells it, is reserved at once.
    font->impl_->data = std::make_shared<std::vector<unsigned char>>();
    if (in.seekg(0, std::ios::end)) {
        const std::streamoff size = in.tellg();
        if (size > 0 && size < (std::streamoff(1) << 30)) font->impl_->data->reserve(size_t(size));
        in.seekg(0, std::ios::beg);
    }
    in.clear();  // a stream that cannot seek is read from where it is
    std::vector<char> block(size_t(1) << 16);
    while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0)
        font->impl_->data->insert(font->impl_->data->end(), block.data(), block.data() + in.gcount());
    const unsigned char* d = font->impl_->data->data();
    const int offset = font->impl_->data->size() > 12 ? stbtt_GetFontOffsetForIndex(d, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, d, offset)) {
        EngineLog().Error("ui: " + path + " is not a TrueType font");
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::FromContent(const std::string& name) {
    // One load per file, a missing one included: it is reported once.
    static std::map<std::string, std::shared_ptr<Font>> loaded;
    const std::string path = ContentRoot() + "/" + name;
    auto it = loaded.find(path);
    if (it == loaded.end()) it = loaded.emplace(path, Load(path)).first;
    return it->second;
}

std::shared_ptr<Font> Font::Default() { return FromContent(kDefaultFont); }

namespace {
// An atlas packed but not drawn yet: what drawing it takes.
struct AtlasPlan {
    std::shared_ptr<const std::vector<unsigned char>> data;
    int side = 0;
    std::vector<stbtt_pack_range> ranges;
    std::vector<stbrp_rect> rects;
};

stbtt_fontinfo InfoOf(const std::vector<unsigned char>& data) {
    stbtt_fontinfo info{};
    stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    return info;
}

// Rasterises the packed glyphs into white with their coverage as alpha.
void DrawAtlas(const AtlasPlan& plan, std::vector<uint8_t>& rgba) {
    const size_t side = size_t(plan.side);
    std::vector<unsigned char> alpha(side * side);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), plan.side, plan.side, 0, 1, nullptr)) return;
    const stbtt_fontinfo info = InfoOf(*plan.data);
    std::vector<stbtt_pack_range> ranges = plan.ranges;
    std::vector<std::vector<stbtt_packedchar>> chars;
    for (stbtt_pack_range& r : ranges) r.chardata_for_range = chars.emplace_back(size_t(r.num_chars)).data();
    std::vector<stbrp_rect> rects = plan.rects;  // drawing moves them in by the padding
    stbtt_PackFontRangesRenderIntoRects(&pc, &info, ranges.data(), int(ranges.size()), rects.data());
    stbtt_PackEnd(&pc);
    rgba.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
}
}  // namespace

const Font::Face& Font::FaceFor(float pixelSize) {
    const int size = BucketFor(pixelSize);
    auto& slot = faces_[size];
    if (slot) return *slot;
    slot = std::make_unique<Face>();
    Face& face = *slot;
    face.pixelSize = float(size);
    const stbtt_fontinfo& info = impl_->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, float(size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    face.ascent = ascent * scale;
    face.descent = descent * scale;
    face.lineGap = gap * scale;

    // The glyphs are packed now, since laying out text needs where each one
    // sits in the atlas; the atlas is drawn only when something draws text
    // (a headless run never does). Packing starts at the first square side
    // the glyphs' own boxes could fill, doubling until all of them fit.
    AtlasPlan plan;
    plan.data = impl_->data;
    plan.ranges.resize(2);
    plan.ranges[0] = {float(size), kFirstA, nullptr, kCountA, nullptr, 0, 0};
    plan.ranges[1] = {float(size), kFirstB, nullptr, kCountB, nullptr, 0, 0};
    plan.rects.resize(size_t(kCountA + kCountB));
    const uint64_t glyphArea =
        GlyphBoxArea(info, scale, kFirstA, kCountA) + GlyphBoxArea(info, scale, kFirstB, kCountB);
    int side = 128;
    while (side < 4096 && uint64_t(side) * uint64_t(side) < glyphArea) side *= 2;
    for (;; side *= 2) {
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, nullptr, side, side, 0, 1, nullptr)) break;
        const int n = stbtt_PackFontRangesGatherRects(&pc, &info, plan.ranges.data(), 2, plan.rects.data());
        stbtt_PackFontRangesPackRects(&pc, plan.rects.data(), n);
        stbtt_PackEnd(&pc);
        bool all = true;
        for (const stbrp_rect& r : plan.rects) all = all && r.was_packed;
        if (all || side >= 4096) break;
    }
    plan.side = side;

    // Each glyph's box, advance and place in the atlas, as drawing it will
    // leave them: its bitmap box at this scale, inside its packed rectangle
    // less the padding on the left and top. A second glyph the font lacks
    // has no rectangle of its own and shares the first one's.
    const int padding = 1;
    size_t k = 0;
    int missing = -1;
    for (const stbtt_pack_range& range : plan.ranges)
        for (int j = 0; j < range.num_chars; ++j, ++k) {
            const stbrp_rect& r = plan.rects[k];
            const uint32_t codepoint = uint32_t(range.first_unicode_codepoint_in_range + j);
            if (!r.was_packed) continue;
            if (r.w == 0 || r.h == 0) {
                if (missing >= 0)
                    face.glyphs[codepoint] = face.glyphs[uint32_t(range.first_unicode_codepoint_in_range + missing)];
                continue;
            }
            const int glyph = stbtt_FindGlyphIndex(&info, int(codepoint));
            int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
            stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
            const int ax = r.x + padding, ay = r.y + padding, w = r.w - padding, h = r.h - padding;
            const float inv = 1.0f / float(side);
            face.glyphs[codepoint] = {{float(x0), float(y0)},
                                      {float(x0 + w), float(y0 + h)},
                                      {float(ax) * inv, float(ay) * inv},
                                      {float(ax + w) * inv, float(ay + h) * inv},
                                      scale * float(advance)};
            if (glyph == 0) missing = j;
        }

    auto atlas = std::make_shared<UiTexture>();
    atlas->width = atlas->height = side;
    atlas->draw = [plan = std::move(plan)](std::vector<uint8_t>& rgba) { DrawAtlas(plan, rgba); };
    face.atlas = atlas;
    return face;
}

float Font::Kerning(const Face& face, uint32_t left, uint32_t right) const {
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, face.pixelSize);
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * scale;
}

}  // namespace bb
