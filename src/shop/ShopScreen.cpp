/*
 * Runs the outfit shop panel: one row is cloned per catalogue entry, and a press on its button
 * buys or wears that outfit. OnCreate hides the panel and loads the catalogue only when the shop
 * is switched on; a null catalogue then makes the building, opening, refreshing and pressing steps
 * do nothing. Rows and catalogue entries share one index, which the button listener passes to
 * Press. Ownership and coins are read afresh on each Refresh, so every change to them must be
 * followed by one.
 */
#include "src/shop/ShopScreen.h"

#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "src/screens/CurrencyHandler.h"
#include "src/shared/GameConst.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"
#include "src/shop/HeroOutfit.h"
#include "src/shop/OutfitCatalog.h"
#include "src/shop/Wardrobe.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<ShopScreen>("ShopScreen")
                            .Field("panel", &ShopScreen::panel)
                            .Field("openButton", &ShopScreen::openButton)
                            .Field("rowTemplate", &ShopScreen::rowTemplate)
                            .Field("coinsText", &ShopScreen::coinsText)
                            .Field("rowSpacing", &ShopScreen::rowSpacing)
                            .Op("Open", &ShopScreen::Open)
                            .Op("Close", &ShopScreen::Close)
                            .Done();

constexpr glm::vec4 kPriceColor{0.96f, 0.62f, 0.13f, 1.0f};
constexpr glm::vec4 kDearColor{0.45f, 0.45f, 0.5f, 1.0f};
constexpr glm::vec4 kWearColor{0.15f, 0.55f, 0.9f, 1.0f};
constexpr glm::vec4 kWornColor{0.15f, 0.65f, 0.3f, 1.0f};

// Finds a component on a child of the row by path. Null when either the child or the component is
// absent, which lets a row template leave parts out.
template <class T>
T* Part(SceneObject& row, const char* path) {
    SceneObject* o = row.FindChild(path);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void ShopScreen::OnCreate() {
    (void)registered;
    if (SceneObject* p = panel.Get()) p->SetActive(false);
    // The template is only a source for clones; left active it would show as an extra row.
    if (SceneObject* r = rowTemplate.Get()) r->SetActive(false);
    const GameSettings* s = SettingsSource::Load();
    const bool on = s && s->coinShop;
    if (SceneObject* b = openButton.Get()) b->SetActive(on);
    // Stays null when the shop is off or the catalogue failed to load. The open button follows the
    // setting alone, so Open has its own check for null.
    if (on) catalog_ = OutfitCatalog::Default();
}

void ShopScreen::OnStart() {
    if (!catalog_) return;
    // Repair comes before BuildRows because the rows are labelled from the stored wardrobe at the
    // end of that call.
    Wardrobe(*catalog_).Repair();
    BuildRows();
}

void ShopScreen::BuildRows() {
    SceneObject* tmpl = rowTemplate.Get();
    if (!tmpl) {
        EngineLog().Error("ShopScreen on '" + Object().Name() + "': no rowTemplate; the shop shows no outfits");
        return;
    }
    // Centres the rows about y = 0: three outfits at a spacing of 100 give a top of 100 and rows
    // at 100, 0 and -100. The size is unsigned, so the subtraction relies on the catalogue never
    // being empty, which FromJson ensures.
    const float top = 0.5f * rowSpacing * float(catalog_->outfits.size() - 1);
    for (size_t i = 0; i < catalog_->outfits.size(); ++i) {
        const Outfit& o = catalog_->outfits[i];
        // The clone goes under the template's own parent, so the row positions are in the same
        // space as the template's.
        SceneObject& row = EngineWorld().Clone(*tmpl, tmpl->Parent());
        row.SetName("Outfit Row " + std::to_string(o.id));
        // The template was switched off in OnCreate, so its copy is switched on explicitly.
        row.SetActive(true);
        if (UiRect* r = row.GetComponent<UiRect>()) r->anchoredPosition.y = top - rowSpacing * float(i);
        if (UiGraphic* swatch = Part<UiGraphic>(row, "Swatch")) swatch->SetColor(o.shirt);
        if (UiGraphic* legs = Part<UiGraphic>(row, "Swatch/Pants")) legs->SetColor(o.pants);
        if (SceneObject* hat = row.FindChild("Swatch/Hat")) {
            hat->SetActive(!o.hat.empty());
            if (UiGraphic* h = hat->GetComponent<UiGraphic>()) h->SetColor(o.hatColor);
        }
        if (TextLabel* name = Part<TextLabel>(row, "Name")) name->SetText(o.name);
        // The listener holds a handle instead of a raw pointer and checks it on each press, so a
        // press after the screen is gone does nothing. The captured i is the catalogue position,
        // not the outfit id.
        if (UiButton* b = Part<UiButton>(row, "Button"))
            b->onClick.AddListener(this, "Press", [h = Handle<ShopScreen>(this), i] {
                if (ShopScreen* s = h.Get()) s->Press(int(i));
            });
        rows_.push_back(row.GetHandle());
    }
    Refresh();
}

// Rewrites each row's label and button colour, and the coin total, from the stored state. Names
// and swatches don't change after BuildRows, so they are left alone.
void ShopScreen::Refresh() {
    if (!catalog_) return;
    const Wardrobe w(*catalog_);
    const int32_t coins = Prefs().GetInt(GameConst::PREFS_CURRENT_COINS, 0);
    for (size_t i = 0; i < rows_.size() && i < catalog_->outfits.size(); ++i) {
        SceneObject* row = rows_[i].Get();
        // The handle no longer leads to a row object; skipping it keeps the later rows matched to
        // their outfits.
        if (!row) continue;
        const Outfit& o = catalog_->outfits[i];
        const bool owned = w.Owns(o.id), worn = w.Worn() == o.id;
        if (TextLabel* label = Part<TextLabel>(*row, "Button/Label"))
            label->SetText(worn ? "WORN" : owned ? "WEAR" : "<sprite=0> " + std::to_string(o.price));
        // Worn is tested before owned, since a worn outfit is normally owned too. For the rest, a
        // price of 50 shows kPriceColor at 50 coins and kDearColor at 49.
        if (UiGraphic* b = Part<UiGraphic>(*row, "Button"))
            b->SetColor(worn ? kWornColor : owned ? kWearColor : coins >= o.price ? kPriceColor : kDearColor);
    }
    if (TextLabel* t = coinsText.Get()) t->SetText("<sprite=0> " + std::to_string(coins));
}

void ShopScreen::Open() {
    if (!catalog_) return;
    if (SceneObject* p = panel.Get()) p->SetActive(true);
    // Coins may have changed while the panel was closed, so the rows are brought up to date on
    // each opening.
    Refresh();
}

void ShopScreen::Close() {
    if (SceneObject* p = panel.Get()) p->SetActive(false);
}

bool ShopScreen::IsOpen() const {
    const SceneObject* p = panel.Get();
    return p && p->ActiveSelf();
}

// Handles a press on the row at this catalogue position. An outfit not yet owned must be bought
// first; a successful purchase carries straight on to wearing it, so one press does both.
void ShopScreen::Press(int index) {
    if (!catalog_ || index < 0 || size_t(index) >= catalog_->outfits.size()) return;
    const Outfit& o = catalog_->outfits[size_t(index)];
    Wardrobe w(*catalog_);
    if (!w.Owns(o.id)) {
        const Wardrobe::Buy r = w.Purchase(o.id);
        if (EngineTrace().Enabled())
            EngineTrace().Write("shop", {{"op", r == Wardrobe::Buy::Bought ? "buy" : "too-dear"},
                                         {"outfit", o.name},
                                         {"id", o.id},
                                         {"price", o.price}});
        // A refused purchase ends here, before the outfit can be worn.
        if (r != Wardrobe::Buy::Bought) return;
        // The coin counter is a separate display that Refresh doesn't touch, so it is told about
        // the spending here.
        if (CurrencyHandler* counter = CurrencyHandler::instance()) counter->ShowTotal();
    }
    // A press on an owned outfit (or one just bought) puts it on.
    if (w.Worn() != o.id && w.Wear(o.id))
        if (HeroOutfit* hero = EngineWorld().FindSingle<HeroOutfit>()) hero->Apply(o);
    // Moves the WORN label from the old row to the new one and shows the coins left after a
    // purchase.
    Refresh();
}

}  // namespace bb::game
