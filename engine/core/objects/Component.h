#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/TypeId.h"
#include "engine/core/runtime/Routine.h"

namespace bb {

class SceneObject;
class Transform;
class Collider;
struct ComponentType;

// A behaviour attached to a scene object. The engine calls its hooks; the
// order is fixed in one place, engine/core/runtime/Lifecycle.md, and pinned by
// tests/engine/core/runtime/LifecycleTest.cpp:
//
//   OnCreate      once, when the object is first active (after a whole scene or
//                 clone is built and its references remapped)
//   OnEnable      each time the component becomes enabled on an active object
//   OnStart       once, in the first frame after creation, before any frame step
//   OnFrame       each frame while enabled on an active object
//   OnAfterFrame  each frame, after routines and tweens
//   OnDisable     each time it stops being enabled-and-active, and before destruction
//   OnDestroy     once, when the destruction takes effect at the end of the frame
//   OnTriggerEnter / OnTriggerExit  when a collider on this object meets another
class Component {
public:
    Component() = default;
    Component(const Component&) = default;  // used by cloning; the engine resets identity fields
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    // Registered type name, for messages and traces ("" when unregistered).
    const std::string& TypeName() const;

    bool Enabled() const { return enabled_; }
    // Enables or disables this component; runs OnEnable/OnDisable when the object is active.
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool ActiveAndEnabled() const;

    // Starts a timed routine owned by this component. It runs at once up to its
    // first wait. It stops when the component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this component; a stopped or finished one is ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls the registered operation of this component after a delay of game time.
    void InvokeLater(std::string_view operation, float seconds);

    SlotTable::Key SlotKey() const { return key_; }
    TypeId Type() const { return TypeId(type_); }
    // Destroyed in this frame; gone at its end (lookups pass over it already).
    bool Destroying() const { return destroying_; }

private:
    friend class SceneObject;
    friend class World;
    friend class ComponentIndex;
    template <class T>
    friend ComponentType& EnsureTypeInfo();

    // Packed to 40 bytes: a crowd of 10,000 holds over 100,000 components.
    SceneObject* object_ = nullptr;
    SlotTable::Key key_{};
    uint64_t indexSeq_ = 0;              // when it became live; orders the index
    uint32_t indexSlot_ = kNoIndexSlot;  // its place in its type's list of the index
    static constexpr uint32_t kNoIndexSlot = UINT32_MAX;
    // Type ids are dense and handed out once per C++ type, so 16 bits hold them.
    void SetType(TypeId type) {
        assert(type <= UINT16_MAX && "more type ids than a component keeps");
        type_ = uint16_t(type);
    }
    uint16_t type_ = 0;
    bool enabled_ : 1 = true;
    bool created_ : 1 = false;
    bool started_ : 1 = false;
    bool enabledCalled_ : 1 = false;  // OnEnable ran without a matching OnDisable
    bool destroying_ : 1 = false;
    bool startQueued_ : 1 = false;
    bool stepsFrame_ : 1 = false;  // the class overrides OnFrame
    bool stepsAfterFrame_ : 1 = false;
    bool hadRoutines_ : 1 = false;  // StopAllRoutines has work to do
    bool indexed_ : 1 = false;      // listed in the world's component index
};

}  // namespace bb
