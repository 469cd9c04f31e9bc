#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ShaderProgram.h"

namespace bb {

class Camera;
struct UiDrawList;
struct UiTexture;

// Draws the UI's draw list: the world quads of 3D labels with the scene's
// depth test, then the screen quads in list order over everything, with
// alpha blending. Consecutive quads with the same texture share one draw call.
// GPU copies of textures are re-uploaded only when their version changes.
class UiPainter {
public:
    UiPainter() = default;
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;
    ~UiPainter();

    bool Init(std::string& error);
    // Draws the list into the current viewport of this size; returns the draw calls made.
    int Draw(const UiDrawList& list, const Camera* camera, const glm::mat4& viewProj, glm::ivec2 viewport);

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Run {
        const UiTexture* texture;
        size_t first, count;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };

    unsigned Bind(const UiTexture* texture);
    int Flush(const glm::mat4& matrix);
    void Push(const UiTexture* texture, const Vertex (&corners)[4]);

    ShaderProgram shader_;
    unsigned vao_ = 0, vbo_ = 0, white_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    uint64_t frame_ = 0;
};

}  // namespace bb
