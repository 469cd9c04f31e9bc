/*
 * Turns a UI draw list into batched GL draw calls. Draw works out the corners of each quad, Push
 * gathers them into runs of one texture, and Flush uploads the vertices and draws run by run, with
 * Bind supplying each texture. World quads are flushed before the screen quads are pushed, since
 * each set has its own matrix and depth state. Init must have succeeded before the first Draw,
 * with the same GL context current.
 */
#include "engine/render/UiPainter.h"

#include "engine/render/GlApi.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiDrawList.h"

namespace bb {

namespace {

// Has no version line of its own, because ShaderProgram puts its header in front.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Multiplies texture and vertex colour, so with the white pixel bound the quad's own colour comes
// out unchanged.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Frames a texture may go unused before its GPU copy is freed.
constexpr uint64_t kTextureKeepFrames = 300;

}  // namespace

// The GL context must still be current here, since these calls free objects inside it; the shader
// program follows when its member is destroyed.
UiPainter::~UiPainter() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiPainter::Init(std::string& error) {
    if (!shader_.Build(kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    // The vertex array records the attribute layout and the buffer each attribute reads from, so
    // Flush only has to bind it.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
    glBindVertexArray(0);
    // Untextured quads sample a white pixel, so one shader serves both kinds.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this line the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

unsigned UiPainter::Bind(const UiTexture* texture) {
    // A missing texture, one without area or one with too few bytes falls back to the white pixel,
    // so the upload below never reads past the array. A 2 by 2 texture needs 16 bytes.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->Pixels().size() < size_t(texture->width) * size_t(texture->height) * 4) {
        glBindTexture(GL_TEXTURE_2D, white_);
        return white_;
    }
    // The lookup creates an entry with id 0 on first use, and the GL texture is then made below.
    // Stamping the frame keeps the entry from being freed at the end of Draw.
    GpuTexture& gpu = textures_[texture->id];
    gpu.lastUsed = frame_;
    if (!gpu.id) {
        glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    if (gpu.version != texture->version) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().data());
        gpu.version = texture->version;
    }
    return gpu.id;
}

void UiPainter::Push(const UiTexture* texture, const Vertex (&c)[4]) {
    // Only the last run can grow: textures A, A, B, A give three runs. Merging the last A into the
    // first run would change the drawing order, on which blending depends.
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
    // Two triangles share the diagonal from corner 0 to corner 2; there is no index buffer, so
    // those two corners are stored twice.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(c[i]);
    runs_.back().count += 6;
}

int UiPainter::Flush(const glm::mat4& matrix) {
    if (runs_.empty()) return 0;
    shader_.Use();
    glUniformMatrix4fv(shader_.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(shader_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // New storage on each flush lets the driver leave the old data to draws still in progress
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    int calls = 0;
    for (const Run& r : runs_) {
        Bind(r.texture);
        glDrawArrays(GL_TRIANGLES, GLint(r.first), GLsizei(r.count));
        ++calls;
    }
    // World and screen quads share these arrays, so they must be empty before the next batch;
    // clearing keeps their capacity for reuse.
    vertices_.clear();
    runs_.clear();
    return calls;
}

int UiPainter::Draw(const UiDrawList& list, const Camera* camera, const glm::mat4& viewProj, glm::ivec2 viewport) {
    ++frame_;
    int calls = 0;
    glEnable(GL_BLEND);
    // Colour is weighted by the source alpha, while the alpha channel adds up coverage: 0.5 drawn
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);

    if (camera && !list.worldQuads.empty()) {
        // The corners are spread along the camera's own right and up axes, so labels stay parallel
        // to the picture whichever way the camera turns.
        const glm::quat rot = camera->GetTransform().Rotation();
        const glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0);
        for (const UiWorldQuad& q : list.worldQuads) {
            auto at = [&](float x, float y) { return q.anchor + right * x + up * y; };
            const Vertex c[4] = {
                {at(q.offsetMin.x, q.offsetMax.y), q.uvMin, q.color},
                {at(q.offsetMax.x, q.offsetMax.y), {q.uvMax.x, q.uvMin.y}, q.color},
                {at(q.offsetMax.x, q.offsetMin.y), q.uvMax, q.color},
                {at(q.offsetMin.x, q.offsetMin.y), {q.uvMin.x, q.uvMax.y}, q.color},
            };
            Push(q.texture.get(), c);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);  // labels must not hide each other by their clear corners
        calls += Flush(viewProj);
        // Must be switched back on, because the depth mask also blocks glClear from clearing the
        // depth buffer.
        glDepthMask(GL_TRUE);
    }

    if (!list.quads.empty()) {
        // Quads were laid out for the list's screen size; stretch that onto the viewport.
        const glm::vec2 layout =
            list.screenSize.x > 0 && list.screenSize.y > 0 ? glm::vec2(list.screenSize) : glm::vec2(viewport);
        // Bottom and top are passed swapped so that y grows downward: in a layout 800 high, y 0 is
        // the top edge and y 800 the bottom one.
        const glm::mat4 ortho = glm::ortho(0.0f, layout.x, layout.y, 0.0f, -1.0f, 1.0f);
        for (const UiQuad& q : list.quads) {
            const Vertex c[4] = {
                {{q.min.x, q.min.y, 0}, q.uvMin, q.color},
                {{q.max.x, q.min.y, 0}, {q.uvMax.x, q.uvMin.y}, q.color},
                {{q.max.x, q.max.y, 0}, q.uvMax, q.color},
                {{q.min.x, q.max.y, 0}, {q.uvMin.x, q.uvMax.y}, q.color},
            };
            Push(q.texture.get(), c);
        }
        glDisable(GL_DEPTH_TEST);
        calls += Flush(ortho);
    }
    glDisable(GL_BLEND);

    // Frees GPU copies that have gone unused: a texture last bound in frame 100 survives frame 400
    // and goes in frame 401. Erasing returns the next entry, so the loop only steps on when it
    // keeps one.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ > it->second.lastUsed + kTextureKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    return calls;
}

}  // namespace bb
