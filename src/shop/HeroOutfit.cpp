/*
 * Dresses the hero on creation from the stored wardrobe, and again whenever the shop calls Apply.
 * Both routes copy an outfit's look fields into the CharacterBody on the same object and then
 * redress it. The template's look is saved on the first Apply so that outfit 0 can bring it back.
 */
#include "src/shop/HeroOutfit.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "src/gameplay/character/CharacterBody.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"
#include "src/shop/OutfitCatalog.h"
#include "src/shop/Wardrobe.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<HeroOutfit>("HeroOutfit").Done();
}  // namespace

void HeroOutfit::OnCreate() {
    (void)registered;
    const GameSettings* s = SettingsSource::Load();
    if (!s || !s->coinShop) return;
    const OutfitCatalog* catalog = OutfitCatalog::Default();
    if (!catalog) return;
    Wardrobe wardrobe(*catalog);
    wardrobe.Repair();
    // With id 0 worn the body already has its template look, so nothing is applied and own_ stays
    // empty until the shop first changes the outfit.
    if (wardrobe.Worn() != 0) Apply(wardrobe.WornOutfit());
}

void HeroOutfit::Apply(const Outfit& outfit) {
    CharacterBody* body = Object().GetComponent<CharacterBody>();
    if (!body) {
        EngineLog().Error("HeroOutfit on '" + Object().Name() + "': no CharacterBody to dress");
        return;
    }
    // Must run before the body fields are overwritten, and only once: a second capture would save
    // a shop outfit as the hero's own look.
    if (!own_) {
        own_.emplace();
        own_->shirt = body->shirt;
        own_->pants = body->pants;
        own_->hair = body->hair;
        own_->shoes = body->shoes;
        own_->hatColor = body->hatColor;
        own_->hat = body->hat;
        own_->hairStyle = body->hairStyle;
        own_->build = body->build;
    }
    // For id 0 the look fields of the catalogue entry are ignored in favour of the saved ones; the
    // trace below still uses the entry's name.
    const Outfit& o = outfit.id == 0 ? *own_ : outfit;
    body->shirt = o.shirt;
    body->pants = o.pants;
    body->hair = o.hair;
    body->shoes = o.shoes;
    body->hatColor = o.hatColor;
    body->hat = o.hat;
    body->hairStyle = o.hairStyle;
    body->build = o.build;
    body->Redress();
    if (EngineTrace().Enabled())
        EngineTrace().Write("shop", {{"op", "wear"}, {"outfit", outfit.name}, {"id", outfit.id}});
}

}  // namespace bb::game
