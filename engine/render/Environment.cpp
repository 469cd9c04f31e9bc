/*
 * Registers the fields of the scene's look by name during static initialisation, and picks the
 * environment that governs the scene by searching the world at each call, so that switching one on
 * or off counts from the next call.
 */
#include "engine/render/Environment.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<Environment>("Environment")
                            .Field("skyTop", &Environment::skyTop)
                            .Field("skyHorizon", &Environment::skyHorizon)
                            .Field("ambientSky", &Environment::ambientSky)
                            .Field("ambientGround", &Environment::ambientGround)
                            .Field("sunColor", &Environment::sunColor)
                            .Field("sunIntensity", &Environment::sunIntensity)
                            .Field("sunDirection", &Environment::sunDirection)
                            .Field("shadowStrength", &Environment::shadowStrength)
                            .Done();
}  // namespace

Environment* Environment::Main() {
    (void)registered;
    // Takes the first that is active and enabled, in the order FindAll gives them; further active
    // ones have no effect.
    for (Environment* e : EngineWorld().FindAll<Environment>())
        if (e->ActiveAndEnabled()) return e;
    return nullptr;
}

}  // namespace bb
