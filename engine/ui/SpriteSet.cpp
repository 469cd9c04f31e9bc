#include "engine/ui/SpriteSet.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/content/ContentRoot.h"
#include "engine/core/runtime/Log.h"

namespace bb {

namespace {
// Coverage of a pixel by a disc of radius r at the centre, with a one-pixel soft edge.
float DiscCoverage(float d, float r) { return std::clamp(r - d + 0.5f, 0.0f, 1.0f); }

std::shared_ptr<UiTexture> DrawCoin(int n) {
    auto t = std::make_shared<UiTexture>();
    t->width = t->height = n;
    t->pixels.assign(size_t(n) * size_t(n) * 4, 0);
    const float c = (n - 1) * 0.5f, outer = n * 0.5f - 1.0f, inner = outer * 0.78f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
            const float rim = DiscCoverage(d, outer), face = DiscCoverage(d, inner);
            // Rim darker gold, face bright gold with a light from the top-left.
            const float light = std::clamp(1.0f - (dx + dy) / (2.0f * outer), 0.6f, 1.3f);
            float r = 0.80f + (1.00f * light - 0.80f) * face;
            float g = 0.55f + (0.80f * light - 0.55f) * face;
            float b = 0.10f + (0.20f * light - 0.10f) * face;
            uint8_t* p = &t->pixels[(size_t(y) * size_t(n) + size_t(x)) * 4];
            p[0] = uint8_t(std::min(r, 1.0f) * 255.0f);
            p[1] = uint8_t(std::min(g, 1.0f) * 255.0f);
            p[2] = uint8_t(std::min(b, 1.0f) * 255.0f);
            p[3] = uint8_t(rim * 255.0f);
        }
    }
    return t;
}
}  // namespace

float Sprite::Aspect() const {
    if (!texture || texture->height <= 0) return 1.0f;
    const float w = (uvMax.x - uvMin.x) * float(texture->width);
    const float h = (uvMax.y - uvMin.y) * float(texture->height);
    return h > 0 ? w / h : 1.0f;
}

Sprite SpriteSet::CoinIcon() {
    // Immutable once drawn, so every context and label shares one copy.
    static const std::shared_ptr<const UiTexture> coin = DrawCoin(64);
    return Sprite{coin};
}

std::shared_ptr<const SpriteSet> SpriteSet::Default() {
    static const std::shared_ptr<const SpriteSet> set = [] {
        auto s = std::make_shared<SpriteSet>();
        s->sprites.push_back(CoinIcon());
        return s;
    }();
    return set;
}

Sprite SpriteSet::Load(const std::string& path) {
    if (path == "@coin") return CoinIcon();
    // Pictures are immutable once loaded, so one copy per path serves every context.
    static std::map<std::string, std::shared_ptr<const UiTexture>> cache;
    const std::string file = !path.empty() && path.front() == '/' ? path : ContentRoot() + "/" + path;
    if (auto it = cache.find(file); it != cache.end()) return Sprite{it->second};
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        EngineLog().Error("ui: cannot load picture " + file + " (" + stbi_failure_reason() + ")");
        return {};
    }
    auto t = std::make_shared<UiTexture>();
    t->width = w;
    t->height = h;
    t->pixels.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    cache[file] = t;
    return Sprite{t};
}

}  // namespace bb
