#include "app/EditSession.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/Session.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/WindowInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/EditableScene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWriter.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameSettings.h"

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

float EditSession::RadiusOf(const Mesh& mesh) {
    auto it = radii_.find(&mesh);
    if (it != radii_.end()) return it->second;
    float r = 0.0f;
    for (const auto& v : mesh.vertices) r = std::max(r, glm::length(v.position));
    return radii_[&mesh] = std::max(r, 0.05f);
}

SceneObject* EditSession::Pick(glm::vec2 pixel, glm::vec2 viewport) {
    const Camera* cam = camera_->GetComponent<Camera>();
    SceneObject* best = nullptr;
    float bestDepth = 1e30f;
    const float pixelsPerUnitAtOne = viewport.y / (2.0f * std::tan(glm::radians(cam->fieldOfView) * 0.5f));
    auto consider = [&](SceneObject& o, float radius) {
        const Transform& t = o.GetTransform();
        const glm::vec3 s = cam->WorldToScreen(t.Position(), viewport);
        if (s.z <= cam->nearClip) return;
        const glm::vec3 scale = t.LossyScale();
        const float r = radius * std::max({scale.x, scale.y, scale.z}) * pixelsPerUnitAtOne / s.z;
        if (glm::distance(glm::vec2(s), pixel) > std::max(r, 6.0f) || s.z >= bestDepth) return;
        if (SceneObject* entry = scene_->EntryOf(&o)) best = entry, bestDepth = s.z;
    };
    for (const auto& e : scene_->Entries()) {
        SceneObject* root = e.state.live.Get();
        if (!root || (root->Parent() && scene_->EntryOf(root->Parent()))) continue;
        for (MeshRenderer* m : root->ComponentsInTree<MeshRenderer>())
            if (m->GetMesh()) consider(m->Object(), RadiusOf(*m->GetMesh()));
        for (SkinnedMesh* m : root->ComponentsInTree<SkinnedMesh>()) consider(m->Object(), 1.0f);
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
