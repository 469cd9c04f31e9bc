#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/objects/ComponentIndex.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

// Every scene object of the engine context, the per-type component index and
// the lifecycle bookkeeping (creation, starts, deferred destruction).
class World {
public:
    explicit World(SlotTable& slots) : slots_(slots) {}
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Creates an active object in the active scene, under parent when given.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Marks an object and its children for destruction at the end of the frame.
    void Destroy(SceneObject& object);
    // Marks one component for destruction at the end of the frame.
    void Destroy(Component& component);
    // Frees everything marked, running OnDisable and OnDestroy first.
    void FlushDestroyed();

    // Copies a tree with its components; references inside the tree point at
    // the copies. The copy's hooks run as for a loaded scene.
    SceneObject& Clone(const SceneObject& original, SceneObject* parent = nullptr);

    // While building, added components get no hooks; EndBuild runs every
    // creation hook of the built objects, in order, then every enabling hook.
    void BeginBuild();
    void EndBuild(const std::vector<SceneObject*>& builtInOrder);
    bool Building() const { return building_ > 0; }

    // The first active object with the tag, or null.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // The single live component of exactly type T on an active object, in O(1).
    template <class T>
    T* FindSingle() {
        return static_cast<T*>(index_.First(TypeIdOf<T>()));
    }
    // Every live component of exactly type T, in the order they became live.
    template <class T>
    std::vector<T*> FindAll();
    // Top-level objects, in creation order.
    std::vector<SceneObject*> Roots() const;
    size_t ObjectCount() const { return objectCount_; }
    // Grows each time objects are freed: a raw pointer to an object taken while
    // this held its value is still good while it holds it.
    uint64_t FreeCount() const { return freeCount_; }

    // Runs due start hooks, then frame steps, then after-frame steps; the frame loop calls these.
    void RunStarts(uint64_t frame);
    void RunFrameSteps();
    void RunAfterFrameSteps();

    // The scene that receives objects created at run time.
    int ActiveSceneId() const { return activeScene_; }
    void SetActiveSceneId(int id) { activeScene_ = id; }

    // Objects whose transform changed since the last call, each once; only
    // those whose subtree holds marks (SceneObject::AddMarks) are noted.
    std::vector<Handle<SceneObject>> TakeMoved();
    // The same into out, whose storage the world keeps for the next list, so a step allocates nothing.
    void TakeMoved(std::vector<Handle<SceneObject>>& out);

    ComponentIndex& Index() { return index_; }
    SlotTable& Slots() { return slots_; }

private:
    friend class SceneObject;
    friend class Component;
    void Register(SceneObject& o);
    void OnTagChanged(SceneObject& o, const std::string& oldTag);
    // Hooks for a component that became part of an active object.
    void Awaken(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void QueueStart(Component& c);
    void ListType(Component& c);
    void FreeObject(SceneObject& o);
    void FreeComponent(Component& c);
    void NoteMoved(SceneObject& o);
    void CollectClone(const SceneObject& src, SceneObject* parent, ReferenceMap& map, std::vector<SceneObject*>& built);

    SlotTable& slots_;
    // Every live object, in no particular order (a freed one's place takes the last);
    // each object knows its place (SceneObject::ownerIndex_).
    std::vector<std::unique_ptr<SceneObject>> objects_;
    size_t objectCount_ = 0;
    uint64_t freeCount_ = 0;
    std::vector<SceneObject*> rootOrder_;
    // Looked up by string_view every frame (tags found again each frame), so
    // the hash is transparent and a look-up builds no string.
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Tagged objects by tag, in the order they were tagged; the untagged are not listed.
    std::unordered_map<std::string, std::vector<SceneObject*>, TagHash, std::equal_to<>> byTag_;
    static constexpr std::string_view kUntagged = "Untagged";
    std::vector<SceneObject*> Untagged() const;
    ComponentIndex index_;
    std::vector<TypeId> frameTypes_, afterFrameTypes_;
    std::vector<bool> typeListed_;
    struct PendingStart {
        Handle<Component> c;
        uint64_t frame;
    };
    std::vector<PendingStart> starts_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<Handle<SceneObject>> moved_;
    std::vector<SceneObject*> pendingBuilt_;
    int building_ = 0;
    int activeScene_ = 0;
    uint64_t currentFrame_ = 0;
    bool tearingDown_ = false;
};

template <class T>
std::vector<T*> World::FindAll() {
    std::vector<T*> out;
    index_.Walk(TypeIdOf<T>(), [&](Component& c) { out.push_back(static_cast<T*>(&c)); });
    return out;
}

// The world of the current engine context.
World& EngineWorld();

}  // namespace bb
