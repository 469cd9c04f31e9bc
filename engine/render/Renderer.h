#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/runtime/Systems.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Window.h"

namespace bb {

class Context;
class Mesh;
class UiPainter;

// What the last frame drew.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int culled = 0;  // renderers outside the view, not drawn
    long long triangles = 0;
};

// Draws the world from the main camera into the window's letterboxed
// viewport, then the UI draw list over it. Every renderer that shares a mesh
// is drawn in one instanced call, so the number of draw calls depends on the
// number of distinct meshes, not on how many characters stand in the scene.
// It reads transforms and never moves anything. The run loop swaps buffers,
// so that a screenshot can read the finished frame first.
class Renderer : public FrameSystem {
public:
    explicit Renderer(Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders; false with a message in error.
    bool Init(std::string& error);
    void Step(const Clock& clock) override;
    // Draws one frame now (Step does this in the Render slot).
    void Draw();

    RenderSettings& Settings() { return settings_; }
    const RenderStats& Stats() const { return stats_; }
    Window& GetWindow() { return window_; }

private:
    struct GpuMesh;
    struct Instance {
        glm::vec4 rows[3];    // the affine world matrix, row by row
        glm::u8vec4 color;    // 0..255 for 0..1
        glm::u8vec4 weights;  // blend-shape weights, 0..255 for 0..100, then the rim light 0..255 for 0..1
    };
    struct Batch {
        const Mesh* mesh;
        std::vector<Instance> instances;
    };

    struct Bounds {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    // The world's look this frame: the scene's Environment, else the settings.
    struct Look {
        glm::vec3 skyTop, skyHorizon, ambientSky, ambientGround, sunDirection, sunColor;
        float shadowStrength;
    };
    Look CurrentLook() const;
    // shadowFocus/shadowReach: the ball the shadow map covers; blobs are kept outside it.
    void Collect(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& shadowFocus, float shadowReach);
    const Bounds& BoundsOf(const Mesh& mesh);
    void DrawBatches(bool transparent);
    void DrawList(const std::vector<Batch>& list);
    void DrawShadows(const glm::mat4& viewProj);
    void DrawShadowMap(const Look& look, const glm::vec3& focus);
    void DrawSky(const Look& look, const glm::mat4& viewProj);
    void DrawWater(const Look& look, const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& viewDir);
    bool MakeShadowMap(int size);
    GpuMesh& Upload(const Mesh& mesh);
    void SetLightUniforms(const Look& look, const glm::vec3& eye, const glm::vec3& viewDir);

    Window& window_;
    RenderSettings settings_;
    RenderStats stats_;
    ShaderProgram meshShader_, shadowShader_, depthShader_, skyShader_, waterShader_;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0, skyVao_ = 0;
    unsigned waterVao_ = 0, waterGrid_ = 0, waterCells_ = 0;
    int waterIndexCount_ = 0;
    int shadowMapSize_ = 0;
    bool shadowMapDrawn_ = false;  // this frame
    glm::mat4 lightViewProj_{1.0f};
    std::unordered_map<uint32_t, std::unique_ptr<GpuMesh>> meshes_;
    // Meshes stay alive while their GPU copies do.
    std::unordered_map<uint32_t, std::shared_ptr<const Mesh>> meshOwners_;
    std::unordered_map<uint32_t, size_t> batchOf_;  // mesh id to index in the batch lists
    std::unordered_map<uint32_t, Bounds> bounds_;   // by mesh id, blend shapes included
    std::vector<Batch> opaque_, transparent_;
    std::vector<Batch> casters_;  // the opaque instances within the shadow map's reach
    std::unordered_map<uint32_t, size_t> casterOf_;
    std::vector<glm::vec4> shadows_;  // x, y, z, radius
    unsigned instanceBuffer_ = 0;
    unsigned shadowVao_ = 0, shadowQuad_ = 0, shadowInstances_ = 0;
    std::unique_ptr<UiPainter> ui_;
};

// Opens nothing: installs a renderer for an open window into the Render slot.
// Returns the renderer, or null with a message in error.
Renderer* InstallRenderer(Context& ctx, Window& window, std::string& error);

}  // namespace bb
