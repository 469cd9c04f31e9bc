/*
 * Draws the world once per Step with OpenGL. Draw clears the window, settles the look of the frame
 * and lets Collect sort the visible renderers into batches, one per mesh and list; then it draws
 * the shadow map, sky, opaque meshes, water, blob shadows, transparent meshes and the UI, in that
 * order. DrawList uploads a mesh the first time it is drawn, and Draw frees copies that have gone
 * unused. The passes share GL state as well as lightViewProj_ and shadowMapDrawn_, so their order
 * matters. Init has to succeed before the first Step, and a current GL context is needed
 * throughout, destruction included.
 */
#include "engine/render/Renderer.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Water.h"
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
layout(location = 8) in vec3 iWeights;  // blend shapes 0 and 1, then the rim light
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uEye;
uniform vec3 uViewDir;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vAmbient;
out vec3 vDirect;
out vec3 vShadowAt;
out float vAlpha;
out float vDepth;
void main() {
    vec4 local = vec4(aPosition + aShape0 * iWeights.x + aShape1 * iWeights.y, 1.0);
    vec3 world = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    // For rotation times scale, dividing by the squared column lengths gives
    // the inverse transpose, so normals stay right under non-uniform scale.
    vec3 columns2 = iRow0.xyz * iRow0.xyz + iRow1.xyz * iRow1.xyz + iRow2.xyz * iRow2.xyz;
    vec3 m = aNormal / columns2;
    vec3 n = normalize(vec3(dot(iRow0.xyz, m), dot(iRow1.xyz, m), dot(iRow2.xyz, m)));
    // Lit per vertex: the faces are low-poly, and the software rasteriser
    // then carries only two colours, a shadow-map point and a depth to each
    // pixel. Wrapped diffuse keeps the side away from the sun readable; the
    // sky's light comes from above, the ground's bounce from below.
    float diffuse = max((dot(n, -uLightDir) + 0.2) / 1.2, 0.0);
    vec3 albedo = aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a);
    vAmbient = albedo * mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    // A rim light on what asks for it (the hero): the faces turned away from the eye catch a warm
    // white, so its outline reads against a crowd of the same sizes and colours. Unshadowed.
    // Weighted to the edges that face up (head, shoulders, arms), which outline the figure, more than to
    // the creases where one part meets another.
    float edge = 1.0 - max(dot(n, normalize(uEye - world)), 0.0);
    vAmbient += iWeights.z * edge * edge * edge * (0.3 + 0.7 * max(n.y, 0.0)) * vec3(1.0, 0.93, 0.78);
    vDirect = albedo * uLightColor * diffuse * 0.7;
    vAlpha = iColor.a;
    // The orthographic light view is affine, so its coordinates interpolate exactly.
    vShadowAt = (uLightViewProj * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    // Depth along the view axis is affine in world space, so it interpolates
    // exactly even across a huge ground triangle (a distance would not).
    vDepth = dot(world - uEye, uViewDir);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Shadow takes away direct light only: at strength 0.6 a fully shadowed point keeps 0.4 of vDirect
// and all of vAmbient. Points outside the map, or any point when it is off, stay lit. Fog grows
// linearly with depth: from 40 to 140, a depth of 90 is half fogged; the 0.001 keeps equal start
// and end from dividing by zero.
constexpr const char* kMeshFragment = R"(
in vec3 vAmbient;
in vec3 vDirect;
in vec3 vShadowAt;
in float vAlpha;
in float vDepth;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uShadow;  // strength, on, texel size
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
layout(location = 0) out vec4 fragColor;
void main() {
    float lit = 1.0;
    if (uShadow.y > 0.5 && vShadowAt.x > 0.0 && vShadowAt.x < 1.0 && vShadowAt.y > 0.0 && vShadowAt.y < 1.0 &&
        vShadowAt.z < 1.0) {
        // One filtered lookup: the map compares four texels and blends them.
        lit = texture(uShadowMap, vShadowAt);
    }
    vec3 color = vAmbient + vDirect * (1.0 - uShadow.x * (1.0 - lit));
    float fog = uFog.z * clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vAlpha);
}
)";

// The depth of what the sun sees, for the shadow map.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aShape0;
layout(location = 3) in vec3 aShape1;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 8) in vec2 iWeights;
uniform mat4 uViewProj;
void main() {
    vec4 local = vec4(aPosition + aShape0 * iWeights.x + aShape1 * iWeights.y, 1.0);
    vec3 world = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The shadow map's framebuffer has no colour attachment, so this output goes nowhere; the depth is
// what the pass is for.
constexpr const char* kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Water: a grid over the sheet, moved by swells and small waves and by the
// rings of splashes, shaded per vertex (crests lighter, the sky's colour on
// the faces turned from the eye, a glint of the sun).
constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec2 aGrid;
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform vec2 uSize;
uniform float uTime;
uniform float uWave;
uniform vec4 uRings[4];  // x, z, age, strength
uniform vec3 uEye;
uniform vec3 uViewDir;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform vec3 uFoam;
out vec3 vColor;
out float vDepth;
// Height and its slope (d/dx, d/dz) of a sum of travelling waves.
vec3 Waves(vec2 p, float t) {
    vec3 w = vec3(0.0);
    vec4 k = vec4(0.31, 0.23, 0.9, 1.3);
    vec2 d0 = vec2(0.8, 0.6), d1 = vec2(-0.5, 0.87), d2 = vec2(0.2, -0.98), d3 = vec2(-0.9, -0.3);
    float a0 = dot(d0, p) * k.x + t * 1.1, a1 = dot(d1, p) * k.y + t * 0.8;
    float a2 = dot(d2, p) * k.z + t * 2.1, a3 = dot(d3, p) * k.w + t * 2.6;
    w.x = 0.55 * sin(a0) + 0.45 * sin(a1) + 0.14 * sin(a2) + 0.1 * sin(a3);
    w.yz = 0.55 * k.x * cos(a0) * d0 + 0.45 * k.y * cos(a1) * d1 + 0.14 * k.z * cos(a2) * d2 +
           0.1 * k.w * cos(a3) * d3;
    return w;
}
void main() {
    vec2 p = uCentre.xz + aGrid * uSize;
    vec3 w = Waves(p, uTime) * uWave;
    float foam = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec4 r = uRings[i];
        float age = r.z;
        if (age > 4.0) continue;
        vec2 off = p - r.xy;
        float d = length(off);
        float front = age * 3.2 + 0.3;
        float band = exp(-(d - front) * (d - front) / 0.5) * exp(-age * 0.9) * r.w;
        float inner = exp(-d * d / (0.6 + age)) * max(0.0, 1.0 - age * 1.5) * r.w;
        w.x += band * 0.28 * cos((d - front) * 3.0) + inner * 0.35;
        vec2 dir = d > 0.001 ? off / d : vec2(0.0);
        w.yz += dir * band * -0.28 * 3.0 * sin((d - front) * 3.0);
        foam += band * 0.9 + inner;
    }
    vec3 world = vec3(p.x, uCentre.y + w.x, p.y);
    vec3 n = normalize(vec3(-w.y, 1.0, -w.z));
    vec3 toEye = normalize(uEye - world);
    float facing = clamp(dot(n, toEye), 0.0, 1.0);
    float crest = clamp(w.x / max(uWave, 0.001) * 0.5 + 0.5, 0.0, 1.0);
    vec3 base = mix(uDeep, uShallow, crest * 0.8);
    // Faces turned from the eye show more of the sky.
    vec3 color = mix(uSkyTop * 0.9 + base * 0.2, base, 0.35 + 0.65 * facing);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    color *= 0.7 + 0.35 * diffuse;
    float glint = pow(max(dot(reflect(uLightDir, n), toEye), 0.0), 24.0);
    color += uLightColor * glint * 0.45;
    color = mix(color, uFoam, clamp(foam, 0.0, 1.0));
    vColor = color;
    vDepth = dot(world - uEye, uViewDir);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The same fog formula as in kMeshFragment, so that water and the ground beside it fade alike.
// Alpha is 1: the sheet is opaque.
constexpr const char* kWaterFragment = R"(
in vec3 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec3 uFog;
layout(location = 0) out vec4 fragColor;
void main() {
    float fog = uFog.z * clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(vColor, uFogColor, fog), 1.0);
}
)";

// The grid's cells across and along a sheet of water.
constexpr int kWaterCellsX = 40, kWaterCellsZ = 56;

// The sky behind the world: the horizon's colour (the fog's) rising to the top colour.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProj;
out vec3 vRay;
void main() {
    vec4 farPoint = uInverseViewProj * vec4(aCorner, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProj * vec4(aCorner, -1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

// The y of the unit ray is the sine of its height above the horizon, so the top colour is reached
// at 0.55, about 33 degrees up. The square root lifts the blend early: at 0.275 smoothstep gives
// 0.5 and the mix is 0.71. Rays below the horizon keep the horizon's colour.
constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
    float up = normalize(vRay).y;
    float t = smoothstep(0.0, 0.55, up);
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, sqrt(t)), 1.0);
}
)";

// Lays the unit quad flat in the xz plane around iBlob.xyz, with iBlob.w as the radius: at radius
// 0.5, corner (1, -1) lands 0.5 along +x and 0.5 along -z.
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

// Full opacity out to 0.45 of the radius, then a smooth fall to nothing at 1, so the quad's
// corners, at about 1.41, do not show. With opacity 0.38, r = 0.725 gives 0.19.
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

// Owns the GL names of one uploaded mesh and deletes them when destroyed. Keep it behind its
// unique_ptr: a copy would delete the same names twice. lastUsed is the clock's frame count at the
// last draw.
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
    // Each GpuMesh deletes its GL objects as it goes, while the context is still expected to be
    // current.
    meshes_.clear();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (shadowQuad_) glDeleteBuffers(1, &shadowQuad_);
    if (shadowInstances_) glDeleteBuffers(1, &shadowInstances_);
    if (shadowVao_) glDeleteVertexArrays(1, &shadowVao_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (waterVao_) glDeleteVertexArrays(1, &waterVao_);
    if (waterGrid_) glDeleteBuffers(1, &waterGrid_);
    if (waterCells_) glDeleteBuffers(1, &waterCells_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
}

// Builds the shaders, the water grid, the quad shared by blobs and sky, and the UI painter. The
// first failure returns false with error from the step that failed, and leaves the later objects
// unmade; the destructor tests each name for that reason.
bool Renderer::Init(std::string& error) {
    if (!meshShader_.Build(kMeshVertex, kMeshFragment, error)) return false;
    if (!shadowShader_.Build(kShadowVertex, kShadowFragment, error)) return false;
    if (!depthShader_.Build(kDepthVertex, kDepthFragment, error)) return false;
    if (!skyShader_.Build(kSkyVertex, kSkyFragment, error)) return false;
    if (!waterShader_.Build(kWaterVertex, kWaterFragment, error)) return false;
    {
        std::vector<float> grid;
        std::vector<uint32_t> cells;
        // One more row and column of points than cells: 41 * 57 = 2337. Coordinates run from -0.5
        // to 0.5, so the shader's uCentre + aGrid * uSize spans exactly the sheet's size, with
        // column 20 on its middle.
        for (int z = 0; z <= kWaterCellsZ; ++z)
            for (int x = 0; x <= kWaterCellsX; ++x)
                grid.insert(grid.end(), {float(x) / kWaterCellsX - 0.5f, float(z) / kWaterCellsZ - 0.5f});
        for (int z = 0; z < kWaterCellsZ; ++z)
            for (int x = 0; x < kWaterCellsX; ++x) {
                // The corners of a cell: b is the next point in the row, c and d are a row further
                // on. For x = 0, z = 1 they are 41, 42, 82 and 83.
                const uint32_t a = uint32_t(z * (kWaterCellsX + 1) + x), b = a + 1;
                const uint32_t c = a + uint32_t(kWaterCellsX + 1), d = c + 1;
                // Clockwise seen from above, as the engine's outward faces are.
                cells.insert(cells.end(), {a, c, d, a, d, b});
            }
        glGenVertexArrays(1, &waterVao_);
        glBindVertexArray(waterVao_);
        glGenBuffers(1, &waterGrid_);
        glBindBuffer(GL_ARRAY_BUFFER, waterGrid_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glGenBuffers(1, &waterCells_);
        // The element buffer binding is stored in the vertex array, so it has to be made while
        // waterVao_ is bound; DrawWater then binds the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, waterCells_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cells.size() * sizeof(uint32_t)), cells.data(),
                     GL_STATIC_DRAW);
        waterIndexCount_ = GLsizei(cells.size());
        glBindVertexArray(0);
    }
    // Has to exist before the first Upload, which binds it; its contents are replaced for each
    // batch in DrawList.
    glGenBuffers(1, &instanceBuffer_);

    // Two triangles over the square from -1 to 1, as six plain corners without indices. For the
    // sky these are already clip coordinates.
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
    // An attribute remembers the buffer bound at this call, so location 1 reads shadowInstances_
    // and location 0 the quad. DrawShadows later refills the same buffer name, so this stays
    // valid.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Advances once per instance: all six corners of a quad share one blob.
    glVertexAttribDivisor(1, 1);
    // The sky is the same quad, corner by corner, over the whole view.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowQuad_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    ui_ = std::make_unique<UiPainter>();
    return ui_->Init(error);
}

void Renderer::Step(const Clock& /*clock*/) { Draw(); }

// Returns the GPU copy of a mesh, made on the first request for its id. Later changes to the CPU
// mesh do not reach it. The copy lives on the heap, so the reference holds until Draw frees it.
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
    // Locations and offsets have to match the inputs of both kMeshVertex and kDepthVertex, as one
    // vertex array serves the two shaders.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Mesh::Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Mesh::Vertex, normal));
    // Shape s goes to location 2 + s: shape 1 is location 3, and starts 12 bytes after shape 0.
    for (int s = 0; s < Mesh::kBlendShapes; ++s) {
        glEnableVertexAttribArray(GLuint(2 + s));
        glVertexAttribPointer(GLuint(2 + s), 3, GL_FLOAT, GL_FALSE, stride,
                              (void*)(offsetof(Mesh::Vertex, shape) + sizeof(glm::vec3) * size_t(s)));
    }
    glEnableVertexAttribArray(9);
    // Normalised, so byte 255 reaches the shader as 1.0.
    glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Mesh::Vertex, color));
    glGenBuffers(1, &g.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    g.indexCount = GLsizei(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Switches on the per-instance inputs 4 to 8. Their pointers are set in DrawList, once the
    // batch's data is in the buffer.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbound so that a later element buffer binding cannot replace the one stored in this vertex
    // array.
    glBindVertexArray(0);
    return g;
}

namespace {

// The six planes of the view, normalised, pointing inwards.
struct ViewPlanes {
    glm::vec4 planes[6];
    explicit ViewPlanes(const glm::mat4& viewProj) {
        // glm stores columns, so after the transpose m[i] is row i of viewProj, and clip x is
        // dot(m[0], p). A point is inside when -w <= x <= w, which gives m[3] + m[0] >= 0 and m[3]
        // - m[0] >= 0; y and z follow the same way, with GL's depth from -w to w.
        const glm::mat4 m = glm::transpose(viewProj);
        const glm::vec4 raw[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        // Divided by the length of the normal, so that the plane equation yields a distance in
        // world units that can be compared with a radius.
        for (int i = 0; i < 6; ++i) planes[i] = raw[i] / glm::length(glm::vec3(raw[i]));
    }
    // Whether a sphere lies entirely outside one of the planes.
    bool Outside(const glm::vec3& centre, float radius) const {
        // With radius 2, a centre 3 behind a plane is outside and one 1.5 behind is not. A sphere
        // near a corner of the view may pass though it is not visible; that costs a draw but loses
        // nothing.
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
        return false;
    }
};

}  // namespace

// The sphere around a mesh in its own space, worked out on the first request for its id and kept.
// The centre is the middle of the box round the rest positions; an empty mesh gets the origin and
// no reach.
const Renderer::Bounds& Renderer::BoundsOf(const Mesh& mesh) {
    auto [it, fresh] = bounds_.try_emplace(mesh.Id());
    if (!fresh) return it->second;
    // Starts inside out, so the first vertex sets both corners.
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

// Fills this frame's lists from the world: opaque and transparent batches, shadow casters and
// blobs. A shadowReach of 0 means no shadow map, so nothing is added to the casters and no blob is
// left out for being near. Casters count out to 1.5 times the reach plus their own radius, because
// the corners of the square map lie about 1.41 reaches from its middle.
void Renderer::Collect(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& shadowFocus,
                       float shadowReach) {
    // Batches are rebuilt every frame, so none outlives the mesh it names.
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    batchOf_.clear();
    casterOf_.clear();
    shadows_.clear();
    World& world = EngineWorld();
    const ViewPlanes view(viewProj);
    for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
        const auto& mesh = r->GetMesh();
        if (!mesh || !r->ActiveAndEnabled()) continue;
        Instance inst;
        const glm::mat4 m = r->GetTransform().WorldMatrix();
        const Bounds& bounds = BoundsOf(*mesh);
        // The longest column is the largest scale on an axis, so the sphere still encloses a mesh
        // scaled unevenly: a scale of (1, 2, 1) counts as 2.
        const float scale =
            std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        const glm::vec3 centre = glm::vec3(m * glm::vec4(bounds.centre, 1.0f));
        if (view.Outside(centre, bounds.radius * scale)) {
            ++stats_.culled;
            continue;
        }
        // glm indexes column first, so row r gathers element r of each column, with the
        // translation in w. The last row of an affine matrix is always 0, 0, 0, 1 and is not sent.
        for (int row = 0; row < 3; ++row) inst.rows[row] = glm::vec4(m[0][row], m[1][row], m[2][row], m[3][row]);
        const glm::vec4 color = glm::clamp(r->GetColor(), 0.0f, 1.0f);
        // The clamp above keeps the bytes in range; a channel of 1.5 would not fit in one.
        inst.color = glm::u8vec4(glm::round(color * 255.0f));
        inst.weights = glm::u8vec4(0);
        // Weights run to 100 and bytes to 255, hence 2.55: a weight of 40 becomes 102, which the
        // shader sees as 0.4. Without a source the weights stay 0 and the mesh is at rest.
        if (const SkinnedMesh* shapes = r->shapeSource.Get())
            inst.weights = glm::u8vec4(std::lround(shapes->GetBlendShapeWeight(0) * 2.55f),
                                       std::lround(shapes->GetBlendShapeWeight(1) * 2.55f), 0, 0);
        // The rim travels in the third weight. It is written last because the assignment above
        // sets that byte to 0.
        inst.weights.z = uint8_t(std::lround(std::clamp(r->rim, 0.0f, 1.0f) * 255.0f));
        // An alpha of 0.999 or more rounds to byte 255 anyway, so treating it as opaque changes
        // nothing in the picture.
        const bool transparent = color.a < 0.999f;
        auto& list = transparent ? transparent_ : opaque_;
        // Far away, the coarser version of the mesh (it lives as long as the mesh does).
        const bool far = mesh->far && glm::distance(centre, eye) > mesh->farFrom * scale;
        // The switch distance grows with size: a farFrom of 16 at scale 2 changes over 32 units
        // from the eye.
        const Mesh* drawn = far ? mesh->far.get() : mesh.get();
        // Mesh ids and the list choice make the batch key; see batchOf_.
        const uint32_t key = drawn->Id() * 2u + (transparent ? 1u : 0u);
        // Mesh 7 has key 14 when opaque and 15 when transparent. The map holds a position in the
        // list, not a pointer, because push_back may move the batches.
        auto it = batchOf_.find(key);
        if (it == batchOf_.end()) {
            it = batchOf_.emplace(key, list.size()).first;
            list.push_back({drawn, {}});
            // Recorded under the id of the mesh really drawn, the key its GPU copy has too, so
            // that Draw can drop both together.
            meshOwners_[drawn->Id()] = far ? mesh->far : mesh;
        }
        list[it->second].instances.push_back(inst);
        // Only what stands within the shadow map's reach is drawn into it.
        if (!transparent && shadowReach > 0.0f && r->castShadows &&
            glm::distance(centre, shadowFocus) < shadowReach * 1.5f + bounds.radius * scale) {
            // The coarser version casts the same shadow for fewer triangles.
            const Mesh* caster = mesh->far ? mesh->far.get() : mesh.get();
            // Recorded separately, since near the camera the fine mesh is drawn while its far
            // version casts.
            meshOwners_[caster->Id()] = mesh->far ? mesh->far : mesh;
            auto c = casterOf_.find(caster->Id());
            if (c == casterOf_.end()) {
                c = casterOf_.emplace(caster->Id(), casters_.size()).first;
                casters_.push_back({caster, {}});
            }
            casters_[c->second].instances.push_back(inst);
        }
    }
    if (!settings_.blobShadows) return;
    for (BlobShadow* s : world.FindAll<BlobShadow>()) {
        if (!s->ActiveAndEnabled()) continue;
        const Transform& root = s->GetTransform();
        const SceneObject* anchor = s->anchor.Get();
        // An anchor moves the blob in x and z; the height below still comes from the root.
        const glm::vec3 at = anchor ? anchor->GetTransform().Position() : root.Position();
        // Near the camera the shadow map shows the real shadow.
        if (shadowReach > 0.0f && glm::distance(at, shadowFocus) < shadowReach) continue;
        const float radius = settings_.blobShadowRadius * root.LossyScale().x;
        // Raised 0.02 so that it does not lie in the same plane as ground at the root's height.
        // The w is the radius: 0.42 at scale 2 gives 0.84.
        shadows_.push_back({at.x, root.Position().y + 0.02f, at.z, radius});
    }
}

// Settles the frame's colours and sun in three layers: the settings with a built-in sun, then an
// active Environment over all of it, then a live Light over the sun's direction and colour alone.
// The first layer is filled by position, so it has to follow the order of Look's members.
Renderer::Look Renderer::CurrentLook() const {
    Look look{settings_.skyTop,
              settings_.fogColor,
              settings_.ambientSky,
              settings_.ambientGround,
              glm::vec3(0.35f, -0.8f, 0.45f),
              glm::vec3(1.0f, 0.96f, 0.9f),
              settings_.shadowStrength};
    if (const Environment* env = Environment::Main()) {
        look.skyTop = env->skyTop;
        look.skyHorizon = env->skyHorizon;
        look.ambientSky = env->ambientSky;
        look.ambientGround = env->ambientGround;
        look.sunDirection = env->sunDirection;
        look.sunColor = env->sunColor * env->sunIntensity;
        look.shadowStrength = env->shadowStrength;
    }
    if (const Light* light = Light::Main()) {
        look.sunDirection = light->Direction();
        look.sunColor = light->color * light->intensity;
    }
    // A direction of no length cannot be normalised without dividing by zero, so the sun then
    // shines straight down.
    if (glm::length(look.sunDirection) < 1e-4f) look.sunDirection = glm::vec3(0, -1, 0);
    // The shaders use it in dot products as a unit vector.
    look.sunDirection = glm::normalize(look.sunDirection);
    return look;
}

// Sends the look to the mesh shader, which has to be in use already because glUniform calls act on
// the current program. Call it after the shadow pass: it reads lightViewProj_ and shadowMapDrawn_
// from there.
void Renderer::SetLightUniforms(const Look& look, const glm::vec3& eye, const glm::vec3& viewDir) {
    glUniform3fv(meshShader_.Uniform("uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(meshShader_.Uniform("uViewDir"), 1, glm::value_ptr(viewDir));
    glUniform3fv(meshShader_.Uniform("uLightDir"), 1, glm::value_ptr(look.sunDirection));
    glUniform3fv(meshShader_.Uniform("uLightColor"), 1, glm::value_ptr(look.sunColor));
    glUniform3fv(meshShader_.Uniform("uAmbientSky"), 1, glm::value_ptr(look.ambientSky));
    glUniform3fv(meshShader_.Uniform("uAmbientGround"), 1, glm::value_ptr(look.ambientGround));
    glUniform3fv(meshShader_.Uniform("uFogColor"), 1, glm::value_ptr(look.skyHorizon));
    glUniform3f(meshShader_.Uniform("uFog"), settings_.fogStart, settings_.fogEnd, settings_.fog ? 1.0f : 0.0f);
    glUniformMatrix4fv(meshShader_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    // The shadow map sits on texture unit 1, and unit 0 is made active again so that later texture
    // binds go there.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    // A sampler takes the number of the texture unit, not the name of the texture.
    glUniform1i(meshShader_.Uniform("uShadowMap"), 1);
    // With the second value at 0 the shader skips the lookup, so a map that was not drawn this
    // frame has no effect.
    glUniform3f(meshShader_.Uniform("uShadow"), look.shadowStrength, shadowMapDrawn_ ? 1.0f : 0.0f,
                shadowMapSize_ > 0 ? 1.0f / float(shadowMapSize_) : 0.0f);
}

// Makes the depth texture and its framebuffer, or keeps them when the size has not changed. On
// failure shadowMapSize_ is 0, which matches no request, so the next frame tries again.
bool Renderer::MakeShadowMap(int size) {
    if (shadowTexture_ && shadowMapSize_ == size) return true;
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison is what makes the texture readable through sampler2DShadow: a lookup gives 1
    // where the point is no deeper than the stored depth, so lit, and 0 behind it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so no colour buffer is named for drawing or reading; desktop
    // GL may otherwise call the framebuffer incomplete. OpenGL ES has only the array form,
    // glDrawBuffers.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowMapSize_ = ok ? size : 0;
    return ok;
}

// Draws casters_ from the sun into the depth texture, so Collect has to run first. It leaves the
// viewport at the map's size and the scissor test off; Draw puts both back. If the map cannot be
// made, shadowMapDrawn_ stays false and the frame goes on without it.
void Renderer::DrawShadowMap(const Look& look, const glm::vec3& focus) {
    const int size = std::clamp(settings_.shadowMapSize, 256, 4096);
    if (!MakeShadowMap(size)) return;
    const float reach = settings_.shadowRange;
    // The sun's view from the origin, moved to the focus in whole texels, so
    // that shadows do not crawl as the camera moves.
    const glm::vec3 dir = look.sunDirection;
    // lookAt needs an up vector that is not parallel to the view, so a sun within about 8 degrees
    // of vertical uses z instead of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    glm::vec3 at = glm::vec3(view * glm::vec4(focus, 1.0f));
    // The size of one texel in world units: a range of 24 on a map of 1024 gives 48 / 1024 =
    // 0.046875. A focus at x = 1 then snaps down to texel 21, at 0.984375.
    const float texel = 2.0f * reach / float(size);
    at.x = std::floor(at.x / texel) * texel;
    at.y = std::floor(at.y / texel) * texel;
    const float depth = reach + 40.0f;  // casters above the ball (a flying character) still cast
    // With a reach of 24 the box is 48 wide and high, and runs from 64 before the focus, towards
    // the sun, to 24 behind it. The NO variant maps depth to -1..1, as GL clips it.
    const glm::mat4 proj =
        glm::orthoLH_NO(at.x - reach, at.x + reach, at.y - reach, at.y + reach, at.z - depth, at.z + reach);
    lightViewProj_ = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    // The scissor test limits clears as well as draws, and the rectangle in force belongs to the
    // window's picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The faces turned from the sun make the map: a lit face never shadows itself.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, more on slanted faces, so that rounding
    // does not put a surface in its own shadow.
    glPolygonOffset(1.0f, 2.0f);
    depthShader_.Use();
    glUniformMatrix4fv(depthShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    // The depth shader reads only some of the mesh inputs, at the same locations, so the ordinary
    // batch drawing serves here too.
    DrawList(casters_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowMapDrawn_ = true;
}

// Draws each visible sheet with the one shared grid, stretched by uniforms. State common to all
// sheets is set at the first visible one, so a scene without water in view pays for none of it. It
// leaves the water shader in use.
void Renderer::DrawWater(const Look& look, const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& viewDir) {
    bool first = true;
    for (Water* w : EngineWorld().FindAll<Water>()) {
        if (!w->ActiveAndEnabled()) continue;
        const glm::vec3 centre = w->GetTransform().Position();
        // Half the diagonal encloses the flat sheet, and 1 more allows for waves: a size of 8 by 6
        // gives 0.5 * 10 + 1 = 6.
        if (ViewPlanes(viewProj).Outside(centre, 0.5f * glm::length(w->size) + 1.0f)) continue;
        if (first) {
            waterShader_.Use();
            glUniformMatrix4fv(waterShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(waterShader_.Uniform("uEye"), 1, glm::value_ptr(eye));
            glUniform3fv(waterShader_.Uniform("uViewDir"), 1, glm::value_ptr(viewDir));
            glUniform3fv(waterShader_.Uniform("uLightDir"), 1, glm::value_ptr(look.sunDirection));
            glUniform3fv(waterShader_.Uniform("uLightColor"), 1, glm::value_ptr(look.sunColor));
            glUniform3fv(waterShader_.Uniform("uSkyTop"), 1, glm::value_ptr(look.skyTop));
            glUniform3fv(waterShader_.Uniform("uFogColor"), 1, glm::value_ptr(look.skyHorizon));
            glUniform3f(waterShader_.Uniform("uFog"), settings_.fogStart, settings_.fogEnd,
                        settings_.fog ? 1.0f : 0.0f);
            glBindVertexArray(waterVao_);
            // Both sides are drawn, so the surface also shows from below.
            glDisable(GL_CULL_FACE);
            first = false;
        }
        glUniform3fv(waterShader_.Uniform("uCentre"), 1, glm::value_ptr(centre));
        glUniform2f(waterShader_.Uniform("uSize"), w->size.x, w->size.y);
        glUniform1f(waterShader_.Uniform("uTime"), w->Time());
        glUniform1f(waterShader_.Uniform("uWave"), w->waveHeight);
        glUniform3fv(waterShader_.Uniform("uDeep"), 1, glm::value_ptr(glm::vec3(w->deep)));
        glUniform3fv(waterShader_.Uniform("uShallow"), 1, glm::value_ptr(glm::vec3(w->shallow)));
        glUniform3fv(waterShader_.Uniform("uFoam"), 1, glm::value_ptr(glm::vec3(w->foam)));
        glm::vec4 rings[Water::kRings];
        for (int i = 0; i < Water::kRings; ++i) {
            const Water::Ring& r = w->Rings()[size_t(i)];
            // The component order is the one uRings documents: x, z, age, strength. The shader's
            // array and its loop have four entries, so Water::kRings has to change together with
            // them.
            rings[i] = {r.x, r.z, r.age, r.strength};
        }
        glUniform4fv(waterShader_.Uniform("uRings"), Water::kRings, glm::value_ptr(rings[0]));
        glDrawElements(GL_TRIANGLES, waterIndexCount_, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += waterIndexCount_ / 3;
    }
    // Culling goes back on only if a sheet turned it off.
    if (!first) glEnable(GL_CULL_FACE);
}

// Fills the picture behind everything, so it has to come before the meshes: it neither tests nor
// writes depth, and whatever follows draws over it. Depth testing and culling are left off; Draw
// switches them on next.
void Renderer::DrawSky(const Look& look, const glm::mat4& viewProj) {
    skyShader_.Use();
    // The shader takes each corner back through the inverse at the near and far planes; the
    // difference is the viewing ray there.
    const glm::mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(skyShader_.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skyShader_.Uniform("uSkyTop"), 1, glm::value_ptr(look.skyTop));
    glUniform3fv(skyShader_.Uniform("uSkyHorizon"), 1, glm::value_ptr(look.skyHorizon));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer::DrawBatches(bool transparent) { DrawList(transparent ? transparent_ : opaque_); }

// Draws each batch with one instanced call, using whatever shader the caller has made current. The
// mesh and depth passes both come through here.
void Renderer::DrawList(const std::vector<Batch>& list) {
    const uint64_t frame = EngineClock().FrameCount();
    for (const Batch& b : list) {
        if (b.instances.empty()) continue;
        GpuMesh& g = Upload(*b.mesh);
        // Also stamped by the shadow pass, so a far mesh that only casts keeps its GPU copy.
        g.lastUsed = frame;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Orphan the buffer each batch so the driver never waits on the last draw.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instances.size() * sizeof(Instance)), b.instances.data(),
                     GL_STREAM_DRAW);
        const GLsizei stride = sizeof(Instance);
        // Pointers belong to the bound vertex array and read the buffer bound now. Row 2 goes to
        // location 6, 32 bytes into the instance; strides and offsets have to follow the layout of
        // Instance.
        for (GLuint row = 0; row < 3; ++row)
            glVertexAttribPointer(4 + row, 4, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(glm::vec4) * row));
        glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Instance, color));
        glVertexAttribPointer(8, 3, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Instance, weights));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instances.size()));
        ++stats_.drawCalls;
        stats_.instances += int(b.instances.size());
        // Multiplied as long long, since triangles times instances can outgrow an int.
        stats_.triangles += (long long)(g.indexCount / 3) * (long long)b.instances.size();
    }
}

// Draws the blobs in one instanced call, each a vec4 as iBlob expects. Depth testing is still on
// from Draw, so walls and characters in front hide them.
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
    // No depth is written, so overlapping blobs do not cut each other off and the ground's depth
    // stays as it was.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A negative offset pulls the quads towards the eye, so they win the depth test against the
    // ground just beneath.
    glPolygonOffset(-1.0f, -4.0f);
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(shadows_.size()));
    ++stats_.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws one whole frame. Opaque things come first to fill the depth buffer, and what blends comes
// after, over finished colours. Without a camera the world is skipped, but the background and the
// UI are still drawn.
void Renderer::Draw() {
    stats_ = {};
    const glm::ivec2 drawable = window_.DrawableSize();
    const PixelRect vp = window_.Viewport();
    // The bars around the letterboxed picture are black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // An empty picture leaves nothing to draw, and going on would divide by a zero height for the
    // aspect ratio.
    if (vp.width <= 0 || vp.height <= 0) return;
    // In a drawable 1000 high, a picture 600 high that starts 100 from the top has its bottom row
    // at 1000 - 100 - 600 = 300.
    const int glY = drawable.y - vp.y - vp.height;  // GL counts rows from the bottom
    glViewport(vp.x, glY, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    // From here clears touch the picture alone, so the second clear leaves the black bars as they
    // are.
    glScissor(vp.x, glY, vp.width, vp.height);

    const Camera* camera = Camera::Main();
    const Look look = CurrentLook();
    const glm::vec4 clear = camera ? camera->clearColor : glm::vec4(look.skyHorizon, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glm::mat4 viewProj(1.0f);
    // Reset each frame, so that an earlier frame's map is not used when this one draws none.
    shadowMapDrawn_ = false;
    if (camera) {
        viewProj = camera->ProjectionMatrix(float(vp.width) / float(vp.height)) * camera->ViewMatrix();
        const glm::vec3 eye = camera->GetTransform().Position();
        const glm::vec3 forward = camera->GetTransform().Forward();
        const glm::vec3 focus = eye + forward * settings_.shadowRange;
        Collect(viewProj, eye, focus, settings_.shadowMap ? settings_.shadowRange : 0.0f);
        if (settings_.shadowMap) {
            DrawShadowMap(look, focus);
            // Undoes what the shadow pass changed; the scissor rectangle itself was kept and only
            // needs switching on.
            glViewport(vp.x, glY, vp.width, vp.height);
            glEnable(GL_SCISSOR_TEST);
        }
        if (settings_.sky) DrawSky(look, viewProj);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // see Mesh: outward faces wind clockwise on screen
        meshShader_.Use();
        glUniformMatrix4fv(meshShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        SetLightUniforms(look, eye, forward);
        DrawBatches(false);
        DrawWater(look, viewProj, eye, forward);
        DrawShadows(viewProj);
        if (!transparent_.empty()) {
            // Water and blobs may have put their own shaders in use since the opaque pass. The
            // uniforms set before are still there, as they belong to the program.
            meshShader_.Use();
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent faces are still tested against the opaque depth, but write none, so one
            // does not hide another drawn later.
            glDepthMask(GL_FALSE);
            DrawBatches(true);
            // Has to be on again before the next frame, because glClear leaves the depth buffer
            // alone while depth writes are off.
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glDisable(GL_CULL_FACE);
    }
    const UiDrawList& list = EngineUiDrawList();
    // Comes last, over the finished world. Without a camera it gets a null pointer and the
    // identity matrix.
    stats_.drawCalls += ui_->Draw(list, camera, viewProj, {vp.width, vp.height});
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);

    // Free GPU copies of meshes nobody drew for a while.
    const uint64_t frame = EngineClock().FrameCount();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A mesh last drawn in frame 100 is freed in frame 701. Its owner entry and bounds go with
        // it; if it is drawn again, Collect and Upload make them anew.
        if (frame > it->second->lastUsed + kMeshKeepFrames) {
            meshOwners_.erase(it->first);
            bounds_.erase(it->first);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Builds a renderer and hands it to the context, which then owns it; the returned pointer is for
// use only. When Init fails, the renderer is destroyed, nothing is installed, and null comes back
// with the reason in error.
Renderer* InstallRenderer(Context& ctx, Window& window, std::string& error) {
    auto renderer = std::make_unique<Renderer>(window);
    if (!renderer->Init(error)) return nullptr;
    // Taken before the move, which leaves the unique_ptr empty.
    Renderer* raw = renderer.get();
    ctx.Install(SystemSlot::Render, std::move(renderer));
    return raw;
}

}  // namespace bb
