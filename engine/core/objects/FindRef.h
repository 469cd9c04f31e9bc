#pragma once
#include <type_traits>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"

namespace bb {

// Names the tag a FindRef looks its target up by. It takes a string constant
// (the game keeps its tags in one header), so the reference never outlives its tag.
struct ByTag {
    const char* tag;
};

// A non-owning reference to a collaborator that finds its target itself when
// it has none: by type (the single live T) or on the first active object with
// a tag. It reads as missing once the target is destroyed and then finds again,
// so a component that outlives a level reload picks up the new level's target.
// T may be SceneObject when the object itself is wanted; that takes a tag.
template <class T>
class FindRef {
public:
    FindRef() { static_assert(std::is_base_of_v<Component, T>, "finding by type needs a component type; give a tag"); }
    explicit FindRef(ByTag tag) : tag_(tag.tag) {}

    // The target; searches now when it is missing. Null when there is none.
    // Const, so const members can read their collaborators: the search only fills the cache.
    T* Get() const {
        if (T* t = handle_.Get()) return t;
        T* found = Find();
        handle_ = Handle<T>(found);
        return found;
    }
    // Whether there is no live target, without searching.
    bool Missing() const { return handle_.Missing(); }
    // Points at a target chosen elsewhere (null leaves it missing, to be found again).
    void Set(T* target) { handle_ = Handle<T>(target); }
    void Reset() { handle_.Reset(); }

    // The tag it finds by, or null when it finds by type.
    const char* Tag() const { return tag_; }

private:
    T* Find() const {
        World& world = EngineWorld();
        if (!tag_) {
            if constexpr (std::is_base_of_v<Component, T>)
                return world.template FindSingle<T>();
            else
                return nullptr;
        }
        SceneObject* object = world.FindWithTag(tag_);
        if (!object) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return object;
        else
            return object->template GetComponent<T>();
    }

    mutable Handle<T> handle_;
    const char* tag_ = nullptr;
};

}  // namespace bb
