/*
 * Fills a settings struct from a JSON asset, starting from defaults that are already of the right
 * form. Load parses the file and passes the document to ReadUnit once per id. Problems go to the
 * log and not to the caller, which gets two non-empty ids even when parsing throws a ContentError.
 */
#include "src/ad/AdSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/content/JsonReader.h"
#include "engine/core/runtime/Log.h"
#include "engine/sdk/AdNetwork.h"

namespace bb::game {

namespace {
void ReadUnit(const nlohmann::json& doc, const std::string& file, const char* field, std::string& out) {
    const auto it = doc.find(field);
    // The type is tested before the form because get<std::string>() throws on a JSON value that is
    // not a string.
    if (it == doc.end()) {
        EngineLog().Error(file + ": field '" + field + "' is missing; the placeholder " + out + " is used");
    } else if (!it->is_string() || !sdk::AdNetwork::ValidUnitId(it->get<std::string>())) {
        EngineLog().Error(file + ": field '" + field + "': " + JsonReader::Shown(*it) + " is not an ad-unit id (" +
                          std::string(sdk::AdNetwork::kUnitPrefix) + ", 16 digits, '/', 10 digits); the placeholder " +
                          out + " is used");
    } else {
        out = it->get<std::string>();
    }
}
}  // namespace

AdSettings AdSettings::Load() {
    AdSettings s;
    const std::string file = ContentRoot() + "/" + kAssetPath + ".json";
    nlohmann::json doc;
    try {
        // The one content reader: its nesting, size and number limits hold here too.
        doc = JsonReader::ParseFile(file);
    } catch (const ContentError& e) {
        EngineLog().Error(std::string(e.what()) + "; the placeholder ad units are used");
        return s;
    }
    // Without this check an array would be reported as two missing fields, since find on a
    // non-object returns end().
    if (!doc.is_object()) {
        EngineLog().Error(file + ": expected an object; the placeholder ad units are used");
        return s;
    }
    // Each id is judged alone, so a bad test id does not discard a good production id.
    ReadUnit(doc, file, "testInterstitialUnit", s.testInterstitialUnit);
    ReadUnit(doc, file, "productionInterstitialUnit", s.productionInterstitialUnit);
    return s;
}

}  // namespace bb::game
