/*
 * Keeps the tree of scene objects consistent: parent and child links, sibling order, mark counts,
 * and whether each object is active through all its ancestors. A change of parent relinks the tree
 * first and then refreshes the active state, which passes down the subtree and wakes or disables
 * components through the world. Objects without a parent are ordered in the world's root list, so
 * moves to and from the root update that list too. While the world is building, active flags are
 * updated but no components are woken or disabled here.
 */
#include "engine/core/objects/SceneObject.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
// The one copy of each tag; its strings never move or go away.
const std::string* InternTag(const std::string& tag) {
    static std::mutex mutex;
    static std::unordered_set<std::string> tags;
    const std::lock_guard<std::mutex> lock(mutex);
    // Inserting a tag already present yields the existing string, so equal tags share one address.
    return &*tags.insert(tag).first;
}
}  // namespace

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {
    // Interned once for all objects, so constructing one does not take the tag lock each time.
    static const std::string* const untagged = InternTag("Untagged");
    tag_ = untagged;
}

SceneObject::~SceneObject() = default;

void SceneObject::SetTag(std::string tag) {
    if (tag == *tag_) return;
    // Still valid after tag_ is repointed, because interned strings are never erased.
    const std::string& old = *tag_;
    tag_ = InternTag(tag);
    world_->OnTagChanged(*this, old);
}

void SceneObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0..31");
    // Where asserts are compiled out, 40 becomes 31 and -1 becomes 0.
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == layer_) return;
    layer_ = clamped;
    // Systems that file objects by layer (the physics broad phase) look again, as after a move.
    NoteMoved();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    const bool want = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (want == activeInHierarchy_) return;
    // Collect the subtree whose state flips, in hierarchy order.
    std::vector<SceneObject*> changed;
    // A parent is popped before its children, so they test its new state. An object whose state
    // does not flip ends the descent there: a child switched off itself stays off with everything
    // below it.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        const bool w = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (w == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = w;
        changed.push_back(o);
        // Pushed in reverse so that the first child is popped first.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    if (world_->Building()) return;
    // All flags are settled before this point, and every component in the subtree is awakened
    // before the first is enabled.
    if (want) {
        for (SceneObject* o : changed)
            for (auto& c : o->components_) world_->Awaken(*c);
        for (SceneObject* o : changed)
            for (auto& c : o->components_) world_->Enable(*c);
    } else {
        for (SceneObject* o : changed)
            for (auto& c : o->components_) {
                world_->Disable(*c);
                c->StopAllRoutines();
                world_->index_.Remove(*c);
                c->indexed_ = false;
            }
    }
}

// Leaves the object out of the world's root list; SetParent adds it when it ends up without a
// parent.
void SceneObject::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    for (SceneObject* o = parent_; o; o = o->parent_) o->subtreeMarks_ -= subtreeMarks_;
    parent_ = nullptr;
}

// Each object's count covers itself and its descendants, so marking a grandchild with 1 raises
// three counts by 1.
void SceneObject::AddMarks(int delta) {
    for (SceneObject* o = this; o; o = o->parent_) o->subtreeMarks_ += delta;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // IsChildOf also counts the object itself, so this rules out parenting an object to itself.
    assert((!parent || !parent->IsChildOf(*this)) && "an object cannot become its own descendant");
    if (parent && parent->IsChildOf(*this)) return;
    // Read before relinking, while the old parent still determines the world pose.
    const glm::vec3 worldPos = transform_.Position();
    const glm::quat worldRot = transform_.Rotation();
    const glm::vec3 worldScale = transform_.LossyScale();
    const bool wasRoot = parent_ == nullptr;
    Detach();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    for (SceneObject* o = parent_; o; o = o->parent_) o->subtreeMarks_ += subtreeMarks_;
    if (wasRoot && parent)
        world_->rootOrder_.erase(std::find(world_->rootOrder_.begin(), world_->rootOrder_.end(), this));
    if (!wasRoot && !parent) world_->rootOrder_.push_back(this);
    if (keepWorld) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->GetTransform().LossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
        transform_.SetLocalScale(worldScale / parentScale);
    } else {
        // The local values stay, so the new parent can shift the world pose without any setter
        // having run.
        NoteMoved();
    }
    RefreshActive();
}

int SceneObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->rootOrder_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->rootOrder_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, to the shortened list: moving A to 2 in A, B, C leaves B, C and
    // appends A, as would any larger index.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// Takes the first child of a matching name at each level, active or not, and does not go back to
// try a later namesake. An empty path gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* c : at->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

bool SceneObject::IsChildOf(const SceneObject& other) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> owned) {
    Component& c = *owned;
    const ComponentType* type = TypeRegistry::Get().Find(c.type_);
    // Identity is per instance; a copied component starts fresh.
    c.object_ = this;
    // enabled_ is not reset, so a clone of a disabled component stays disabled.
    c.created_ = c.started_ = c.enabledCalled_ = c.destroying_ = false;
    c.startQueued_ = c.hadRoutines_ = c.indexed_ = false;
    c.indexSlot_ = Component::kNoIndexSlot;
    c.key_ = world_->Slots().Acquire(&c);
    c.stepsFrame_ = type && type->stepsFrame;
    c.stepsAfterFrame_ = type && type->stepsAfterFrame;
    // The object owns the component before any hook can run; c stays valid because the move passes
    // on the pointer, not the component.
    components_.push_back(std::move(owned));
    world_->ListType(c);
    if (!world_->Building() && activeInHierarchy_) {
        world_->Awaken(c);
        world_->Enable(c);
    }
    return c;
}

// Applies to the whole tree this object belongs to, not just its own branch.
void SceneObject::SurviveLoads() {
    SceneObject& root = Root();
    root.survives_ = true;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->sceneId_ = -1;
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
}

bool SceneObject::SurvivesLoads() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    // The flag is read from the current root, so the answer can change when the object is moved to
    // another tree.
    return o->survives_;
}

void SceneObject::NoteMoved() { world_->NoteMoved(*this); }

}  // namespace bb
