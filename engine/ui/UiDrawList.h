#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bb {

// A CPU image the UI draws with: RGBA8 pixels, rows top to bottom, straight
// (not premultiplied) alpha. The id names the image for as long as it lives;
// the version grows whenever the pixels change, so a renderer that caches a
// GPU copy re-uploads only when the version it holds is older.
struct UiTexture {
    uint32_t id = NextId();
    uint32_t version = 1;
    int width = 0;
    int height = 0;
    // width * height * 4 bytes; read them through Pixels(), which draws them first if they are drawn on use.
    mutable std::vector<uint8_t> pixels;
    // Draws the pixels of an image made only when something shows it (a
    // font's atlas: a headless run lays text out but never draws it); run
    // once, by the first call of Pixels(). Null for images filled up front.
    mutable std::function<void(std::vector<uint8_t>&)> draw;

    const std::vector<uint8_t>& Pixels() const {
        if (draw) {
            auto run = std::move(draw);
            draw = nullptr;
            run(pixels);
        }
        return pixels;
    }
    // A fresh id, never 0 and never reused within the process.
    static uint32_t NextId();
    // Call after changing pixels (or the size) in place.
    void Touch() { ++version; }
};

// One screen-space quad, in window pixels with the origin at the top-left
// corner and y growing downwards. The colour multiplies the texture (or is
// the whole fill when there is none); alpha already includes group opacity.
struct UiQuad {
    glm::vec2 min{0.0f};  // top-left corner
    glm::vec2 max{0.0f};  // bottom-right corner
    glm::vec4 color{1.0f};
    std::shared_ptr<const UiTexture> texture;  // null: solid colour
    glm::vec2 uvMin{0.0f};                     // texture coordinates of the top-left corner (0,0 = first pixel row)
    glm::vec2 uvMax{1.0f};                     // texture coordinates of the bottom-right corner
};

// One quad of a 3D text label, facing the camera. Its corners lie at
// anchor + right * x + up * y for (x, y) in [offsetMin, offsetMax], where right
// and up are the camera's world axes; offsets are in world units with +y up.
struct UiWorldQuad {
    glm::vec3 anchor{0.0f};
    glm::vec2 offsetMin{0.0f};  // bottom-left corner in the label's plane
    glm::vec2 offsetMax{0.0f};  // top-right corner in the label's plane
    glm::vec4 color{1.0f};
    std::shared_ptr<const UiTexture> texture;
    glm::vec2 uvMin{0.0f};  // texture coordinates of the top-left corner
    glm::vec2 uvMax{1.0f};  // texture coordinates of the bottom-right corner
};

// What the UI wants drawn this frame, built anew each frame in the UI slot.
// The renderer draws the world quads with the 3D scene's depth test (they may
// be hidden behind things), then the screen quads last, over everything, in
// list order without depth, with alpha blending.
struct UiDrawList {
    glm::ivec2 screenSize{0};  // the window size the screen quads were laid out for
    // False while nothing will draw the list (a headless run): the UI still
    // lays out, reports what was shown and takes clicks, and text still lays
    // out and warns, but no quads are added.
    bool drawn = true;
    std::vector<UiQuad> quads;
    std::vector<UiWorldQuad> worldQuads;

    void Clear() {
        quads.clear();
        worldQuads.clear();
    }
};

// The draw list of the current engine context: the UI system fills it each
// frame, the renderer reads it. Empty when no UI is installed. Textures are
// sampled with linear filtering and clamped at the edges.
UiDrawList& EngineUiDrawList();

}  // namespace bb
