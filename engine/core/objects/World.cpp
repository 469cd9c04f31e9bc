/*
 * Owns the scene objects and takes their components through creation, enabling, start, frame steps
 * and destruction. A new object gets a slot, so that handles can name it, and a place in the
 * object list. Its components are awakened, enabled and queued for a start that runs in a later
 * frame's pass; a batch does this for all its objects when the outermost build ends. Destroy only
 * marks and queues, and FlushDestroyed later runs the closing hooks and frees. Hooks can change
 * the world midway, so the queues hold handles and flags are checked again before use.
 */
#include "engine/core/objects/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"

namespace bb {

World::~World() {
    // Teardown runs no hooks: the context (and every class-level state the
    // hooks would touch) is going away with us.
    tearingDown_ = true;
    // The keys live in the objects and components, so slots are released before the components go.
    // Clearing components here means each is destroyed while its object is still in memory.
    for (auto& obj : objects_) {
        for (auto& c : obj->components_) slots_.Release(c->key_);
        slots_.Release(obj->key_);
        obj->components_.clear();
    }
}

void World::Register(SceneObject& o) {
    o.key_ = slots_.Acquire(&o);
    // A default only: CreateObject replaces it with the parent's scene for a child.
    o.sceneId_ = activeScene_;
    if (o.Tag() != kUntagged) byTag_[o.Tag()].push_back(&o);
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    Register(o);
    // Keeps objects_[o.ownerIndex_] pointing at o, which lets FlushDestroyed take an object out
    // without a search.
    o.ownerIndex_ = uint32_t(objects_.size());
    objects_.push_back(std::move(owned));
    ++objectCount_;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.sceneId_ = parent->sceneId_;
        // A new object starts out as active in the hierarchy, which is wrong under an inactive
        // parent until this recomputes it.
        o.RefreshActive();
    } else {
        rootOrder_.push_back(&o);
    }
    return o;
}

void World::OnTagChanged(SceneObject& o, const std::string& oldTag) {
    // An object with a tag must be in that tag's list, since erasing a failed find is undefined.
    // The object joins the end of its new list, so searches meet it after the earlier holders.
    if (oldTag != kUntagged) {
        auto& list = byTag_[oldTag];
        list.erase(std::find(list.begin(), list.end(), &o));
    }
    if (o.Tag() != kUntagged) byTag_[o.Tag()].push_back(&o);
}

// Untagged objects are not listed by tag (nearly every object is untagged, and
// each destruction would walk them all); asking for them walks the world.
std::vector<SceneObject*> World::Untagged() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->Tag() == kUntagged) out.push_back(o.get());
    return out;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    if (tag == kUntagged)
        for (SceneObject* o : Untagged())
            if (o->activeInHierarchy_) return o;
    // An untagged search that found nothing active also comes here, and ends with null because
    // untagged objects are never put in byTag_.
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    if (tag == kUntagged) {
        for (SceneObject* o : Untagged())
            if (o->activeInHierarchy_) out.push_back(o);
        return out;
    }
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return out;
    for (SceneObject* o : it->second)
        if (o->activeInHierarchy_) out.push_back(o);
    return out;
}

std::vector<SceneObject*> World::Roots() const { return rootOrder_; }

void World::ListType(Component& c) {
    const TypeId t = c.type_;
    // Type ids index the flags directly: id 5 on an empty list grows it to six entries. Only the
    // first component of a type gets past the check below, so its step flags decide for the whole
    // type.
    if (t >= typeListed_.size()) typeListed_.resize(t + 1, false);
    if (typeListed_[t]) return;
    typeListed_[t] = true;
    if (c.stepsFrame_) frameTypes_.push_back(t);
    if (c.stepsAfterFrame_) afterFrameTypes_.push_back(t);
}

// ---- lifecycle --------------------------------------------------------------

void World::Awaken(Component& c) {
    // Components of an inactive object stay uncreated and unindexed. Indexing comes before
    // OnCreate so that the hook can already find its own component.
    if (c.destroying_ || !c.object_->activeInHierarchy_) return;
    if (!c.indexed_) {
        index_.Add(c);
        c.indexed_ = true;
    }
    if (c.created_) return;
    c.created_ = true;
    c.OnCreate();
}

void World::Enable(Component& c) {
    if (!c.created_ || !c.enabled_ || c.enabledCalled_ || c.destroying_ || !c.object_->activeInHierarchy_) return;
    // Set before the hook, so a nested call returns early and each OnEnable is paired with one
    // OnDisable.
    c.enabledCalled_ = true;
    if (!c.started_) QueueStart(c);
    c.OnEnable();
}

void World::Disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void World::QueueStart(Component& c) {
    // A component switched off and on before its start keeps a single entry. The frame stamp holds
    // it back: queued in frame 7, it is due once RunStarts gets 8.
    if (c.startQueued_) return;
    c.startQueued_ = true;
    starts_.push_back({Handle<Component>(&c), currentFrame_});
}

void World::BeginBuild() { ++building_; }

void World::EndBuild(const std::vector<SceneObject*>& built) {
    assert(building_ > 0);
    // Only the outermost batch runs hooks: at depth 2 the first EndBuild drops to 1 and hands its
    // objects over, and the second reaches 0 and handles them all.
    if (--building_ > 0) {
        pendingBuilt_.insert(pendingBuilt_.end(), built.begin(), built.end());
        return;
    }
    // Nested batches are joined; a single one (a level of tens of thousands of
    // objects) is walked as it is rather than copied.
    std::vector<SceneObject*> joined;
    if (!pendingBuilt_.empty()) {
        joined = std::move(pendingBuilt_);
        // Emptied before any hook runs, so a batch opened by a hook does not pick up these objects
        // again.
        pendingBuilt_.clear();
        joined.insert(joined.end(), built.begin(), built.end());
    }
    const std::vector<SceneObject*>& all = joined.empty() ? built : joined;
    std::vector<Handle<SceneObject>> handles;
    handles.reserve(all.size());
    for (SceneObject* o : all) handles.emplace_back(o);
    // Every component is indexed first, so a creation hook finds the whole batch.
    for (SceneObject* o : all)
        if (o->activeInHierarchy_)
            for (auto& c : o->components_)
                if (!c->indexed_ && !c->destroying_) {
                    index_.Add(*c);
                    c->indexed_ = true;
                }
    // A hook may destroy or deactivate others; walk the handles and re-check.
    for (auto& h : handles)
        if (SceneObject* o = h.Get())
            for (size_t i = 0; i < o->components_.size(); ++i) Awaken(*o->components_[i]);
    // A separate pass, so enabling hooks meet a batch whose creation hooks have run. The loop goes
    // by index because a hook may add a component and reallocate the vector.
    for (auto& h : handles)
        if (SceneObject* o = h.Get())
            for (size_t i = 0; i < o->components_.size(); ++i) Enable(*o->components_[i]);
}

void World::RunStarts(uint64_t frame) {
    currentFrame_ = frame;
    // Starts queued during this pass belong to the next frame.
    std::vector<PendingStart> due;
    // Usually every queued start is due (a level just built queues one per
    // component): take the list whole rather than copy it.
    if (std::all_of(starts_.begin(), starts_.end(), [frame](const PendingStart& p) { return p.frame < frame; })) {
        due.swap(starts_);
    } else {
        std::vector<PendingStart> later;
        for (auto& p : starts_) (p.frame < frame ? due : later).push_back(p);
        starts_ = std::move(later);
    }
    for (auto& p : due) {
        Component* c = p.c.Get();
        if (!c || c->started_) continue;
        // Cleared before the active check; otherwise QueueStart would refuse the component when it
        // is enabled again.
        c->startQueued_ = false;
        if (!c->ActiveAndEnabled()) continue;  // queued again when next enabled
        c->started_ = true;
        c->OnStart();
    }
}

void World::RunFrameSteps() {
    // Types step one after another in the order they were listed, and the size is read again each
    // time because a hook may list a new type. Components that have not started are passed over,
    // so OnStart comes before the first OnFrame.
    for (size_t i = 0; i < frameTypes_.size(); ++i)
        index_.WalkEnabled(frameTypes_[i], [](Component& c) {
            if (c.started_ && !c.destroying_) c.OnFrame();
        });
}

void World::RunAfterFrameSteps() {
    for (size_t i = 0; i < afterFrameTypes_.size(); ++i)
        index_.WalkEnabled(afterFrameTypes_[i], [](Component& c) {
            if (c.started_ && !c.destroying_) c.OnAfterFrame();
        });
}

// ---- destruction --------------------------------------------------------------

void World::Destroy(SceneObject& object) {
    if (object.destroying_) return;
    // The whole subtree is marked now, but only its top is queued, since the flush walks down
    // again and so sees the tree as it is then.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
    destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroying_) return;
    // Hides the component from GetComponent at once, though its object owns it until the flush.
    component.destroying_ = true;
    destroyComponents_.emplace_back(&component);
}

void World::FreeComponent(Component& c) {
    // Does not delete the component: the caller still has to drop the owning pointer after this.
    c.StopAllRoutines();
    if (c.indexed_) index_.Remove(c);
    c.indexed_ = false;
    slots_.Release(c.key_);
}

void World::FlushDestroyed() {
    std::unordered_set<SceneObject*> freed;
    std::unordered_set<std::string> freedTags;
    bool topLevelFreed = false;
    std::vector<std::unique_ptr<SceneObject>> dead;  // freed once every list has let go of them
    // Hooks may destroy more things, which land in the emptied queues, so this repeats until both
    // stay empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c) continue;
            Disable(*c);
            // A component that was never created gets no OnDestroy.
            if (c->created_) c->OnDestroy();
            FreeComponent(*c);
            auto& list = c->object_->components_;
            // Looked up only now, because the hooks above may have changed the list. The erase
            // deletes c.
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objs) {
            SceneObject* root = h.Get();
            if (!root) continue;
            // Breadth first, so parents come before their children; the vector grows while it is
            // walked, hence the index.
            std::vector<SceneObject*> subtree{root};
            for (size_t i = 0; i < subtree.size(); ++i)
                for (SceneObject* ch : subtree[i]->children_) subtree.push_back(ch);
            for (SceneObject* o : subtree)
                for (auto& c : o->components_) Disable(*c);
            // Starts only after the whole subtree is disabled, so no OnDestroy runs beside a
            // component of it that still awaits OnDisable.
            for (SceneObject* o : subtree)
                for (auto& c : o->components_)
                    if (c->created_) {
                        c->destroying_ = true;
                        c->OnDestroy();
                    }
            // A hook may have moved a child out of the doomed tree; it stays then.
            topLevelFreed = topLevelFreed || !root->Parent();
            root->Detach();
            // Backwards through the breadth-first list, so descendants are freed before their
            // ancestors.
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
                SceneObject* o = *it;
                if (!o->destroying_ || (o != root && !o->IsChildOf(*root))) continue;
                for (auto& c : o->components_) FreeComponent(*c);
                // Out of the table with its slot, so that an object a later hook makes may take both.
                dead.push_back(std::move(objects_[o->ownerIndex_]));
                // The last object fills the gap: with five objects and index 1 freed, the one at 4
                // moves to 1 and its index is updated. The order of objects_ is therefore not
                // creation order.
                if (size_t(o->ownerIndex_) + 1 != objects_.size()) {
                    objects_[o->ownerIndex_] = std::move(objects_.back());
                    objects_[o->ownerIndex_]->ownerIndex_ = o->ownerIndex_;
                }
                objects_.pop_back();
                --objectCount_;
                slots_.Release(o->key_);
                // Addresses are enough to sweep the lists by, because dead holds the memory and no
                // new object can reuse one before then.
                freed.insert(o);
                if (o->Tag() != kUntagged) freedTags.insert(o->Tag());
            }
        }
    }
    if (freed.empty()) return;
    // Counts flushes that freed at least one object, not the objects; a flush of components alone
    // has already returned.
    ++freeCount_;
    if (topLevelFreed) std::erase_if(rootOrder_, [&](SceneObject* o) { return freed.count(o) > 0; });
    for (const std::string& tag : freedTags)
        if (auto it = byTag_.find(tag); it != byTag_.end())
            std::erase_if(it->second, [&](SceneObject* o) { return freed.count(o) > 0; });
    std::erase_if(moved_, [](const Handle<SceneObject>& h) { return h.Missing(); });
}

// ---- cloning ------------------------------------------------------------------

void World::CollectClone(const SceneObject& src, SceneObject* parent, ReferenceMap& map,
                         std::vector<SceneObject*>& built) {
    SceneObject& o = CreateObject(src.name_, parent);
    o.SetTag(src.Tag());
    o.layer_ = src.layer_;
    o.activeSelf_ = src.activeSelf_;
    // Runs while the copy has no components, so no hook can fire from here.
    o.RefreshActive();
    o.transform_.SetLocalPosition(src.transform_.LocalPosition());
    o.transform_.SetLocalRotation(src.transform_.LocalRotation());
    o.transform_.SetLocalScale(src.transform_.LocalScale());
    map.Add(src.key_, o.key_);
    built.push_back(&o);
    for (const auto& c : src.components_) {
        // A dying component gets no entry in the map either.
        if (c->destroying_) continue;
        const ComponentType* type = TypeRegistry::Get().Find(c->type_);
        assert(type && type->copy && "component type cannot be copied");
        if (!type || !type->copy) {
            EngineLog().Error("clone of '" + src.name_ + "': component type cannot be copied");
            continue;
        }
        Component& copy = o.AddComponent(type->copy(*c));
        map.Add(c->key_, copy.key_);
    }
    for (const SceneObject* child : src.children_) CollectClone(*child, &o, map, built);
}

SceneObject& World::Clone(const SceneObject& original, SceneObject* parent) {
    BeginBuild();
    ReferenceMap map;
    std::vector<SceneObject*> built;
    CollectClone(original, parent, map, built);
    // Waits until the whole tree is copied, because a reference may point to an object cloned
    // later, and comes before EndBuild so that hooks see the remapped references.
    for (SceneObject* o : built)
        for (auto& c : o->components_)
            if (const ComponentType* type = TypeRegistry::Get().Find(c->type_))
                for (auto& remap : type->remaps) remap(*c, map);
    // CollectClone appends an object before its children, so the first entry is the copy of
    // original.
    SceneObject& top = *built.front();
    EndBuild(built);
    return top;
}

// ---- motion -------------------------------------------------------------------

void World::NoteMoved(SceneObject& o) {
    // A branch without marks holds nothing that follows motion (an animated
    // character's limbs): its moves need no note, which keeps the list short.
    if (o.moved_ || o.SubtreeMarks() == 0) return;
    o.moved_ = true;
    moved_.emplace_back(&o);
}

std::vector<Handle<SceneObject>> World::TakeMoved() {
    std::vector<Handle<SceneObject>> out = std::move(moved_);
    moved_.clear();
    // Clearing the flag lets the next move queue the object again; objects freed since resolve to
    // null and are passed over.
    for (auto& h : out)
        if (SceneObject* o = h.Get()) o->moved_ = false;
    return out;
}

void World::TakeMoved(std::vector<Handle<SceneObject>>& out) {
    out.clear();
    // The swap gives moved_ the caller's emptied buffer, so passing the same vector each time
    // reuses its capacity.
    out.swap(moved_);
    for (auto& h : out)
        if (SceneObject* o = h.Get()) o->moved_ = false;
}

World& EngineWorld() { return Ctx().world; }

}  // namespace bb
