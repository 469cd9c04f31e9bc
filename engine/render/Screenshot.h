#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace bb {

class Window;

// A picture of the game's viewport, RGBA8, rows top to bottom.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // Reads the viewport of the frame just drawn (call before swapping buffers).
    static Screenshot Capture(const Window& window);
    // Writes a PNG; false with a message naming the file in error.
    bool WritePng(const std::string& path, std::string& error) const;
    // The colour at (x, y) from the top-left corner; black outside the picture.
    glm::u8vec4 Pixel(int x, int y) const;
};

}  // namespace bb
