/*
 * Loads scenes by name into the world, at once or on a later frame, and keeps the list of those
 * loaded. LoadNow and LoadAsync both check CanLoad; LoadAsync then only queues a state shared with
 * the caller's SceneLoad, which Step picks up, and both ways end in Load. Load compiles the file
 * before it touches the world, clears the old scenes for a single load, builds the objects, lets
 * their hooks run and then tells the listeners. Hooks and listeners may ask for further loads
 * while one is under way.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Blueprint.h"

namespace bb {

namespace {
// Kept in the context's statics and not in the manager, so SceneLoaded does not need a manager to
// be installed.
struct SceneEvents {
    Event<Scene&, LoadMode> loaded;
};

void TraceScene(const char* op, const std::string& name, const LoadMode* mode) {
    if (!EngineTrace().Enabled()) return;
    if (mode)
        EngineTrace().Write("scene", {{"op", op}, {"name", name}, {"mode", LoadModeName(*mode)}});
    else
        EngineTrace().Write("scene", {{"op", op}, {"name", name}});
}
}  // namespace

const char* LoadModeName(LoadMode mode) { return mode == LoadMode::Single ? "single" : "additive"; }

const std::string& SceneLoad::Name() const {
    // A default load has no state, yet the returned reference must stay good after the call.
    static const std::string none;
    return state_ ? state_->name : none;
}

SceneManager::SceneManager(std::vector<std::string> buildList) : buildList_(std::move(buildList)) {}

SceneManager& SceneManager::Get() {
    Context& ctx = Ctx();
    // The first call may install the manager, and so can throw ContentError for a bad build list.
    if (!ctx.SystemAs<SceneManager>(SystemSlot::Scenes)) InstallScenes(ctx);
    return *ctx.SystemAs<SceneManager>(SystemSlot::Scenes);
}

std::vector<std::string> SceneManager::ReadBuildList() {
    const std::string file = AssetCache::FileOf("build");
    const nlohmann::json doc = AssetCache::ReadJson(file);
    // contains must come before [], which is undefined on a const object that lacks the key.
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError(file, "",
                           FieldError("scenes", "expected a list of scene names, as {\"scenes\": [names...]}"));
    std::vector<std::string> names;
    const nlohmann::json& list = doc["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string field = "scenes[" + std::to_string(i) + "]";
        // The file's name is added to the error here: an empty third name is reported as scenes[2]
        // of the build file.
        try {
            names.push_back(JsonReader::String(list[i], field));
            if (names.back().empty()) JsonReader::Fail(field, "expected a scene name, got \"\"");
        } catch (const FieldError& e) {
            throw ContentError(file, "", e);
        }
    }
    return names;
}

Sink<Scene&, LoadMode> SceneManager::SceneLoaded() {
    return Sink<Scene&, LoadMode>(Ctx().Statics<SceneEvents>().loaded);
}

bool SceneManager::CanLoad(std::string_view name) const {
    return std::find(buildList_.begin(), buildList_.end(), name) != buildList_.end() &&
           AssetCache::Exists(ScenePath(std::string(name)));
}

std::string SceneManager::ScenePath(const std::string& name) const {
    auto it = outsideFiles_.find(name);
    return it != outsideFiles_.end() ? it->second : "scenes/" + name;
}

std::string SceneManager::AddSceneFile(const std::string& file) {
    const std::filesystem::path path = std::filesystem::absolute(file);
    std::string name = path.filename().string();
    // Level.json gives Level; a file called just .json keeps its name.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    // ScenePath looks here first, so a name already in the build list now leads to this file. The
    // absolute path keeps it good if the working directory changes.
    outsideFiles_[name] = path.string();
    if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end()) buildList_.push_back(name);
    return name;
}

SceneLoad SceneManager::LoadAsync(const std::string& name, LoadMode mode) {
    auto state = std::make_shared<SceneLoad::State>();
    state->name = name;
    state->mode = mode;
    state->requestedFrame = Ctx().clock.FrameCount();
    if (!CanLoad(name)) {
        EngineLog().Error("scene '" + name + "' cannot be loaded: it is not in the build list or its file is missing");
        // Done as well as failed, so a routine awaiting the load resumes and does not wait for
        // good.
        state->done = state->failed = true;
        return SceneLoad(state);
    }
    TraceScene("begin", name, &mode);
    pending_.push_back(state);
    return SceneLoad(state);
}

void SceneManager::Step(const Clock& clock) {
    if (pending_.empty()) return;
    // Loads requested during this step (by hooks of a loaded scene) wait for a later frame.
    std::vector<std::shared_ptr<SceneLoad::State>> due;
    // A load requested in frame 10 is due from frame 11 on. The due ones leave pending_ before any
    // runs, since hooks may add to it during Load; the stable partition keeps them in the order
    // requested.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const auto& s) { return s->requestedFrame < clock.FrameCount(); });
    due.assign(pending_.begin(), split);
    pending_.erase(pending_.begin(), split);
    for (size_t i = 0; i < due.size(); ++i) {
        try {
            due[i]->sceneId = Load(due[i]->name, due[i]->mode).id;
        } catch (const ContentError&) {
            due[i]->done = due[i]->failed = true;
            // The loads behind the failed one go back to the front of the queue in order: if the
            // first of three fails, the second goes to index 0 and the third to 1, to run in a
            // later step.
            for (size_t j = i + 1; j < due.size(); ++j) pending_.insert(pending_.begin() + long(j - i - 1), due[j]);
            throw;
        }
        // Set only once Load has returned, so hooks and listeners that run inside it still see the
        // load as unfinished.
        due[i]->done = true;
    }
}

Scene& SceneManager::LoadNow(const std::string& name, LoadMode mode) {
    if (!CanLoad(name))
        throw ContentError(AssetCache::FileOf("build") + ": no scene named '" + name +
                           "' in the build list (or no file " + AssetCache::FileOf(ScenePath(name)) + ")");
    TraceScene("begin", name, &mode);
    return Load(name, mode);
}

Scene& SceneManager::Load(const std::string& name, LoadMode mode) {
    const std::string path = ScenePath(name);
    // Checked whole before anything changes, so a bad file loads nothing. A
    // scene is built once per load, so its blueprint is not kept in the asset
    // cache (its templates are): held beside the world it built, a large
    // level's blueprint would be the biggest thing at the load's peak.
    std::vector<std::string> templates{path};
    // Optional so that it can be freed before the hooks run; its file name and object count are
    // used before then.
    std::optional<Blueprint> bp;
    {
        const std::string file = AssetCache::FileOf(path);
        bp.emplace(Blueprint::Compile(AssetCache::ReadJson(file), file, templates));
    }
    World& world = EngineWorld();
    if (mode == LoadMode::Single) {
        for (SceneObject* root : world.Roots())
            if (!root->SurvivesLoads()) world.Destroy(*root);
        world.FlushDestroyed();
        scenes_.clear();
    }
    // Held by pointer, so a reference to a scene stays good when scenes_ grows.
    auto owned = std::make_unique<Scene>(Scene{nextId_++, name, bp->File()});
    Scene& scene = *owned;
    scenes_.push_back(std::move(owned));

    // The new scene is active during the build in both modes. An additive load then goes back to
    // the previous one if that is loaded; on a first load there is none, and the new scene stays
    // active.
    const int previous = world.ActiveSceneId();
    world.SetActiveSceneId(scene.id);
    std::vector<SceneObject*> built;
    built.reserve(bp->ObjectCount());
    Blueprint::Built keys;
    world.BeginBuild();
    bp->Build(world, nullptr, built, keys);
    // Nothing built refers back to it; the creation hooks below may build bodies and physics.
    bp.reset();
    // Objects that hooks create at run time go to the active scene.
    if (mode == LoadMode::Additive && GetScene(previous)) world.SetActiveSceneId(previous);
    world.EndBuild(built);
    TraceScene("loaded", name, &mode);
    if (mode == LoadMode::Single) TraceScene("active", name, nullptr);
    // Listeners get a copy: one of them may load another scene alone, which
    // drops this record while the others are still being told.
    Scene told = scene;
    Ctx().Statics<SceneEvents>().loaded.Notify(told, mode);
    // A listener's own single load may have dropped this scene, but it put its scene at the back,
    // so the list is not empty.
    Scene* still = GetScene(told.id);
    return still ? *still : *scenes_.back();
}

Scene* SceneManager::GetScene(int id) {
    for (auto& s : scenes_)
        if (s->id == id) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    // New scenes are added at the back, so the search starts there to find the latest.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if ((*it)->name == name) return it->get();
    return nullptr;
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    // Looked up by id, so the copy a listener was given serves too. A scene since replaced gives
    // false and changes nothing.
    if (!GetScene(scene.id)) return false;
    EngineWorld().SetActiveSceneId(scene.id);
    TraceScene("active", scene.name, nullptr);
    return true;
}

// Null when the world's active id belongs to no loaded scene.
Scene* SceneManager::ActiveScene() { return GetScene(EngineWorld().ActiveSceneId()); }

void InstallScenes(Context& ctx) {
    // The list is read before Install is called, so a bad build file throws with no manager
    // installed.
    ctx.Install(SystemSlot::Scenes, std::make_unique<SceneManager>(SceneManager::ReadBuildList()));
}

}  // namespace bb
