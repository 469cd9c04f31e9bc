#include "engine/render/Renderer.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/UiDrawList.h"

namespace bb {

namespace {

// Instance data is kept small because the software rasteriser fetches it
// again for every vertex: the rows of the affine model matrix, then colour
// and blend-shape weights as normalised bytes.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aShape0;
layout(location = 3) in vec3 aShape1;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec2 iWeights;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uViewDir;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 local = vec4(aPosition + aShape0 * iWeights.x + aShape1 * iWeights.y, 1.0);
    vec3 world = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    // For rotation times scale, dividing by the squared column lengths gives
    // the inverse transpose, so normals stay right under non-uniform scale.
    vec3 columns2 = iRow0.xyz * iRow0.xyz + iRow1.xyz * iRow1.xyz + iRow2.xyz * iRow2.xyz;
    vec3 m = aNormal / columns2;
    vec3 n = normalize(vec3(dot(iRow0.xyz, m), dot(iRow1.xyz, m), dot(iRow2.xyz, m)));
    // Lit per vertex: the faces are flat or low-poly, and the software
    // rasteriser then has only a colour and a depth to carry to each pixel.
    // Wrapped diffuse keeps the shadowed side readable.
    float diffuse = max((dot(n, -uLightDir) + 0.25) / 1.25, 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vColor = vec4(iColor.rgb * (ambient + uLightColor * diffuse * 0.7), iColor.a);
    // Depth along the view axis is affine in world space, so it interpolates
    // exactly even across a huge ground triangle (a distance would not).
    vDepth = dot(world - uEye, uViewDir);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kMeshFragment = R"(
in vec4 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
layout(location = 0) out vec4 fragColor;
void main() {
    float fog = uFog.z * clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;
uniform mat4 uViewProj;
out vec2 vCorner;
void main() {
    vCorner = aCorner;
    vec3 world = vec3(iBlob.x + aCorner.x * iBlob.w, iBlob.y, iBlob.z + aCorner.y * iBlob.w);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kShadowFragment = R"(
in vec2 vCorner;
uniform float uOpacity;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = uOpacity * (1.0 - smoothstep(0.45, 1.0, r));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Frames a mesh may go undrawn before its GPU copy is freed.
constexpr uint64_t kMeshKeepFrames = 600;

}  // namespace

struct Renderer::GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    uint64_t lastUsed = 0;
    ~GpuMesh() {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        glDeleteVertexArrays(1, &vao);
    }
};

Renderer::Renderer(Window& window) : window_(window) {}

Renderer::~Renderer() {
    meshes_.clear();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (shadowQuad_) glDeleteBuffers(1, &shadowQuad_);
    if (shadowInstances_) glDeleteBuffers(1, &shadowInstances_);
    if (shadowVao_) glDeleteVertexArrays(1, &shadowVao_);
}

bool Renderer::Init(std::string& error) {
    if (!meshShader_.Build(kMeshVertex, kMeshFragment, error)) return false;
    if (!shadowShader_.Build(kShadowVertex, kShadowFragment, error)) return false;
    glGenBuffers(1, &instanceBuffer_);

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glGenBuffers(1, &shadowQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &shadowInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);

    ui_ = std::make_unique<UiPainter>();
    return ui_->Init(error);
}

void Renderer::Step(const Clock& /*clock*/) { Draw(); }

Renderer::GpuMesh& Renderer::Upload(const Mesh& mesh) {
    auto& slot = meshes_[mesh.Id()];
    if (slot) return *slot;
    slot = std::make_unique<GpuMesh>();
    GpuMesh& g = *slot;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Mesh::Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Mesh::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Mesh::Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Mesh::Vertex, normal));
    for (int s = 0; s < Mesh::kBlendShapes; ++s) {
        glEnableVertexAttribArray(GLuint(2 + s));
        glVertexAttribPointer(GLuint(2 + s), 3, GL_FLOAT, GL_FALSE, stride,
                              (void*)(offsetof(Mesh::Vertex, shape) + sizeof(glm::vec3) * size_t(s)));
    }
    glGenBuffers(1, &g.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    g.indexCount = GLsizei(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

namespace {

// The six planes of the view, normalised, pointing inwards.
struct ViewPlanes {
    glm::vec4 planes[6];
    explicit ViewPlanes(const glm::mat4& viewProj) {
        const glm::mat4 m = glm::transpose(viewProj);
        const glm::vec4 raw[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (int i = 0; i < 6; ++i) planes[i] = raw[i] / glm::length(glm::vec3(raw[i]));
    }
    // Whether a sphere lies entirely outside one of the planes.
    bool Outside(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
        return false;
    }
};

}  // namespace

const Renderer::Bounds& Renderer::BoundsOf(const Mesh& mesh) {
    auto [it, fresh] = bounds_.try_emplace(mesh.Id());
    if (!fresh) return it->second;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Mesh::Vertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    Bounds& b = it->second;
    b.centre = mesh.vertices.empty() ? glm::vec3(0.0f) : (lo + hi) * 0.5f;
    for (const Mesh::Vertex& v : mesh.vertices) {
        // A shape at full weight may push a vertex out; count the farther of rest and full.
        float reach = glm::distance(v.position, b.centre);
        for (const glm::vec3& d : v.shape) reach = std::max(reach, glm::distance(v.position + d, b.centre));
        b.radius = std::max(b.radius, reach);
    }
    return b;
}

void Renderer::Collect(const glm::mat4& viewProj) {
    // Batches are rebuilt every frame, so none outlives the mesh it names.
    opaque_.clear();
    transparent_.clear();
    batchOf_.clear();
    shadows_.clear();
    World& world = EngineWorld();
    const ViewPlanes view(viewProj);
    for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
        const auto& mesh = r->GetMesh();
        if (!mesh || !r->ActiveAndEnabled()) continue;
        Instance inst;
        const glm::mat4 m = r->GetTransform().WorldMatrix();
        const Bounds& bounds = BoundsOf(*mesh);
        const float scale =
            std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        if (view.Outside(glm::vec3(m * glm::vec4(bounds.centre, 1.0f)), bounds.radius * scale)) {
            ++stats_.culled;
            continue;
        }
        for (int row = 0; row < 3; ++row) inst.rows[row] = glm::vec4(m[0][row], m[1][row], m[2][row], m[3][row]);
        const glm::vec4 color = glm::clamp(r->GetColor(), 0.0f, 1.0f);
        inst.color = glm::u8vec4(glm::round(color * 255.0f));
        inst.weights = glm::u8vec4(0);
        if (const SkinnedMesh* shapes = r->shapeSource.Get())
            inst.weights = glm::u8vec4(std::lround(shapes->GetBlendShapeWeight(0) * 2.55f),
                                       std::lround(shapes->GetBlendShapeWeight(1) * 2.55f), 0, 0);
        const bool transparent = color.a < 0.999f;
        auto& list = transparent ? transparent_ : opaque_;
        // Mesh ids and the list choice make the batch key; see batchOf_.
        const uint32_t key = mesh->Id() * 2u + (transparent ? 1u : 0u);
        auto it = batchOf_.find(key);
        if (it == batchOf_.end()) {
            it = batchOf_.emplace(key, list.size()).first;
            list.push_back({mesh.get(), {}});
            meshOwners_[mesh->Id()] = mesh;
        }
        list[it->second].instances.push_back(inst);
    }
    if (!settings_.blobShadows) return;
    for (BlobShadow* s : world.FindAll<BlobShadow>()) {
        if (!s->ActiveAndEnabled()) continue;
        const Transform& root = s->GetTransform();
        const SceneObject* anchor = s->anchor.Get();
        const glm::vec3 at = anchor ? anchor->GetTransform().Position() : root.Position();
        const float radius = settings_.blobShadowRadius * root.LossyScale().x;
        shadows_.push_back({at.x, root.Position().y + 0.02f, at.z, radius});
    }
}

void Renderer::SetLightUniforms(const glm::vec3& eye, const glm::vec3& viewDir, const glm::vec4& sky) {
    glm::vec3 lightDir = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
    glm::vec3 lightColor(1.0f, 0.96f, 0.9f);
    if (const Light* light = Light::Main()) {
        lightDir = glm::normalize(light->Direction());
        lightColor = light->color * light->intensity;
    }
    const glm::vec3 fogColor = settings_.fog ? settings_.fogColor : glm::vec3(sky);
    glUniform3fv(meshShader_.Uniform("uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(meshShader_.Uniform("uViewDir"), 1, glm::value_ptr(viewDir));
    glUniform3fv(meshShader_.Uniform("uLightDir"), 1, glm::value_ptr(lightDir));
    glUniform3fv(meshShader_.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(meshShader_.Uniform("uAmbientSky"), 1, glm::value_ptr(settings_.ambientSky));
    glUniform3fv(meshShader_.Uniform("uAmbientGround"), 1, glm::value_ptr(settings_.ambientGround));
    glUniform3fv(meshShader_.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform3f(meshShader_.Uniform("uFog"), settings_.fogStart, settings_.fogEnd, settings_.fog ? 1.0f : 0.0f);
}

void Renderer::DrawBatches(bool transparent) {
    auto& list = transparent ? transparent_ : opaque_;
    const uint64_t frame = EngineClock().FrameCount();
    for (const Batch& b : list) {
        if (b.instances.empty()) continue;
        GpuMesh& g = Upload(*b.mesh);
        g.lastUsed = frame;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Orphan the buffer each batch so the driver never waits on the last draw.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instances.size() * sizeof(Instance)), b.instances.data(),
                     GL_STREAM_DRAW);
        const GLsizei stride = sizeof(Instance);
        for (GLuint row = 0; row < 3; ++row)
            glVertexAttribPointer(4 + row, 4, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(glm::vec4) * row));
        glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Instance, color));
        glVertexAttribPointer(8, 2, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Instance, weights));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instances.size()));
        ++stats_.drawCalls;
        stats_.instances += int(b.instances.size());
        stats_.triangles += (long long)(g.indexCount / 3) * (long long)b.instances.size();
    }
}

void Renderer::DrawShadows(const glm::mat4& viewProj) {
    if (shadows_.empty()) return;
    shadowShader_.Use();
    glUniformMatrix4fv(shadowShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1f(shadowShader_.Uniform("uOpacity"), settings_.blobShadowOpacity);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadows_.size() * sizeof(glm::vec4)), shadows_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(shadows_.size()));
    ++stats_.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Draw() {
    stats_ = {};
    const glm::ivec2 drawable = window_.DrawableSize();
    const PixelRect vp = window_.Viewport();
    // The bars around the letterboxed picture are black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (vp.width <= 0 || vp.height <= 0) return;
    const int glY = drawable.y - vp.y - vp.height;  // GL counts rows from the bottom
    glViewport(vp.x, glY, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, glY, vp.width, vp.height);

    const Camera* camera = Camera::Main();
    const glm::vec4 sky = camera ? camera->clearColor : glm::vec4(settings_.fogColor, 1.0f);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glm::mat4 viewProj(1.0f);
    if (camera) {
        viewProj = camera->ProjectionMatrix(float(vp.width) / float(vp.height)) * camera->ViewMatrix();
        const glm::vec3 eye = camera->GetTransform().Position();
        Collect(viewProj);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // see Mesh: outward faces wind clockwise on screen
        meshShader_.Use();
        glUniformMatrix4fv(meshShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        SetLightUniforms(eye, camera->GetTransform().Forward(), sky);
        DrawBatches(false);
        DrawShadows(viewProj);
        if (!transparent_.empty()) {
            meshShader_.Use();
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            DrawBatches(true);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glDisable(GL_CULL_FACE);
    }
    const UiDrawList& list = EngineUiDrawList();
    stats_.drawCalls += ui_->Draw(list, camera, viewProj, {vp.width, vp.height});
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);

    // Free GPU copies of meshes nobody drew for a while.
    const uint64_t frame = EngineClock().FrameCount();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame > it->second->lastUsed + kMeshKeepFrames) {
            meshOwners_.erase(it->first);
            bounds_.erase(it->first);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

Renderer* InstallRenderer(Context& ctx, Window& window, std::string& error) {
    auto renderer = std::make_unique<Renderer>(window);
    if (!renderer->Init(error)) return nullptr;
    Renderer* raw = renderer.get();
    ctx.Install(SystemSlot::Render, std::move(renderer));
    return raw;
}

}  // namespace bb
