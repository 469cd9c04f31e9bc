#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/objects/SlotTable.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeId.h"
#include "engine/core/runtime/Clock.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Random.h"
#include "engine/core/runtime/RoutineScheduler.h"
#include "engine/core/runtime/Systems.h"
#include "engine/core/runtime/Trace.h"

namespace bb {

// The places in the frame where installed services run; see FrameLoop.cpp.
enum class SystemSlot { Input, Services, Physics, Scenes, Tweens, Animation, Ui, Render, Count };

// Everything the engine keeps between frames: the world and its objects, the
// clock, routines, log, random generator, trace, the installed services and
// the class-level state of the game (single instances and static events).
// Tests start each case on a fresh context.
class Context {
public:
    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    // Members are destroyed bottom-up: class-level state first, slots last.
    Log log;
    SlotTable slots;
    Clock clock;
    Random random;
    Trace trace;
    RoutineScheduler routines;
    World world{slots};

    // Class-level state of type T, made on first use and dropped with the context.
    template <class T>
    T& Statics();

    // Installs the service for a slot of the frame, replacing any before it.
    void Install(SystemSlot slot, std::unique_ptr<FrameSystem> system);
    FrameSystem* System(SystemSlot slot) const { return systems_[size_t(slot)].get(); }
    // The installed service of a slot as its concrete type, or null.
    template <class T>
    T* SystemAs(SystemSlot slot) const {
        return dynamic_cast<T*>(System(slot));
    }

    // Whether this run is headless (no window, fixed frame time).
    bool headless = true;

private:
    std::array<std::unique_ptr<FrameSystem>, size_t(SystemSlot::Count)> systems_;
    std::vector<std::shared_ptr<void>> statics_;
};

namespace context_detail {
// The current context, kept where an inline call can read it; null until the first is made.
inline Context* current = nullptr;
Context& FirstContext();
}  // namespace context_detail

// The current engine context.
inline Context& Ctx() {
    Context* c = context_detail::current;
    return c ? *c : context_detail::FirstContext();
}
// Replaces the current context with a fresh one; every handle, instance and
// static event of the old one is gone.
void ResetContext();

template <class T>
T& Context::Statics() {
    const TypeId id = TypeIdOf<T>();
    if (id >= statics_.size()) statics_.resize(id + 1);
    if (!statics_[id]) statics_[id] = std::make_shared<T>();
    return *static_cast<T*>(statics_[id].get());
}

// A class-level single instance of T, kept in the engine context.
template <class T>
struct Singleton {
    Handle<T> instance;
};

}  // namespace bb
