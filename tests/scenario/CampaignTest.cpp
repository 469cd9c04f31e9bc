// The campaign: its levels are what the generator writes from their
// descriptions, the game lists them all in order, their crowds stand in clear
// size steps, and a broken description is reported by file, level and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneManager.h"
#include "tools/levelgen/Campaign.h"
#include "tools/levelgen/LevelScene.h"

namespace bb::levelgen {
namespace {

// Reads in binary so that line endings are compared as stored. A file that cannot be opened yields
// an empty string, which then fails the comparison or the JSON parse in the caller.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Campaign, EveryLevelIsShippedAsWrittenAndListedInOrder) {
    const auto levels = ReadCampaign(ShippedCampaignPath());
    ASSERT_GE(levels.size(), 12u);
    std::vector<std::string> names;
    for (const LevelDescription& l : levels) {
        names.push_back(l.name);
        // The level is laid out and written again in memory and must equal the scene file byte for
        // byte. Comparing inside EXPECT_TRUE keeps both whole texts out of the failure message,
        // which names the level instead.
        EXPECT_TRUE(Slurp(ContentRoot() + "/scenes/" + l.name + ".json") == LevelSceneText(CampaignLayout(l)))
            << l.name << " differs from its description; write the campaign again with: levelgen campaign";
    }
    // The build list holds them in campaign order, and so does the loader's level sequence.
    std::vector<std::string> built;
    // The build list may hold other scenes too, so those outside the campaign are dropped first.
    // The order is kept, so a level that is missing, repeated or out of place still makes the
    // lists differ.
    for (const std::string& s : SceneManager::ReadBuildList())
        if (std::find(names.begin(), names.end(), s) != names.end()) built.push_back(s);
    EXPECT_EQ(built, names);
    const auto launch = nlohmann::json::parse(Slurp(ContentRoot() + "/scenes/Launch.json"));
    std::vector<std::string> sequence;
    // Objects without components are passed over. If no Loader is found the sequence stays empty
    // and the comparison below fails.
    for (const auto& o : launch.at("objects"))
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.at("type") == "Loader") sequence = c.at("fields").at("sceneNames").get<std::vector<std::string>>();
    EXPECT_EQ(sequence, names);
}

TEST(Campaign, CrowdsStandInClearSizeStepsAndALayoutFollowsFromItsDescription) {
    for (const LevelDescription& l : ReadCampaign(ShippedCampaignPath())) {
        const LevelLayout layout = CampaignLayout(l);
        // The stored value is what is added to a base size of 1, so an addition of 0 means size 1.
        // The sum must equal one of the tiers exactly, with no tolerance.
        for (const CrowdDef& c : layout.crowd)
            EXPECT_TRUE(std::find(std::begin(kSizeTiers), std::end(kSizeTiers), c.sizeAddition + 1) !=
                        std::end(kSizeTiers))
                << l.name << ": a character of size " << c.sizeAddition + 1;
        // Laying out the same description a second time must give the same text, so a layout may
        // not depend on state left by an earlier run.
        EXPECT_TRUE(LevelSceneText(CampaignLayout(l)) == LevelSceneText(layout))
            << "the same description, another layout";
    }
}

// Each document breaks one rule. Levels are counted from 1 in the messages, while list entries
// such as obstacles[0] are counted from 0, and the level's name is added once it is known.
TEST(Campaign, ABrokenDescriptionNamesTheFileTheLevelAndTheField) {
    const struct {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"levels": [{"seed": 1}]})", "c.json: level 1, field \"name\": expected the scene's name"},
        {R"({"levels": [{"name": "L", "length": 20}]})", "c.json: level 1 (L), field \"length\": expected 100"},
        {R"({"levels": [{"name": "L", "obstacles": ["Spiky"]}]})",
         "c.json: level 1 (L), field \"obstacles[0]\": expected \"Static\", \"Swinging\" or \"Hovering\", not "
         "\"Spiky\""},
        {R"({"levels": [{"name": "L", "obstacleEvery": 30}]})",
         "c.json: level 1 (L), field \"obstacles\": obstacleEvery is set but no kinds are listed"},
        {R"({"levels": [{"name": "L", "sizes": {"food": 0, "rival": 1}}]})",
         "c.json: level 1 (L), field \"sizes.food\": a level needs some food to grow on"},
        {R"({"levels": [{"name": "L", "speed": 3}]})", "c.json: level 1 (L), field \"speed\": unknown field"},
        {R"({"levels": [{"name": "L"}, {"name": "L"}]})", "c.json: level 2: the name \"L\" is taken by level 1"},
        {R"({"level": []})", "c.json: expected {\"levels\": [...]}"},
    };
    for (const auto& c : cases) {
        try {
            // The second argument is the file name that the messages begin with; no such file is
            // read.
            ReadCampaign(nlohmann::json::parse(c.doc), "c.json");
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const CampaignError& e) {
            // rfind with position 0 matches at the start alone, so the message must begin with the
            // expected text but may go on after it. Any other exception type is not caught here
            // and fails the test.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace bb::levelgen
