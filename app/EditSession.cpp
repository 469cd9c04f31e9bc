/*
 * Holds one scene both as a JSON document and as live engine objects, and turns edits into
 * undoable steps. A command, a finished drag or a change made on the live objects yields a new
 * document; Record passes it to Rebuild, which destroys the live scene and builds it again, and
 * then stores the difference in both directions. Since objects are replaced on each rebuild, the
 * selection is kept as indices. savedText_ and savedDoc_ hold the file as last read or written,
 * and saving patches that text. Open has to succeed before Step is called, and Reopen renews the
 * engine side after the context was dropped.
 */
#include "app/EditSession.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/EditCommand.h"
#include "app/Session.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/JsonReader.h"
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
#include "engine/scene/JsonSpans.h"
#include "engine/scene/JsonTextPatch.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWriter.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/shared/GameSettings.h"

namespace bb::app {

namespace {
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// axis_ (0, 1 or 2) indexes these vectors, the colours and the names alike, and also the component
// of a position or scale that a drag changes.
const glm::vec3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const glm::vec4 kAxisColors[3] = {{0.95f, 0.2f, 0.2f, 1}, {0.3f, 0.9f, 0.3f, 1}, {0.25f, 0.45f, 1.0f, 1}};
const char* const kAxisNames[3] = {"X", "Y", "Z"};
// Indexed by int(tool_) in Status, so the order has to follow the values of the Tool enum.
const char* const kToolNames[3] = {"move", "rotate", "scale"};
// The steps the gizmos snap to with snapping on (or Ctrl held).
constexpr float kMoveSnap = 0.5f, kTurnSnap = 15.0f, kScaleSnap = 0.1f;

// Whether two documents hold the same, whatever the order of their keys.
bool Same(const ojson& a, const ojson& b) { return a == b || json(a) == json(b); }

ojson Vec(glm::vec3 v) {
    return ojson::array({SceneWriter::Tidy(v.x), SceneWriter::Tidy(v.y), SceneWriter::Tidy(v.z)});
}

// Turns a rotation into degrees for the document, with angles above 180 written as their negative
// equal: 350 becomes -10, while 180 stays 180.
ojson Angles(const glm::quat& q) {
    glm::vec3 e = EulerFromQuat(q);
    for (int i = 0; i < 3; ++i)
        if (e[i] > 180.0f) e[i] -= 360.0f;
    return Vec(e);
}

// Rounds to the nearest multiple of step: with a step of 0.5, 0.7 gives 0.5 and 0.8 gives 1.0.
float Snapped(float v, float step) { return std::round(v / step) * step; }
}  // namespace

namespace {
// How far along the ray (origin o, direction d) it enters the box, or a
// negative number when it misses or the box is behind.
float RayBox(glm::vec3 o, glm::vec3 d, glm::vec3 lo, glm::vec3 hi) {
    // Each axis narrows the stretch of the ray that lies between the box's two planes, and the box
    // is hit if some stretch is left after all three. From the origin along -Z, a box from z -5 to
    // -3 gives t values 5 and 3; swapped, they make near 3 and far 5, so the result is 3.
    float near = -1e30f, far = 1e30f;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these two planes never crosses them, and dividing by its near-zero
        // component would be meaningless. It misses if it starts outside them; otherwise this axis
        // sets no limit.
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
    // A ray that starts inside the box has a negative near, which would read as a miss; it counts
    // as a hit at distance 0.
    return std::max(near, 0.0f);
}
}  // namespace

EditSession::EditSession(const AppOptions& options) : options_(options) {}

EditSession::~EditSession() = default;

// Accepts either a path or a scene name. Anything with a slash or ending in .json is a path and
// must exist; a bare name such as "lane" must be loadable by the SceneManager and is then looked
// up as "scenes/lane".
int EditSession::ResolveFile() {
    const std::string& s = options_.editScene;
    if (s.find('/') != std::string::npos || s.ends_with(".json")) {
        if (!std::filesystem::exists(s)) {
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

// Fills the current context with what a scene needs. Both Open and Reopen call it, because the
// services and the input belong to the context and go when that is reset. The content root is set
// before the settings are loaded and the scenes installed.
int EditSession::SetUpEngine() {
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
        // Cleared first so that a scripted session, or one set up again, holds no pointer to an
        // earlier device; it is set only when real window input is used.
        devices_ = nullptr;
        if (!options_.inputPath.empty()) {
            input = std::make_unique<ScriptedInput>(ScriptedInput::FromFile(options_.inputPath));
        } else {
            auto window = std::make_unique<WindowInput>();
            devices_ = window.get();
            input = std::move(window);
        }
        // The context takes ownership on the next line, so input_ is a borrowed pointer that has
        // to be taken again whenever the context is rebuilt.
        input_ = input.get();
        ctx.Install(SystemSlot::Input, std::move(input));
        game::GameSettings::LoadDefaultOrThrow();
        InstallScenes(ctx);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        return kBadContent;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        return kBadContent;
    }
    return kOk;
}

// The engine comes first because ResolveFile asks the SceneManager. The text is kept as well as
// the parsed document: Save compares the text with the file on disk and patches it in place.
int EditSession::Open() {
    if (int code = SetUpEngine(); code != kOk) return code;
    if (int code = ResolveFile(); code != kOk) return code;
    try {
        // The same reader, limits and checks as play; nothing is built from a file they refuse.
        savedText_ = SceneFile::Read(file_);
        scene_ = EditableScene::FromText(file_, savedText_);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        return kBadContent;
    }
    savedDoc_ = scene_->Document();
    readOnly_ = SceneFile::WhyNotWritable(file_);
    if (!readOnly_.empty()) message_ = readOnly_ + ": edits cannot be saved over it (Save beside writes a copy)";
    MakeCameraAndHandle();
    FrameAll();
    return kOk;
}

// Builds the editor again in a fresh context from a document, which may hold unsaved edits. The
// undo and redo steps, the selection, the camera view and the saved text are left alone, so work
// goes on where it stopped and Save still compares with the file as it was last read or written.
int EditSession::Reopen(const ojson& doc) {
    scene_.reset();
    if (int code = SetUpEngine(); code != kOk) return code;
    try {
        scene_ = EditableScene::FromDocument(file_, doc);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        return kBadContent;
    }
    bounds_.clear();
    dragging_ = false;
    MakeCameraAndHandle();
    return kOk;
}

void EditSession::MakeCameraAndHandle() {
    World& w = EngineWorld();
    SceneObject& cam = w.CreateObject("[EDIT] Camera");
    cam.SetTag("MainCamera");  // ahead of any camera the scene brings
    Camera& c = cam.AddComponent<Camera>();
    c.farClip = 4000.0f;
    camera_ = &cam;
    SceneObject& handle = w.CreateObject("[EDIT] Gizmo");
    // The handle's children are created as arm, tip, arm, tip in axis order. UpdateHandle finds
    // them by position, X at 0 and 1, Y at 2 and 3, Z at 4 and 5, so the order must not change.
    for (int a = 0; a < 3; ++a) {
        SceneObject& arm = w.CreateObject(std::string("[EDIT] ") + kAxisNames[a], &handle);
        arm.AddComponent<MeshRenderer>(MeshRenderer::Primitive("Box"), kAxisColors[a]);
        // The tip tells the tool: a cube scales, a flat disc turns, a small block moves.
        SceneObject& tip = w.CreateObject(std::string("[EDIT] Tip ") + kAxisNames[a], &handle);
        tip.AddComponent<MeshRenderer>(MeshRenderer::Primitive("Box"), kAxisColors[a]);
    }
    handle.SetActive(false);
    handle_ = &handle;
    view_.Apply(cam.GetTransform());
}

void EditSession::FrameAll() {
    // Starts as an inside-out box that the first position replaces. Only the renderers' positions
    // count, not the extent of their meshes, and a scene without any leaves the view as it is.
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

void EditSession::FrameSelection() {
    if (SceneObject* s = SelectedObject()) {
        view_.pivot = s->GetTransform().Position();
        // Moves in to 12 at most but never backs away: a distance of 30 becomes 12, and 5 stays 5.
        view_.distance = std::min(view_.distance, 12.0f);
    } else {
        FrameAll();
    }
}

// Looks the selection up anew on each call, since a rebuild replaces the objects. Indices that no
// longer fit, for instance after undoing an add, give null instead of reading past the end.
SceneObject* EditSession::SelectedObject() const {
    if (!scene_ || selected_.entry < 0 || size_t(selected_.entry) >= scene_->Entries().size()) return nullptr;
    const auto& e = scene_->Entries()[size_t(selected_.entry)];
    if (selected_.inner >= 0)
        return size_t(selected_.inner) < e.inner.size() ? e.inner[size_t(selected_.inner)].state.live.Get() : nullptr;
    return e.state.live.Get();
}

void EditSession::DestroyScene() {
    World& w = EngineWorld();
    // The editor's camera and gizmo are roots in the same world and have to outlive each rebuild.
    for (SceneObject* root : w.Roots())
        if (root != camera_.Get() && root != handle_.Get()) w.Destroy(*root);
    w.FlushDestroyed();
    // The cache is keyed by mesh address, and a later mesh could be given an address that was used
    // before.
    bounds_.clear();
}

void EditSession::Rebuild(ojson doc, const ojson& fallback) {
    // Everything the scene built goes, and the document is built anew as a
    // file's would be; a document that does not build leaves the one before.
    DestroyScene();
    try {
        scene_ = EditableScene::FromDocument(file_, std::move(doc));
    } catch (...) {
        DestroyScene();
        scene_ = EditableScene::FromDocument(file_, fallback);
        throw;
    }
}

bool EditSession::Record(const std::string& label, const ojson& before, ojson after) {
    try {
        Rebuild(std::move(after), before);
    } catch (const ContentError& e) {
        message_ = label + " refused: " + e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        message_ = label + " refused: " + e.what();
        return false;
    }
    // The steps are taken from the document the rebuilt scene holds, not from the one asked for,
    // because Undo and Redo apply their patches to exactly that document.
    const ojson& now = scene_->Document();
    undo_.push_back({label, ojson::diff(before, now), ojson::diff(now, before)});
    edited_ = true;
    undoLabels_.push_back(label);
    // A new edit starts a new branch, and the undone steps were differences against documents that
    // no longer follow from this one.
    redo_.clear();
    message_ = label;
    return true;
}

// Runs one command on a copy of the current document and rebuilds from the result. If the command
// is refused the scene is not touched, and message_ tells why. Undo and redo are handled ahead of
// EditCommand because they work on the step stacks.
bool EditSession::Apply(const json& command) {
    if (command.is_object() && command.contains("do") && command["do"] == "undo") return Undo();
    if (command.is_object() && command.contains("do") && command["do"] == "redo") return Redo();
    // Ending the drag first makes it a step of its own, rather than part of this command's change.
    if (dragging_) EndDrag();
    const ojson before = Current();
    ojson after = before;
    EditCommand::Result r;
    try {
        r = EditCommand::Apply(after, command);
    } catch (const EditError& e) {
        message_ = e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        message_ = e.what();
        return false;
    }
    if (!Record(r.label, before, std::move(after))) return false;
    // The command names the entry to select afterwards; a negative index means that none is left
    // to select.
    if (r.entry >= 0)
        selected_ = {r.entry, -1};
    else
        selected_ = {};
    return true;
}

bool EditSession::CommitLive(const std::string& label) {
    const ojson after = Current();
    // Same ignores the order of keys, so a document that differs only in that adds no undo step.
    if (Same(after, scene_->Document())) return false;
    return Record(label, scene_->Document(), after);
}

bool EditSession::Undo() {
    if (undo_.empty()) {
        message_ = "nothing to undo";
        return false;
    }
    if (dragging_) EndDrag();
    Step_ step = std::move(undo_.back());
    undo_.pop_back();
    // undoLabels_ runs parallel to undo_, so each push or pop on one needs its partner on the
    // other.
    undoLabels_.pop_back();
    const ojson now = scene_->Document();
    try {
        Rebuild(now.patch(step.backward), now);
    } catch (const std::exception& e) {
        message_ = std::string("undo failed: ") + e.what();
        return false;
    }
    message_ = "undid " + step.label;
    // Undoing counts as an edit too: after a save, going back a step makes the scene differ from
    // the file again.
    edited_ = true;
    redo_.push_back(std::move(step));
    // The undone step may have added the selected object, in which case its index now leads
    // nowhere.
    if (SelectedObject() == nullptr) selected_ = {};
    return true;
}

bool EditSession::Redo() {
    if (redo_.empty()) {
        message_ = "nothing to redo";
        return false;
    }
    if (dragging_) EndDrag();
    Step_ step = std::move(redo_.back());
    redo_.pop_back();
    const ojson now = scene_->Document();
    try {
        Rebuild(now.patch(step.forward), now);
    } catch (const std::exception& e) {
        message_ = std::string("redo failed: ") + e.what();
        return false;
    }
    message_ = "redid " + step.label;
    edited_ = true;
    undoLabels_.push_back(step.label);
    undo_.push_back(std::move(step));
    if (SelectedObject() == nullptr) selected_ = {};
    return true;
}

// Runs a list of commands in order and stops at the first that fails; those before it stay
// applied. The index in the error counts from zero, so a failing second command with "do" set to
// "move" is reported as command 1 ("move").
int EditSession::ApplyFile(const std::string& path) {
    json doc;
    try {
        doc = JsonReader::ParseFile(path);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        return kBadContent;
    }
    const json* list = doc.is_array() ? &doc : doc.is_object() && doc.contains("commands") ? &doc["commands"] : nullptr;
    if (!list || !list->is_array()) {
        std::fprintf(stderr, "bigbump: %s: expected {\"commands\": [...]} or a list of commands\n", path.c_str());
        return kBadContent;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& c = (*list)[i];
        if (!Apply(c)) {
            const std::string op = c.is_object() && c.contains("do") ? " (" + c["do"].dump() + ")" : "";
            std::fprintf(stderr, "bigbump: %s: command %zu%s: %s\n", path.c_str(), i, op.c_str(), message_.c_str());
            return kBadContent;
        }
        std::printf("bigbump edit: %s\n", message_.c_str());
    }
    std::fflush(stdout);
    return kOk;
}

// Writes a document out of the live objects as they stand now. It can differ from
// scene_->Document() when objects were changed directly, as in the middle of a drag.
ojson EditSession::Current() {
    SceneWriter writer(*scene_);
    ojson doc = writer.Build();
    return doc;
}

glm::vec3 EditSession::Ray(glm::vec2 pixel, glm::vec2 viewport) const {
    const Camera* cam = camera_->GetComponent<Camera>();
    const glm::mat4 toWorld = glm::inverse(cam->ProjectionMatrix(viewport.x / viewport.y) * cam->ViewMatrix());
    // Maps pixels to the range -1 to 1 and flips Y, which grows downward in pixels and upward in
    // clip space. In an 800 by 600 view, pixel (400, 300) gives (0, 0) and pixel (0, 0) gives (-1,
    // 1).
    const glm::vec2 ndc(pixel.x / viewport.x * 2.0f - 1.0f, 1.0f - pixel.y / viewport.y * 2.0f);
    const glm::vec4 far = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
    // Dividing by w undoes the perspective and gives a world point on the far plane; the direction
    // runs from the camera to that point.
    return glm::normalize(glm::vec3(far) / far.w - camera_->GetTransform().Position());
}

EditSession::Box EditSession::BoundsOf(const Mesh& mesh) {
    auto it = bounds_.find(&mesh);
    if (it != bounds_.end()) return it->second;
    Box b{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (const auto& v : mesh.vertices) b.lo = glm::min(b.lo, v.position), b.hi = glm::max(b.hi, v.position);
    // Without vertices the box would stay inside out and could not be hit sensibly, so a cube 0.1
    // wide stands in for it.
    if (mesh.vertices.empty()) b = {glm::vec3(-0.05f), glm::vec3(0.05f)};
    return bounds_[&mesh] = b;
}

// The object under the pointer is the one whose mesh the ray through the
// pixel meets first. (Picking by a sphere round each object's centre let a
// long ground, centred far down the lane, take every click meant for the
// obstacles and characters standing on it.) With inside set, a hit inside a
// template instance picks the object of the instance it landed on.
EditSession::Selection EditSession::Pick(glm::vec2 pixel, glm::vec2 viewport, bool inside) {
    const glm::vec3 origin = camera_->GetTransform().Position();
    const glm::vec3 dir = Ray(pixel, viewport);
    SceneObject* best = nullptr;
    float bestT = 1e30f;
    auto consider = [&](SceneObject& o, glm::vec3 lo, glm::vec3 hi) {
        // In the object's own space the box is axis-aligned; the ray's
        // parameter stays the world one, so hits compare across objects.
        const glm::mat4 toLocal = glm::inverse(o.GetTransform().WorldMatrix());
        const glm::vec3 lo3 = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
        // The direction is deliberately not normalized after the transform. For an object scaled
        // by 2 both the local distance and the local direction are halved, so t remains the
        // distance in world units.
        const glm::vec3 ld = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
        const float t = RayBox(lo3, ld, lo, hi);
        if (t < 0.0f || t >= bestT) return;
        // Only an object that belongs to a scene entry may win; any other hit leaves bestT
        // unchanged and so does not hide what is behind it.
        if (scene_->EntryOf(&o)) best = &o, bestT = t;
    };
    for (const auto& e : scene_->Entries()) {
        SceneObject* root = e.state.live.Get();
        // An entry whose parent belongs to an entry too is already covered by the tree search from
        // that ancestor, so testing it here would repeat the work.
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
    Selection out;
    if (!best) return out;
    SceneObject* entryObject = scene_->EntryOf(best);
    const auto& entries = scene_->Entries();
    // EntryOf yields an object, but a selection needs the index that will still mean something
    // after a rebuild.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].state.live.Get() == entryObject) out.entry = int(i);
    if (!inside || out.entry < 0) return out;
    const auto& inner = entries[size_t(out.entry)].inner;
    // Climbs from the object that was hit towards the instance's root and takes the first one
    // listed among the inner objects. The root itself is passed over, so a hit on it selects the
    // whole entry with inner left unset.
    for (SceneObject* o = best; o && o != entryObject; o = o->Parent())
        for (size_t k = 0; k < inner.size(); ++k)
            if (!inner[k].root && inner[k].state.live.Get() == o) {
                out.inner = int(k);
                return out;
            }
    return out;
}

// Remembers the document and the local transform from before the drag. Drag works out each new
// value from these starting values plus the total movement, so rounding and snapping do not add up
// from frame to frame, and EndDrag uses the document as the undo state.
void EditSession::BeginDrag() {
    SceneObject* s = SelectedObject();
    if (!s) return;
    dragging_ = true;
    dragAmount_ = 0.0f;
    dragBase_ = Current();
    const Transform& t = s->GetTransform();
    dragPosition_ = t.LocalPosition();
    dragRotation_ = t.LocalRotation();
    dragScale_ = t.LocalScale();
}

void EditSession::Drag(glm::vec2 pixels, glm::vec2 viewport) {
    SceneObject* s = SelectedObject();
    if (!s) return;
    Transform& t = s->GetTransform();
    const bool snap = snap_ || (SDL_GetModState() & KMOD_CTRL) != 0;
    // Pan or Orbit may have changed view_ earlier in this frame, and AxisDrag measures against the
    // camera object.
    view_.Apply(camera_->GetTransform());
    if (tool_ == Tool::Move) {
        // The axis is the parent's, so the local value moves along one axis only.
        const glm::vec3 axis =
            s->Parent()
                ? glm::normalize(glm::vec3(s->Parent()->GetTransform().WorldMatrix() * glm::vec4(kAxes[axis_], 0)))
                : kAxes[axis_];
        // The drag is measured in the world but stored in the parent's space: under a parent
        // scaled by 2, moving 1 unit changes the local position by 0.5. A scale near zero is
        // replaced by 1 to avoid dividing by it.
        const float scale = s->Parent() ? s->Parent()->GetTransform().LossyScale()[axis_] : 1.0f;
        dragAmount_ += AxisDrag(*camera_->GetComponent<Camera>(), t.Position(), axis, pixels, viewport) /
                       (std::abs(scale) > 1e-6f ? scale : 1.0f);
        glm::vec3 p = dragPosition_;
        // Snapping applies to the resulting position, not to the distance moved. From 1.2 with a
        // drag of 0.4, 1.6 snaps to 1.5, so objects land on the grid even if they started off it.
        p[axis_] += snap ? Snapped(dragPosition_[axis_] + dragAmount_, kMoveSnap) - dragPosition_[axis_] : dragAmount_;
        t.SetLocalPosition(p);
    } else if (tool_ == Tool::Rotate) {
        // Half a degree for each pixel to the right. Here the turn itself is snapped: 50 pixels
        // make 25 degrees, which snaps to 30, added to whatever rotation the object had.
        dragAmount_ += pixels.x * 0.5f;
        const float angle = snap ? Snapped(dragAmount_, kTurnSnap) : dragAmount_;
        // The new turn is multiplied on the left, so it goes about the parent's axis and not the
        // object's already rotated one.
        t.SetLocalRotation(glm::normalize(glm::angleAxis(glm::radians(angle), kAxes[axis_]) * dragRotation_));
    } else {
        dragAmount_ += pixels.x * 0.01f;
        glm::vec3 sc = dragScale_;
        // Scales in proportion, 1 percent per pixel: 50 pixels turn 2 into 3. The floor keeps a
        // long drag to the left from reaching zero or mirroring the object.
        sc[axis_] = std::max(0.01f, dragScale_[axis_] * (1.0f + dragAmount_));
        if (snap) sc[axis_] = std::max(kScaleSnap, Snapped(sc[axis_], kScaleSnap));
        t.SetLocalScale(sc);
    }
}

// A drag ends as the command its tool stands for, with the value it left.
void EditSession::EndDrag() {
    dragging_ = false;
    SceneObject* s = SelectedObject();
    if (!s || selected_.inner >= 0) return;
    const Transform& t = s->GetTransform();
    json c = {{"at", size_t(selected_.entry)}};
    if (tool_ == Tool::Move) {
        // A press and release without movement leaves the exact starting value, so an exact
        // comparison is enough to keep an empty step out of the undo list.
        if (t.LocalPosition() == dragPosition_) return;
        c["do"] = "move", c["position"] = json(Vec(t.LocalPosition()));
    } else if (tool_ == Tool::Rotate) {
        if (t.LocalRotation() == dragRotation_) return;
        c["do"] = "rotate", c["rotation"] = json(Angles(t.LocalRotation()));
    } else {
        if (t.LocalScale() == dragScale_) return;
        c["do"] = "scale", c["scale"] = json(Vec(t.LocalScale()));
    }
    const ojson before = std::move(dragBase_);
    ojson after = before;
    try {
        const EditCommand::Result r = EditCommand::Apply(after, c);
        Record(r.label, before, std::move(after));
    } catch (const EditError& e) {
        message_ = e.what();
        // The drag already moved the live object although the document refused the change;
        // building the earlier document again puts it back.
        Rebuild(before, before);
    }
}

void EditSession::Interact(const EditEvents& events, glm::vec2 viewport) {
    const Input& in = *input_;
    const glm::vec2 pointer = in.PointerPosition();
    const glm::vec2 pixels = pointer - lastPointer_;
    lastPointer_ = pointer;
    const glm::vec2 drag = in.Frame().pointerDelta;
    const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    playAsked_ = 0;
    // A drag in progress keeps the camera controls working even when the pointer passes over a
    // panel, but zooming still needs the pointer to be free.
    if (events.pointerFree || dragging_) {
        if (in.MouseButtonHeld(2) || (in.MouseButtonHeld(1) && shift))
            view_.Pan(drag);
        else if (in.MouseButtonHeld(1))
            view_.Orbit(drag);
        if (events.wheel != 0.0f && events.pointerFree) {
            // Ray reads the camera object, so this frame's pan or orbit has to reach it before the
            // zoom direction is taken.
            view_.Apply(camera_->GetTransform());
            view_.ZoomToward(events.wheel, Ray(pointer, viewport));
        }
    }
    if (events.keysFree) {
        for (int a = 0; a < 3; ++a)
            if (in.KeyPressed(a == 0 ? Key::X : a == 1 ? Key::Y : Key::Z)) axis_ = a;
        if (in.KeyPressed(Key::W)) tool_ = Tool::Move;
        if (in.KeyPressed(Key::E)) tool_ = Tool::Rotate;
        if (in.KeyPressed(Key::R)) tool_ = Tool::Scale;
        if (in.KeyPressed(Key::Escape)) selected_ = {};
        if (in.KeyPressed(Key::F)) FrameSelection();
        playAsked_ = in.KeyPressed(Key::P) ? 1 : in.KeyPressed(Key::B) ? 2 : 0;
    }
    // The first click on an object selects it and a second press on it starts the drag. Release is
    // checked without asking for a free pointer, so a drag that ends over a panel is still closed.
    if (in.MouseButtonPressed(0) && events.pointerFree) {
        // Alt picks inside a template instance.
        const Selection hit = Pick(pointer, viewport, (SDL_GetModState() & KMOD_ALT) != 0);
        // Pressing on the selection again grabs it; anywhere else picks anew.
        const bool again = !hit.Empty() && hit.entry == selected_.entry && hit.inner == selected_.inner;
        selected_ = hit;
        if (again && hit.inner < 0)
            BeginDrag();
        else if (again)
            message_ = "objects inside an instance keep the template's placement";
    } else if (!in.MouseButtonHeld(0) && dragging_) {
        EndDrag();
    }
    if (dragging_ && pixels != glm::vec2(0.0f)) Drag(pixels, viewport);
    if (events.undo) Undo();
    if (events.redo) Redo();
    if (events.save) Save();
}

void EditSession::UpdateHandle() {
    SceneObject* handle = handle_.Get();
    SceneObject* s = SelectedObject();
    if (!handle) return;
    handle->SetActive(s != nullptr);
    if (!s) return;
    handle->GetTransform().SetPosition(s->GetTransform().Position());
    // A constant size on screen, whatever the distance, and out of the object's own bulk.
    const glm::vec3 scale = s->GetTransform().LossyScale();
    // The length is 0.15 of the distance to the eye but at least 0.8 of the largest scale. For an
    // object of scale 2, a distance of 20 gives 3, while a distance of 4 would give 0.6 and is
    // raised to 1.6.
    const float len = std::max(glm::distance(view_.Eye(), s->GetTransform().Position()) * 0.15f,
                               0.8f * std::max({scale.x, scale.y, scale.z}));
    for (int a = 0; a < 3; ++a) {
        Transform& arm = handle->Children()[size_t(2 * a)]->GetTransform();
        Transform& tip = handle->Children()[size_t(2 * a + 1)]->GetTransform();
        // The axis in use is drawn twice as thick; with a length of 3 it is 0.21 against 0.105 for
        // the others.
        const float thick = len * (a == axis_ ? 0.07f : 0.035f);
        glm::vec3 size(thick);
        size[a] = len;
        arm.SetLocalScale(size);
        arm.SetLocalPosition(kAxes[a] * (len * 0.5f));
        // Move: a small block; rotate: a flat plate across the axis; scale: a large cube.
        glm::vec3 tipSize = tool_ == Tool::Move     ? glm::vec3(thick * 2.2f)
                            : tool_ == Tool::Rotate ? glm::vec3(thick * 5.0f)
                                                    : glm::vec3(thick * 3.2f);
        if (tool_ == Tool::Rotate) tipSize[a] = thick * 0.6f;
        tip.SetLocalScale(tipSize);
        tip.SetLocalPosition(kAxes[a] * len);
    }
}

// Advances one editor frame in a set order: input is read before Interact uses it, the scene's
// edit steps follow the changes, and the camera and gizmo come last so that they match the result.
// The input is the only installed system stepped here, and events may be null to step without
// interaction.
void EditSession::Step(const EditEvents* events, glm::vec2 viewport) {
    Context& ctx = Ctx();
    ctx.clock.BeginFrame(1.0 / 60.0);
    if (FrameSystem* input = ctx.System(SystemSlot::Input)) input->Step(ctx.clock);
    if (events) Interact(*events, viewport);
    scene_->RunEditSteps();
    if (SceneObject* cam = camera_.Get()) view_.Apply(cam->GetTransform());
    UpdateHandle();
}

// Passes several checks before it touches the file: there is a real change, the file still holds
// the text last read or written, it can be written, and the patched text parses back to the same
// document. Each failure returns early with message_ set and the edits kept.
EditSession::SaveResult EditSession::Save() {
    if (dragging_) EndDrag();
    SceneWriter writer(*scene_);
    const ojson doc = writer.Build();
    for (const std::string& w : writer.Warnings()) std::fprintf(stderr, "bigbump edit: %s\n", w.c_str());
    // What the helpers lay out is written along with an edit, never on its own: a scene opened and
    // saved without an edit stays byte for byte as it was.
    if (!edited_ || Same(doc, savedDoc_)) {
        message_ = (edited_ ? "nothing changed; " : "nothing edited; ") + file_ + " not written";
        std::printf("bigbump edit: %s\n", message_.c_str());
        return SaveResult::NothingToSave;
    }
    // Another program may have written the file since: its change is not ours to throw away.
    std::string now;
    try {
        now = SceneFile::Read(file_);
    } catch (const ContentError& e) {
        // The saved text was parsed as JSON, which cannot begin with this control character, so
        // the comparison below is sure to fail and the save is refused.
        now = "\x01";  // gone or unreadable: not what was opened either
    }
    if (now != savedText_) {
        message_ =
            file_ + " changed on disk since it was opened; not overwritten (Save beside writes the edits next to it)";
        std::fprintf(stderr, "bigbump edit: %s\n", message_.c_str());
        return SaveResult::ChangedOnDisk;
    }
    if (std::string why = SceneFile::WhyNotWritable(file_); !why.empty()) {
        message_ = why + "; not written (Save beside writes the edits next to it)";
        std::fprintf(stderr, "bigbump edit: %s\n", message_.c_str());
        return SaveResult::Refused;
    }
    const std::string text = JsonTextPatch::Apply(savedText_, JsonSpan::Scan(savedText_), savedDoc_, doc);
    // The text must read back as the edited scene, or nothing is written.
    ojson reread;
    try {
        reread = ojson::parse(text);
    } catch (const nlohmann::json::exception&) {}
    if (!Same(reread, doc)) {
        message_ = "the edited text of " + file_ + " would not read back as the edit; not written";
        std::fprintf(stderr, "bigbump edit: %s\n", message_.c_str());
        return SaveResult::Refused;
    }
    std::string error;
    if (!SceneFile::Replace(file_, text, error)) {
        message_ = error;
        std::fprintf(stderr, "bigbump edit: %s\n", error.c_str());
        return SaveResult::Refused;
    }
    // Text and document have to change together, because the next patch applies the difference
    // from savedDoc_ to the places scanned in savedText_.
    savedText_ = text;
    savedDoc_ = std::move(reread);
    edited_ = false;
    message_ = "wrote " + file_;
    std::printf("bigbump edit: wrote %s\n", file_.c_str());
    return SaveResult::Saved;
}

// Writes a copy and leaves edited_, savedText_ and savedDoc_ as they are, so the edits still count
// as unsaved for the scene's own file.
bool EditSession::SaveBeside() {
    const ojson doc = Current();
    std::string text;
    // Patched from the text as opened, so the copy differs from it only by the edits.
    text = JsonTextPatch::Apply(savedText_, JsonSpan::Scan(savedText_), savedDoc_, doc);
    std::string error;
    const std::string beside = SceneFile::WriteBeside(file_, text, error);
    if (beside.empty()) {
        message_ = error;
        std::fprintf(stderr, "bigbump edit: %s\n", error.c_str());
        return false;
    }
    message_ = "wrote the edits beside the scene, to " + beside;
    std::printf("bigbump edit: %s\n", message_.c_str());
    return true;
}

// The cheap flag is tested first, so a document is built only once something was edited. Edits
// that cancel out to the saved document do not count.
bool EditSession::Unsaved() { return edited_ && !Same(Current(), savedDoc_); }

std::string EditSession::Status() const {
    std::string s = std::filesystem::path(file_).filename().string();
    if (const SceneObject* o = SelectedObject())
        s += "  |  '" + o->Name() + "'  " + kToolNames[int(tool_)] + " along " + kAxisNames[axis_];
    if (!message_.empty()) s += "  |  " + message_;
    return s;
}

}  // namespace bb::app
