/*
 * Checks how a wardrobe read from JSON turns a look number into clothes on a CharacterBody. The
 * first two tests parse small inline documents, one for the values each look gives and one for the
 * errors a bad document raises. The last loads a real level and compares its crowd with the
 * default wardrobe.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/scene/SceneManager.h"
#include "src/gameplay/character/CharacterBody.h"
#include "src/gameplay/character/CrowdLooks.h"

namespace bb::game {
namespace {

// Lists of coprime lengths: the n-th look takes entry n mod length of each,
// and an empty entry leaves the template's own value on.
TEST(CrowdLooks, TheNthLookWearsEntryNModLengthOfEveryListAndEmptyKeepsTheTemplates) {
    // The lists have 2, 3, 2 and 3 entries, so the combinations repeat after six looks: look 6
    // would dress like look 0.
    const CrowdLooks looks = CrowdLooks::FromJson(nlohmann::json::parse(R"({
        "shirt": ["#FF0000", "#00FF00"],
        "hairStyle": ["", "Long", "Bald"],
        "build": ["Regular", "Strong"],
        "hat": ["None", "Crown", ""]})"),
                                                  "l.json");
    // Look 5 takes entry 5 mod 2 = 1 of shirt and build, green and "Strong", and entry 5 mod 3 = 2
    // of the others: "Bald", and an empty hat that keeps the beanie. "Regular" ends up as an empty
    // build, as "None" does for a hat.
    const struct {
        int look;
        glm::vec4 shirt;
        const char* hairStyle;
        const char* build;
        const char* hat;
    } cases[] = {
        {0, {1, 0, 0, 1}, "Spiky", "", ""},  // the template's hair; no hat is written as "None"
        {1, {0, 1, 0, 1}, "Long", "Strong", "Crown"},
        {2, {1, 0, 0, 1}, "Bald", "", "Beanie"},  // the template's hat kept
        {5, {0, 1, 0, 1}, "Bald", "Strong", "Beanie"},
    };
    for (const auto& c : cases) {
        ResetContext();
        CharacterBody& body = EngineWorld().CreateObject("C").AddComponent<CharacterBody>();
        // None of these three values occurs in the lists, so a kept value cannot be mistaken for
        // one the wardrobe wrote.
        body.hairStyle = "Spiky";
        body.hat = "Beanie";
        body.build = "Heavy";
        const glm::vec4 pants = body.pants;
        looks.Dress(c.look, body);
        EXPECT_EQ(body.shirt, c.shirt) << c.look;
        EXPECT_EQ(body.hairStyle, c.hairStyle) << c.look;
        EXPECT_EQ(body.build, c.build) << c.look;
        EXPECT_EQ(body.hat, c.hat) << c.look;
        EXPECT_EQ(body.pants, pants) << c.look;  // no list, nothing changed
    }
}

// Entry numbers in the messages count from zero: in the pants list the number 7 is the second
// entry, reported as 'pants[1]'.
TEST(CrowdLooks, ABrokenWardrobeNamesTheFileAndTheEntry) {
    const struct {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"shirt": []})", "l.json: field 'shirt': expected a list of one entry or more"},
        {R"({"shirt": "#FFFFFF"})", "l.json: field 'shirt': expected a list"},
        {R"({"pants": ["#FFFFFF", 7]})", "l.json: field 'pants[1]'"},
        {R"({"hairStyle": ["Long", "Mohawk"]})",
         "l.json: field 'hairStyle[1]': the person model has no hairStyle 'Mohawk'"},
        {R"({"hat": ["Sombrero"]})", "l.json: field 'hat[0]': the person model has no hat 'Sombrero'"},
        {R"({"build": ["Skinny"]})", "l.json: field 'build[0]': the person model has no build 'Skinny'"},
        {R"({"cape": ["#FFFFFF"]})", "l.json: field 'cape'"},
        {R"([1, 2])", "l.json: field 'looks'"},
    };
    for (const auto& c : cases) {
        try {
            CrowdLooks::FromJson(nlohmann::json::parse(c.doc), "l.json");
            // This failure does not end the test, so the remaining documents are still tried.
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const ContentError& e) {
            // Finding the message at position 0 makes this a prefix check. Cases that stop after
            // the field name leave the rest of the wording open.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// The shipped levels store only each crowd character's look number; loading
// dresses every one of them from the shipped wardrobe, and neighbours differ.
TEST(CrowdLooks, TheShippedLevelsCrowdIsDressedFromTheWardrobeWhenLoaded) {
    ResetContext();
    Ctx().log.SetEcho(false);
    InstallScenes(Ctx());
    SceneManager::Get().LoadNow("Level_1");
    const CrowdLooks& shipped = CrowdLooks::Default();
    // Has to stop the test when it fails, because the list's size is the divisor in the loop
    // below.
    ASSERT_FALSE(shipped.shirt.empty());
    std::set<std::array<float, 3>> shirts;
    size_t dressed = 0;
    for (const CharacterBody* body : EngineWorld().FindAll<CharacterBody>()) {
        // Negative looks are skipped before the cast to size_t, which would turn -1 into a huge
        // index.
        if (body->look < 0) continue;
        ++dressed;
        EXPECT_EQ(body->shirt, *shipped.shirt[size_t(body->look) % shipped.shirt.size()]) << body->Object().Name();
        shirts.insert({body->shirt.r, body->shirt.g, body->shirt.b});
    }
    EXPECT_GT(dressed, 20u);
    // Equal only if every shirt entry is worn by somebody and no two entries share a colour, since
    // the set keeps each colour once.
    EXPECT_EQ(shirts.size(), shipped.shirt.size());
}

}  // namespace
}  // namespace bb::game
