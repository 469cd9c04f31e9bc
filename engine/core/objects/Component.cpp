/*
 * Links a component to its object, the world and the routine scheduler. Enabling changes the flag
 * first, then the world's index, and then goes through the world's Enable or Disable. Delayed
 * calls are ordinary routines, so they share the start check and the stopping of routines.
 */
#include "engine/core/objects/Component.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb {

Transform& Component::GetTransform() const { return object_->GetTransform(); }

const std::string& Component::TypeName() const {
    static const std::string none;
    const ComponentType* t = TypeRegistry::Get().Find(type_);
    return t ? t->name : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World& world = object_->GetWorld();
    if (indexed_) world.Index().EnabledChanged(*this);
    // Before creation or during a build the flag is just recorded, and no Enable or Disable
    // follows from here.
    if (!created_ || world.Building()) return;
    if (enabled)
        world.Enable(*this);
    else
        world.Disable(*this);
}

bool Component::ActiveAndEnabled() const { return enabled_ && !destroying_ && object_ && object_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_->ActiveInHierarchy()) {
        EngineLog().Error("routine not started: object '" + object_->Name() + "' is inactive");
        return {};
    }
    // Set before Start, since the routine runs at once to its first wait and may call
    // StopAllRoutines there.
    hadRoutines_ = true;
    return Ctx().routines.Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Ctx().routines.Stop(handle); }

void Component::StopAllRoutines() {
    if (hadRoutines_) Ctx().routines.StopAllOf(*this);
}

namespace {
// op is taken by value so that the text lives in the coroutine's frame through the wait.
Routine DelayedCall(Component* self, std::string op, float seconds) {
    co_await WaitSeconds{seconds};
    InvokeOperation(*self, op);
}
}  // namespace

void Component::InvokeLater(std::string_view operation, float seconds) {
    StartRoutine(DelayedCall(this, std::string(operation), seconds));
}

}  // namespace bb
