#pragma once
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeRegistry.h"

namespace bb {

class World;

// A thing in a scene: a name, a tag, a layer (0..31), its own active flag, a
// transform in a parent hierarchy, and components. Created and destroyed only
// through World; refer to one across frames with Handle<SceneObject>.
class SceneObject {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return *tag_; }
    void SetTag(std::string tag);
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates this object; the hooks of the affected subtree run at once.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    // Moves this object under parent (null for the top level), at the end of its
    // children. keepWorld keeps the world placement; otherwise the local values stay.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // The topmost ancestor (this object when it has no parent).
    SceneObject& Root();
    // A direct child by name, or a descendant by a path of names "a/b/c".
    SceneObject* FindChild(std::string_view path) const;
    // Whether other is this object or one of its ancestors.
    bool IsChildOf(const SceneObject& other) const;

    // Adds a component built from args and runs its creation and enabling
    // hooks at once when the object is active (unless the world is building a batch).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Adds a component made elsewhere (the scene loader and the cloner use this).
    Component& AddComponent(std::unique_ptr<Component> component);

    // The first component of type T (or derived from T) on this object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first in child order.
    template <class T>
    T* ComponentInTree(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> ComponentsInTree(bool includeInactive = false) const;
    // This object first, then each ancestor up to the root.
    template <class T>
    T* ComponentInAncestors() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Keeps this object's whole hierarchy alive when a scene is loaded alone.
    void SurviveLoads();
    bool SurvivesLoads() const;
    // The scene that holds this object; objects that survive loads hold -1.
    int SceneId() const { return sceneId_; }
    void SetSceneId(int id) { sceneId_ = id; }
    // Marked for destruction at the end of this frame.
    bool Destroying() const { return destroying_; }

    World& GetWorld() const { return *world_; }
    Handle<SceneObject> GetHandle() const { return Handle<SceneObject>(key_); }
    SlotTable::Key SlotKey() const { return key_; }

    // Called by Transform on every change: queues this object for the systems
    // that follow motion, once, when its subtree holds something they follow.
    void NoteChanged() {
        if (subtreeMarks_ != 0 && !moved_) NoteMoved();
    }
    // Queues this object for the systems that follow motion.
    void NoteMoved();
    // Whether this object moved since the moved list was last taken.
    bool MovedFlag() const { return moved_; }
    // Marks that systems following motion put on the objects they care about
    // (physics: objects with a collider or body). SubtreeMarks counts the
    // marks on this object and its descendants, kept true across reparenting,
    // so a moved object whose subtree holds none can be passed over.
    void AddMarks(int delta);
    int SubtreeMarks() const { return subtreeMarks_; }

private:
    friend class World;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    // Recomputes activeInHierarchy for this subtree and runs the hooks of what changed.
    void RefreshActive();
    void Detach();

    World* world_;
    SlotTable::Key key_{};
    std::string name_;
    // Tags are few and shared by many objects: each points at one copy of its tag, kept for the process.
    const std::string* tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool survives_ = false;
    bool moved_ = false;
    int sceneId_ = 0;
    int subtreeMarks_ = 0;
    uint32_t ownerIndex_ = 0;  // its place in the world's list of objects
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from bb::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    EnsureTypeInfo<T>();
    static_cast<Component&>(ref).SetType(TypeIdOf<T>());
    AddComponent(std::unique_ptr<Component>(std::move(owned)));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const SceneObject* child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::ComponentInTree(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::ComponentsInTree(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::ComponentInAncestors() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

inline void Transform::SetNormalizedLocalRotation(const glm::quat& unit) {
    localRotation_ = unit;
    owner_->NoteChanged();
}

}  // namespace bb
