/*
 * Turns the outfit file into a checked catalogue and shares it through the asset cache. FromJson
 * reads each entry through the registered Outfit fields, then tests it against the entries already
 * accepted and the parts of the character model. One bad entry rejects the whole file, so callers
 * get either a complete catalogue or, from Default, null.
 */
#include "src/shop/OutfitCatalog.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/reflection/RecordBuilder.h"
#include "engine/core/reflection/TypeRegistry.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/FieldJson.h"
#include "src/gameplay/character/Humanoid.h"

namespace bb::game {

namespace {

using json = nlohmann::json;

// FromJson looks these fields up by type to read an entry, so a new Outfit member can be set from
// the file only once it is listed here.
const bool registered = RecordBuilder<Outfit>("Outfit")
                            .Field("id", &Outfit::id)
                            .Field("name", &Outfit::name)
                            .Field("price", &Outfit::price)
                            .Field("shirt", &Outfit::shirt, FieldHint::Color)
                            .Field("pants", &Outfit::pants, FieldHint::Color)
                            .Field("hair", &Outfit::hair, FieldHint::Color)
                            .Field("shoes", &Outfit::shoes, FieldHint::Color)
                            .Field("hatColor", &Outfit::hatColor, FieldHint::Color)
                            .Field("hat", &Outfit::hat)
                            .Field("hairStyle", &Outfit::hairStyle)
                            .Field("build", &Outfit::build)
                            .Done();

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ContentError(where + ": " + what); }

// Kept in the engine context; holds the content root whose failure was logged last, so that
// repeated Default calls don't repeat the error.
struct CatalogReport {
    std::string reportedRoot;
};

}  // namespace

const Outfit* OutfitCatalog::Find(int id) const {
    for (const Outfit& o : outfits)
        if (o.id == id) return &o;
    return nullptr;
}

OutfitCatalog OutfitCatalog::FromJson(const json& doc, const std::string& source) {
    (void)registered;
    // The order matters: contains runs before at, which would throw the JSON library's own
    // exception for a missing key. The size test also rejects any extra top-level key.
    if (!doc.is_object() || !doc.contains("outfits") || !doc.at("outfits").is_array() || doc.size() != 1)
        Fail(source, "expected {\"outfits\": [...]}");
    OutfitCatalog c;
    NoReferences none;
    const json& list = doc.at("outfits");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = source + ": outfit " + std::to_string(i + 1);
        Outfit o;
        try {
            if (!list[i].is_object()) Fail(at, "expected an object");
            FieldJson::ReadFields(*TypeRegistry::Get().RecordFields(TypeIdOf<Outfit>()), list[i], &o, none);
        } catch (const FieldError& e) {
            throw ContentError(source, "outfit " + std::to_string(i + 1), e);
        }
        const std::string named = at + " (" + o.name + ")";
        if (o.name.empty()) Fail(at + ", field \"name\"", "an outfit needs a name");
        if (o.id < 0 || o.id > kMaxId) Fail(named + ", field \"id\"", "expected 0 to " + std::to_string(kMaxId));
        // The entry is not in the list yet, so Find sees only earlier ones and a match is a real
        // duplicate. Unique ids matter because Find returns the first match.
        if (c.Find(o.id)) Fail(named + ", field \"id\"", "id " + std::to_string(o.id) + " is taken");
        if (o.price < 0) Fail(named + ", field \"price\"", "a price is 0 or more");
        // What it wears must be in the character model.
        if (!o.hat.empty() && !HumanoidHasPart("Hat." + o.hat))
            Fail(named + ", field \"hat\"", "the person model has no hat '" + o.hat + "'");
        // An empty style and "Bald" need no model part, so they skip the lookup; "Short" is looked
        // up as "Hair.Short".
        if (!o.hairStyle.empty() && o.hairStyle != "Bald" && !HumanoidHasPart("Hair." + o.hairStyle))
            Fail(named + ", field \"hairStyle\"", "the person model has no hair '" + o.hairStyle + "'");
        // Together with the duplicate check this fixes id 0 to the first place, so no later entry
        // can claim the hero's own look.
        if (i == 0 && (o.id != 0 || o.price != 0)) Fail(named, "the first outfit is the hero's own: id 0, price 0");
        c.outfits.push_back(std::move(o));
    }
    if (c.outfits.empty()) Fail(source, "the shop needs at least the hero's own outfit");
    return c;
}

const OutfitCatalog* OutfitCatalog::Default() {
    try {
        return Assets()
            .Json<OutfitCatalog>(kAssetPath,
                                 [](const json& doc, const std::string& file) { return FromJson(doc, file); })
            .get();
    } catch (const ContentError& e) {
        // Only the last failing root is remembered: repeated failures under one root log once, and
        // a failure under a different root logs again.
        CatalogReport& report = Ctx().Statics<CatalogReport>();
        if (report.reportedRoot != ContentRoot()) EngineLog().Error(e.what());
        report.reportedRoot = ContentRoot();
        return nullptr;
    }
}

}  // namespace bb::game
