/*
 * Registers the light's colour and intensity by name, and finds the live light that sets the sun.
 */
#include "engine/render/Light.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
const bool registered =
    TypeBuilder<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity).Done();
}  // namespace

Light* Light::Main() {
    // Searches the world at each call, so a light switched off drops out.
    for (Light* l : EngineWorld().FindAll<Light>())
        if (l->ActiveAndEnabled()) return l;
    return nullptr;
}

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

}  // namespace bb
