/*
 * Reads the crowd's wardrobe from JSON and copies one numbered look into a CharacterBody's fields.
 * FromJson() turns each list into optional values, checking part names against the person model,
 * and Dress() later picks one entry from each by remainder. An entry without a value leaves the
 * field alone, while an entry holding an empty string overwrites it; parsing and dressing both
 * depend on that difference.
 */
#include "src/gameplay/character/CrowdLooks.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/scene/AssetCache.h"
#include "src/gameplay/character/CharacterBody.h"
#include "src/gameplay/character/Humanoid.h"

namespace bb::game {

namespace {

using json = nlohmann::json;

// Names a list entry for error messages, counting from zero: the third shirt is "shirt[2]".
std::string Entry(const char* key, size_t i) {
    std::string at = key;
    at += '[';
    at += std::to_string(i);
    at += ']';
    return at;
}

// The entry of a list for the look-th look.
template <class T>
const T* Pick(const std::vector<T>& list, int look) {
    // An empty list gives null, which also avoids a remainder by zero. With five entries, look 7
    // takes index 2. The cast expects look to be 0 or more, which OnCreate() of CharacterBody
    // checks before dressing.
    return list.empty() ? nullptr : &list[size_t(look) % list.size()];
}

const json& List(const json& doc, const char* key) {
    // Static, because the function returns a reference that must outlive the call. A missing list
    // reads as empty, so its field is never changed.
    static const json none = json::array();
    const json* v = JsonReader::Find(doc, key);
    if (!v) return none;
    if (!v->is_array() || v->empty()) JsonReader::Fail(key, "expected a list of one entry or more");
    return *v;
}

bool Kept(const json& v) { return v.is_string() && v.get_ref<const std::string&>().empty(); }

std::vector<std::optional<glm::vec4>> Colours(const json& doc, const char* key) {
    std::vector<std::optional<glm::vec4>> out;
    const json& list = List(doc, key);
    // A kept entry still takes its place in the result, or the later entries would shift to other
    // looks.
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(Kept(list[i]) ? std::nullopt : std::optional(JsonReader::Color(list[i], Entry(key, i))));
    return out;
}

// Names of parts of the person model: a hair style or hat is "Kind.Name", a build "Chest.Name".
std::vector<std::optional<std::string>> Names(const json& doc, const char* key, const char* part, const char* without) {
    std::vector<std::optional<std::string>> out;
    const json& list = List(doc, key);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = Entry(key, i);
        // Tested before the word in without: "" leaves the field as it is, but "None" for a hat
        // becomes an empty string that takes the hat off.
        if (Kept(list[i])) {
            out.emplace_back();
            continue;
        }
        std::string name = JsonReader::String(list[i], at);
        if (name == without) name.clear();
        // The model is asked for the joined name, so "Cap" in the hat list is looked up as
        // "Hat.Cap". An emptied name means no part and skips the check.
        if (!name.empty() && !HumanoidHasPart(std::string(part) + "." + name))
            JsonReader::Fail(at, "the person model has no " + std::string(key) + " '" + name + "'");
        out.emplace_back(std::move(name));
    }
    return out;
}

}  // namespace

CrowdLooks CrowdLooks::FromJson(const json& doc, const std::string& source) {
    CrowdLooks c;
    try {
        if (!doc.is_object()) JsonReader::Fail("looks", "expected an object of lists");
        JsonReader::OnlyKeys(doc, {"shirt", "pants", "skin", "hair", "shoes", "hairStyle", "build", "hat"});
        c.shirt = Colours(doc, "shirt");
        c.pants = Colours(doc, "pants");
        c.skin = Colours(doc, "skin");
        c.hair = Colours(doc, "hair");
        c.shoes = Colours(doc, "shoes");
        // "Bald" and "Regular" and "None" are the model's absence of a part.
        c.hairStyle = Names(doc, "hairStyle", "Hair", "Bald");
        c.build = Names(doc, "build", "Chest", "Regular");
        c.hat = Names(doc, "hat", "Hat", "None");
        // Names() emptied "Bald" to skip the model check; the word is put back here because that
        // is how a hairStyle field spells it. Kept entries hold no value and stay so.
        for (auto& h : c.hairStyle)
            if (h && h->empty()) h = "Bald";
    } catch (const FieldError& e) {
        // The field error knows only the entry, so the source is added here.
        throw ContentError(source, "", e);
    }
    return c;
}

const CrowdLooks& CrowdLooks::Default() {
    return *Assets().Json<CrowdLooks>(kAssetPath,
                                      [](const json& doc, const std::string& file) { return FromJson(doc, file); });
}

// Each list wraps on its own length: with five shirts and three hats, look 7 wears shirt 2 and hat
// 1, and the pair repeats after 15 looks. The hat's colour is not part of a look and stays as the
// character has it.
void CrowdLooks::Dress(int look, CharacterBody& body) const {
    const auto colour = [look](const std::vector<std::optional<glm::vec4>>& list, glm::vec4& into) {
        // Two tests: v is null when the list is absent, and *v is empty when the entry keeps the
        // template's value.
        if (const auto* v = Pick(list, look); v && *v) into = **v;
    };
    const auto name = [look](const std::vector<std::optional<std::string>>& list, std::string& into) {
        if (const auto* v = Pick(list, look); v && *v) into = **v;
    };
    colour(shirt, body.shirt);
    colour(pants, body.pants);
    colour(skin, body.skin);
    colour(hair, body.hair);
    colour(shoes, body.shoes);
    name(hairStyle, body.hairStyle);
    name(build, body.build);
    name(hat, body.hat);
}

}  // namespace bb::game
