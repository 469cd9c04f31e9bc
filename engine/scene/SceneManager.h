#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/runtime/Routine.h"
#include "engine/core/runtime/Sink.h"
#include "engine/core/runtime/Systems.h"
#include "engine/scene/Scene.h"

namespace bb {

class Context;

// An asynchronous scene load. It completes on a later frame, in the frame's
// scene step; a routine waits for it with `co_await load;`.
class SceneLoad {
public:
    struct State {
        std::string name;
        LoadMode mode = LoadMode::Single;
        uint64_t requestedFrame = 0;
        bool done = false;
        bool failed = false;
        int sceneId = 0;
    };
    SceneLoad() = default;
    explicit SceneLoad(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Whether the load has finished (or failed). A default load is done.
    bool IsDone() const { return !state_ || state_->done; }
    bool Failed() const { return state_ && state_->failed; }
    const std::string& Name() const;
    // Resumes the awaiting routine in the frame the load finished.
    WaitUntil operator co_await() const {
        return WaitUntil{[s = state_] { return !s || s->done; }};
    }

private:
    std::shared_ptr<State> state_;
};

// The scenes of the build list (content/build.json), loaded from
// content/scenes/NAME.json. Installed in SystemSlot::Scenes by InstallScenes.
//
// Order of a load: the file is checked whole (a bad one throws ContentError
// and changes nothing); a single load then destroys every object not marked
// to survive; the scene's objects are built; their creation hooks run, then
// their enabling hooks; the scene-loaded notification is sent; their start
// hooks run in the next frame, before its frame steps.
class SceneManager : public FrameSystem {
public:
    explicit SceneManager(std::vector<std::string> buildList);

    // The installed manager, installing one from content/build.json if none is.
    static SceneManager& Get();
    // Reads the build list; throws ContentError for a missing or bad file.
    static std::vector<std::string> ReadBuildList();
    // The class-level scene-loaded notification: the scene and how it was
    // loaded. Only a load announces it.
    static Sink<Scene&, LoadMode> SceneLoaded();

    const std::vector<std::string>& BuildList() const { return buildList_; }
    // Adds a scene file from outside the content folder (a generated level)
    // to the build list under its file name without ".json". Its templates
    // and assets still come from the content folder. Returns the name.
    std::string AddSceneFile(const std::string& file);
    // Whether a scene of this name is in the build list and its file exists.
    bool CanLoad(std::string_view name) const;
    // Begins loading; the load completes on a later frame. A scene that cannot
    // be loaded logs an error and gives a failed load. A bad scene file met
    // when the load runs throws ContentError out of the frame.
    SceneLoad LoadAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    // Loads at once (the app's first scene); throws ContentError, loading nothing.
    // Returns the loaded scene (or, if a listener replaced it at once, the one loaded last).
    Scene& LoadNow(const std::string& name, LoadMode mode = LoadMode::Single);

    // A loaded scene by name (the latest loaded when several share it), or null.
    Scene* GetSceneByName(std::string_view name);
    // Makes a loaded scene the one that receives objects created at run time.
    bool SetActiveScene(const Scene& scene);
    Scene* ActiveScene();
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }

    // Completes the loads requested in earlier frames.
    void Step(const Clock& clock) override;

private:
    Scene* GetScene(int id);
    Scene& Load(const std::string& name, LoadMode mode);

    std::string ScenePath(const std::string& name) const;

    std::vector<std::string> buildList_;
    std::unordered_map<std::string, std::string> outsideFiles_;  // name -> absolute file
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::shared_ptr<SceneLoad::State>> pending_;
    int nextId_ = 1;
};

// Installs the scene manager with the build list of the content root.
// Throws ContentError when content/build.json is missing or bad.
void InstallScenes(Context& ctx);

}  // namespace bb
