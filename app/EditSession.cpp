#include "app/EditSession.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/Session.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/WindowInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/EditableScene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWriter.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/shared/GameSettings.h"

namespace bb::app {

namespace {
const glm::vec3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const glm::vec4 kAxisColors[3] = {{0.95f, 0.2f, 0.2f, 1}, {0.3f, 0.9f, 0.3f, 1}, {0.25f, 0.45f, 1.0f, 1}};
const char* const kAxisNames[3] = {"X", "Y", "Z"};
}  // namespace

EditSession::EditSession(const AppOptions& options) : options_(options) {}

EditSession::~EditSession() = default;

int EditSession::ResolveFile() {
    const std::string& s = options_.editScene;
    if (s.find('/') != std::string::npos || s.ends_with(".json")) {
        if (!std::filesystem::is_regular_file(s)) {
            std::fprintf(stderr, "bigbump: --edit: no scene file '%s'\n", s.c_str());
            return kBadUsage;
        }
        file_ = s;
        return kOk;
    }
    if (!SceneManager::Get().CanLoad(s)) {
        std::fprintf(stderr, "bigbump: --edit: no scene '%s' in the build list of %s/build.json\n", s.c_str(),
                     ContentRoot().c_str());
        return kBadUsage;
    }
    file_ = AssetCache::FileOf("scenes/" + s);
    return kOk;
}

int EditSession::Open() {
    Context& ctx = Ctx();
    ctx.headless = options_.headless;
    ctx.random.Seed(options_.seed);
    // Time stands still while editing; nothing that waits on it moves.
    ctx.clock.SetTimeScale(0.0f);
    if (!options_.contentDir.empty()) SetContentRoot(options_.contentDir);
    // The services the scene's components expect to find; none of them is stepped.
    InstallPhysics(ctx);
    InstallTweens(ctx);
    InstallAnimation(ctx);
    InstallUi(ctx);
    InstallAudio(ctx);
    try {
        // A script can pick and drag as a person would, for tests and tools.
        std::unique_ptr<Input> input;
        if (!options_.inputPath.empty()) {
            input = std::make_unique<ScriptedInput>(ScriptedInput::FromFile(options_.inputPath));
        } else {
            auto window = std::make_unique<WindowInput>();
            devices_ = window.get();
            input = std::move(window);
        }
        input_ = input.get();
        ctx.Install(SystemSlot::Input, std::move(input));
        game::GameSettings::LoadDefaultOrThrow();
        InstallScenes(ctx);
        if (int code = ResolveFile(); code != kOk) return code;
        scene_ = EditableScene::Load(file_);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        return kBadContent;
    }
    saved_ = scene_->Document();
    MakeCameraAndHandle();
    FrameAll();
    return kOk;
}

void EditSession::MakeCameraAndHandle() {
    World& w = EngineWorld();
    SceneObject& cam = w.CreateObject("[EDIT] Camera");
    cam.SetTag("MainCamera");  // ahead of any camera the scene brings
    Camera& c = cam.AddComponent<Camera>();
    c.farClip = 4000.0f;
    camera_ = &cam;
    SceneObject& handle = w.CreateObject("[EDIT] Move Handle");
    for (int a = 0; a < 3; ++a) {
        SceneObject& arm = w.CreateObject(std::string("[EDIT] ") + kAxisNames[a], &handle);
        arm.AddComponent<MeshRenderer>(MeshRenderer::Primitive("Box"), kAxisColors[a]);
    }
    handle.SetActive(false);
    handle_ = &handle;
}

void EditSession::FrameAll() {
    glm::vec3 lo(1e30f), hi(-1e30f);
    bool any = false;
    for (const auto& e : scene_->Entries()) {
        SceneObject* o = e.state.live.Get();
        if (!o) continue;
        for (MeshRenderer* m : o->ComponentsInTree<MeshRenderer>()) {
            const glm::vec3 p = m->GetTransform().Position();
            lo = glm::min(lo, p), hi = glm::max(hi, p), any = true;
        }
    }
    if (any) view_.Frame(lo, hi);
}

EditSession::Box EditSession::BoundsOf(const Mesh& mesh) {
    auto it = bounds_.find(&mesh);
    if (it != bounds_.end()) return it->second;
    Box b{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (const auto& v : mesh.vertices) b.lo = glm::min(b.lo, v.position), b.hi = glm::max(b.hi, v.position);
    if (mesh.vertices.empty()) b = {glm::vec3(-0.05f), glm::vec3(0.05f)};
    return bounds_[&mesh] = b;
}

namespace {
// How far along the ray (origin o, direction d) it enters the box, or a
// negative number when it misses or the box is behind.
float RayBox(glm::vec3 o, glm::vec3 d, glm::vec3 lo, glm::vec3 hi) {
    float near = -1e30f, far = 1e30f;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return -1.0f;
            continue;
        }
        float t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0), far = std::min(far, t1);
        if (near > far) return -1.0f;
    }
    if (far < 0.0f) return -1.0f;
    return std::max(near, 0.0f);
}
}  // namespace

// The object under the pointer is the one whose mesh the ray through the
// pixel meets first. (Picking by a sphere round each object's centre let a
// long ground, centred far down the lane, take every click meant for the
// obstacles and characters standing on it.)
SceneObject* EditSession::Pick(glm::vec2 pixel, glm::vec2 viewport) {
    const Camera* cam = camera_->GetComponent<Camera>();
    const glm::mat4 toWorld = glm::inverse(cam->ProjectionMatrix(viewport.x / viewport.y) * cam->ViewMatrix());
    const glm::vec2 ndc(pixel.x / viewport.x * 2.0f - 1.0f, 1.0f - pixel.y / viewport.y * 2.0f);
    const glm::vec4 far = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 origin = camera_->GetTransform().Position();
    const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - origin);
    SceneObject* best = nullptr;
    float bestT = 1e30f;
    auto consider = [&](SceneObject& o, glm::vec3 lo, glm::vec3 hi) {
        // In the object's own space the box is axis-aligned; the ray's
        // parameter stays the world one, so hits compare across objects.
        const glm::mat4 toLocal = glm::inverse(o.GetTransform().WorldMatrix());
        const glm::vec3 lo3 = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
        const glm::vec3 ld = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
        const float t = RayBox(lo3, ld, lo, hi);
        if (t < 0.0f || t >= bestT) return;
        if (SceneObject* entry = scene_->EntryOf(&o)) best = entry, bestT = t;
    };
    for (const auto& e : scene_->Entries()) {
        SceneObject* root = e.state.live.Get();
        if (!root || (root->Parent() && scene_->EntryOf(root->Parent()))) continue;
        for (MeshRenderer* m : root->ComponentsInTree<MeshRenderer>())
            if (const auto& mesh = m->GetMesh()) {
                const Box b = BoundsOf(*mesh);
                consider(m->Object(), b.lo, b.hi);
            }
        // A skinned character stands on its root: a box of its height.
        for (SkinnedMesh* m : root->ComponentsInTree<SkinnedMesh>())
            consider(m->Object(), {-0.45f, 0.0f, -0.45f}, {0.45f, 1.9f, 0.45f});
    }
    return best;
}

void EditSession::Interact(const EditEvents& events, glm::vec2 viewport) {
    const Input& in = *input_;
    const glm::vec2 pointer = in.PointerPosition();
    const glm::vec2 pixels = pointer - lastPointer_;
    lastPointer_ = pointer;
    const glm::vec2 drag = in.Frame().pointerDelta;
    const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    if (in.MouseButtonHeld(2) || (in.MouseButtonHeld(1) && shift))
        view_.Pan(drag);
    else if (in.MouseButtonHeld(1))
        view_.Orbit(drag);
    if (events.wheel != 0.0f) view_.Zoom(events.wheel);
    for (int a = 0; a < 3; ++a)
        if (in.KeyPressed(a == 0 ? Key::X : a == 1 ? Key::Y : Key::Z)) axis_ = a;
    if (in.KeyPressed(Key::Escape)) selected_.Reset();
    if (in.KeyPressed(Key::F))
        if (SceneObject* s = selected_.Get()) view_.pivot = s->GetTransform().Position();
    if (in.MouseButtonPressed(0)) {
        SceneObject* hit = Pick(pointer, viewport);
        // Pressing on the selection again grabs it; anywhere else picks anew.
        dragging_ = hit && hit == selected_.Get();
        selected_ = hit;
    } else if (!in.MouseButtonHeld(0)) {
        dragging_ = false;
    }
    if (dragging_ && pixels != glm::vec2(0.0f))
        if (SceneObject* s = selected_.Get()) {
            view_.Apply(camera_->GetTransform());
            Transform& t = s->GetTransform();
            const float along =
                AxisDrag(*camera_->GetComponent<Camera>(), t.Position(), kAxes[axis_], pixels, viewport);
            t.SetPosition(t.Position() + kAxes[axis_] * along);
        }
    if (events.save) Save();
}

void EditSession::UpdateHandle() {
    SceneObject* handle = handle_.Get();
    SceneObject* s = selected_.Get();
    if (!handle) return;
    handle->SetActive(s != nullptr);
    if (!s) return;
    handle->GetTransform().SetPosition(s->GetTransform().Position());
    // A constant size on screen, whatever the distance, and out of the object's own bulk.
    const glm::vec3 scale = s->GetTransform().LossyScale();
    const float len = std::max(glm::distance(view_.Eye(), s->GetTransform().Position()) * 0.15f,
                               0.8f * std::max({scale.x, scale.y, scale.z}));
    for (int a = 0; a < 3; ++a) {
        Transform& arm = handle->Children()[size_t(a)]->GetTransform();
        const float thick = len * (a == axis_ ? 0.07f : 0.035f);
        glm::vec3 size(thick);
        size[a] = len;
        arm.SetLocalScale(size);
        arm.SetLocalPosition(kAxes[a] * (len * 0.5f));
    }
}

void EditSession::Step(const EditEvents* events, glm::vec2 viewport) {
    Context& ctx = Ctx();
    ctx.clock.BeginFrame(1.0 / 60.0);
    if (FrameSystem* input = ctx.System(SystemSlot::Input)) input->Step(ctx.clock);
    if (events) Interact(*events, viewport);
    scene_->RunEditSteps();
    if (SceneObject* cam = camera_.Get()) view_.Apply(cam->GetTransform());
    UpdateHandle();
}

bool EditSession::Save() {
    SceneWriter writer(*scene_);
    std::string error;
    const bool ok = writer.Save(error, file_);
    for (const std::string& w : writer.Warnings()) std::fprintf(stderr, "bigbump edit: %s\n", w.c_str());
    if (!ok) {
        std::fprintf(stderr, "bigbump edit: %s\n", error.c_str());
        return false;
    }
    saved_ = writer.Build();
    std::printf("bigbump edit: wrote %s\n", file_.c_str());
    return true;
}

bool EditSession::Unsaved() { return SceneWriter(*scene_).Build() != saved_; }

std::string EditSession::Status() const {
    std::string s = "bigbump edit: " + options_.editScene;
    if (const SceneObject* o = selected_.Get()) s += " | '" + o->Name() + "' along " + kAxisNames[axis_];
    return s +
           " | right-drag orbit, middle or shift-drag pan, wheel zoom, click pick, drag the picked along X/Y/Z, "
           "F centre, Ctrl+S save";
}

}  // namespace bb::app
