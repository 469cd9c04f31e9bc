/*
 * Reads the viewport's pixels back from OpenGL into memory and turns them into a PNG file or
 * single colour samples. Capture fills the size and the pixel buffer that the other two methods
 * rely on; a viewport without area leaves the size at zero, which WritePng reports as an error and
 * Pixel answers with opaque black.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/GlApi.h"

#include <cstring>

#include <stb_image_write.h>

#include "engine/files/SafeFile.h"
#include "engine/render/Window.h"

namespace bb {

Screenshot Screenshot::Capture(const Window& window) {
    Screenshot shot;
    const PixelRect vp = window.Viewport();
    const int drawableHeight = window.DrawableSize().y;
    if (vp.width <= 0 || vp.height <= 0) return shot;
    shot.width = vp.width;
    shot.height = vp.height;
    shot.pixels.resize(size_t(vp.width) * size_t(vp.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts y from the bottom of the drawable, the viewport rectangle from its top: with a
    // drawable 1000 high, y 100 and height 600, reading starts at row 300.
    glReadPixels(vp.x, drawableHeight - vp.y - vp.height, vp.width, vp.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 shot.pixels.data());
    // GL hands rows bottom-up; pictures go top-down.
    const size_t row = size_t(vp.width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle; the middle row of an odd height stays in
    // place.
    for (int y = 0; y < vp.height / 2; ++y) {
        uint8_t* a = shot.pixels.data() + size_t(y) * row;
        uint8_t* b = shot.pixels.data() + size_t(vp.height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The picture is opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < shot.pixels.size(); i += 4) shot.pixels[i] = 255;
    return shot;
}

bool Screenshot::WritePng(const std::string& path, std::string& error) const {
    if (width <= 0 || height <= 0) {
        error = "nothing was drawn to write to '" + path + "'";
        return false;
    }
    std::string png;
    const auto collect = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size_t(size));
    };
    // The PNG is built in memory first, so a failed encoding never touches the file.
    if (!stbi_write_png_to_func(collect, &png, width, height, 4, pixels.data(), width * 4)) {
        error = "cannot encode the screenshot '" + path + "'";
        return false;
    }
    // Whole or not at all: a full disk leaves no cut picture behind.
    std::string why;
    if (!SafeFile::WriteWhole(path, png, why)) {
        error = "cannot write the screenshot: " + why;
        return false;
    }
    return true;
}

glm::u8vec4 Screenshot::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 255};
    // In a picture 10 wide, (3, 2) is pixel 23 and its bytes start at 92.
    const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace bb
