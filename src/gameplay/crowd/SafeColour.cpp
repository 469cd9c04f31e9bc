/*
 * Remembers the mesh's colour at creation, then picks between it and the colour-safe one on each
 * enable, so creation must come first.
 */
#include "src/gameplay/crowd/SafeColour.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/PrefsStore.h"
#include "src/shared/PlayerSettings.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<SafeColour>("SafeColour").Field<glm::vec4>("color", &SafeColour::color, FieldHint::Color).Done();
}

void SafeColour::OnCreate() {
    (void)registered;
    if (const auto* mesh = Object().GetComponent<MeshRenderer>()) own_ = mesh->GetColor();
}

void SafeColour::OnEnable() {
    // The setting is read here alone, so a change shows at the next enable.
    if (auto* mesh = Object().GetComponent<MeshRenderer>())
        mesh->SetColor(PlayerSettings::Read(Prefs()).colourSafe ? color : own_);
}

}  // namespace bb::game
