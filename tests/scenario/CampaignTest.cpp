// The campaign: its levels are what the generator writes from their
// descriptions, the game lists them all in order, their crowds stand in clear
// size steps, and a broken description is reported by file, level and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/scene/SceneManager.h"
#include "tools/levelgen/Campaign.h"
#include "tools/levelgen/LevelScene.h"
#include "tools/levelgen/Tune.h"

namespace bb::levelgen {
namespace {

// Holds the campaign descriptions against everything made from them: ReadCampaign turns JSON into
// level descriptions, CampaignLayout places one level's crowd and finale, and LevelSceneText
// writes that layout as scene text. The tests follow this path forwards to the shipped scenes and
// lists, and back again through CampaignText and CampaignLine. Tuning is checked with a made-up
// win count, so no level is played. The file helper reads raw bytes and gives an empty string for
// a file it can't open, so a lost scene shows up as a difference.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A level added, renamed or moved in the campaign description has to be matched in three places:
// its scene file, the build list and the Loader's sceneNames in the Launch scene.
TEST(Campaign, EveryLevelIsShippedAsWrittenAndListedInOrder) {
    const auto levels = ReadCampaign(ShippedCampaignPath());
    ASSERT_GE(levels.size(), 12u);
    std::vector<std::string> names;
    for (const LevelDescription& l : levels) {
        names.push_back(l.name);
        // Compared byte for byte, so even a change of spacing in the writer calls for new scene
        // files. The plain true-or-false check keeps a failure from printing two whole scenes.
        EXPECT_TRUE(Slurp(ContentRoot() + "/scenes/" + l.name + ".json") == LevelSceneText(CampaignLayout(l)))
            << l.name << " differs from its description; write the campaign again with: levelgen campaign";
    }
    // The build list holds them in campaign order, and so does the loader's level sequence.
    std::vector<std::string> built;
    // Scenes outside the campaign are dropped and the build list's own order is kept, so other
    // scenes may stand anywhere in it, while a missing, repeated or misplaced level still breaks
    // the equality.
    for (const std::string& s : SceneManager::ReadBuildList())
        if (std::find(names.begin(), names.end(), s) != names.end()) built.push_back(s);
    EXPECT_EQ(built, names);
    // Objects without components are skipped through the empty default. Without a Loader the
    // sequence stays empty and fails the comparison; with several, the last one found counts.
    const auto launch = nlohmann::json::parse(Slurp(ContentRoot() + "/scenes/Launch.json"));
    std::vector<std::string> sequence;
    for (const auto& o : launch.at("objects"))
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.at("type") == "Loader") sequence = c.at("fields").at("sceneNames").get<std::vector<std::string>>();
    EXPECT_EQ(sequence, names);
}

TEST(Campaign, CrowdsStandInClearSizeStepsAndALayoutFollowsFromItsDescription) {
    for (const LevelDescription& l : ReadCampaign(ShippedCampaignPath())) {
        const LevelLayout layout = CampaignLayout(l);
        // A character's size is its addition plus one, so an addition of 1.5 means size 2.5. The
        // match with a tier is exact, with no tolerance for sizes in between.
        for (const CrowdDef& c : layout.crowd)
            EXPECT_TRUE(std::find(std::begin(kSizeTiers), std::end(kSizeTiers), c.sizeAddition + 1) !=
                        std::end(kSizeTiers))
                << l.name << ": a character of size " << c.sizeAddition + 1;
        // The layout is worked out a second time from the same description, so chance or state
        // left over from the first call would show as different text.
        EXPECT_TRUE(LevelSceneText(CampaignLayout(l)) == LevelSceneText(layout))
            << "the same description, another layout";
    }
}

TEST(Campaign, ABrokenDescriptionNamesTheFileTheLevelAndTheField) {
    // Each message is only the required start of the error, so an entry may stop before the full
    // wording ends. Levels count from 1 but list entries from 0, as in obstacles[0], and the
    // level's name joins its number once it has been read.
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
        {R"({"levels": [{"name": "L", "finale": {"smalls": 6}}]})",
         "c.json: level 1 (L), field \"finale.smalls\": expected 1 to 5 small characters, not 6"},
        {R"({"levels": [{"name": "L", "finale": {"guard": "moat"}}]})",
         "c.json: level 1 (L), field \"finale.guard\": expected \"none\", \"danger\" or \"obstacle\""},
        {R"({"levels": [{"name": "L", "finale": {"guardGap": 1}}]})",
         "c.json: level 1 (L), field \"finale\", field \"guardGap\": expected 3"},
        {R"({"levels": [{"name": "L", "theme": "Snow!"}]})", "c.json: level 1 (L), field \"theme\": expected a theme"},
        {R"({"levels": [{"name": "L", "theme": "lava"}]})",
         "c.json: level 1 (L), field \"theme\": no theme \"lava\" (the themes: grass, desert, snow, night, autumn)"},
        {R"({"levels": [{"name": "L", "target": 21}]})", "c.json: level 1 (L), field \"target\": expected the wins"},
    };
    for (const auto& c : cases) {
        try {
            ReadCampaign(nlohmann::json::parse(c.doc), "c.json");
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const CampaignError& e) {
            // Searching backwards from position 0 can match only at the very start: the result is
            // 0 for a matching prefix and npos for anything else.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(Campaign, AFinaleDescriptionSetsTheRunUpsSmallCharactersAndTheirGuards) {
    // Wraps one finale object in a campaign with a single level. The level is returned by value,
    // because front() refers into a vector that is gone when the call ends.
    const auto level = [](const char* finale) {
        return ReadCampaign(
                   nlohmann::json::parse(std::string(R"({"levels": [{"name": "L", "finale": )") + finale + "}]}"),
                   "c.json")
            .front();
    };
    // Each small character gets one guard of the chosen kind: "danger" fills guards, "obstacle"
    // fills blocks, and leaving the guard out gives neither. Five smalls with danger therefore
    // expect 5 guards and 0 blocks.
    const struct {
        const char* finale;
        size_t smalls, guards, blocks;
        bool spread;
    } cases[] = {
        {R"({"smalls": 1})", 1, 0, 0, false},
        {R"({"smalls": 5, "place": "line", "guard": "danger"})", 5, 5, 0, false},
        {R"({"smalls": 2, "place": "spread", "guard": "obstacle", "guardGap": 4})", 2, 0, 2, true},
    };
    for (const auto& c : cases) {
        const LevelDescription d = level(c.finale);
        const FinaleLayout f = CampaignLayout(d).finale;
        ASSERT_EQ(f.smalls.size(), c.smalls) << c.finale;
        EXPECT_EQ(f.guards.size(), c.guards) << c.finale;
        EXPECT_EQ(f.guardBlocks.size(), c.blocks) << c.finale;
        // The first small character is measured against 0 and each later one against its
        // predecessor, so two at the same distance fail.
        for (size_t i = 0; i < f.smalls.size(); ++i) {
            // Before the punch zone, one behind the other; spread ones on alternate sides.
            EXPECT_GT(f.smalls[i].z, i ? f.smalls[i - 1].z : 0.0f) << c.finale;
            EXPECT_LT(f.smalls[i].z, 18.0f) << c.finale;
            if (c.spread) {
                EXPECT_GT(std::fabs(f.smalls[i].x), 3.0f) << c.finale;
                if (i) {
                    // A negative product means the two x values have opposite signs: 4 and -4 give
                    // -16, while two on the same side give a positive number.
                    EXPECT_LT(f.smalls[i].x * f.smalls[i - 1].x, 0.0f) << c.finale;
                }
            }
        }
        // A guard beside its small character, never touching it, and a danger to every player size.
        for (const CrowdDef& g : f.guards) {
            EXPECT_GE(g.sizeAddition + 1, 3.5f);
            // The guard must share its small character's z exactly, and may stand on either side
            // of it, with centres guardGap apart in x to within 0.01.
            EXPECT_TRUE(std::any_of(f.smalls.begin(), f.smalls.end(), [&](const FinaleLayout::Small& s) {
                return s.z == g.z && std::fabs(std::fabs(s.x - g.x) - d.finale.guardGap) < 0.01f;
            }));
        }
        // Its line reads back as the same description.
        EXPECT_EQ(CampaignLine(ReadCampaign(nlohmann::json::parse(CampaignText({d})), "c.json").front()),
                  CampaignLine(d));
    }
    // No finale description: the classic three of the lane's end.
    EXPECT_TRUE(CampaignLayout(ReadCampaign(nlohmann::json::parse(R"({"levels": [{"name": "L"}]})"), "c")[0])
                    .finale.smalls.empty());
}

TEST(Campaign, TuningFindsTheTargetWithoutBringingInElementsTheLineLacks) {
    LevelDescription line;
    line.name = "L";
    line.density = 2;
    line.sizes = {0.9f, 0.1f, 0.0f};
    line.target = 12;
    // A stand-in for the validator: wins fall as the crowd thickens and rivals grow.
    int plays = 0;
    // The expectations sit inside the callback, so they hold for every trial level the tuner asks
    // about and not just for the one it returns.
    const auto wins = [&](const LevelDescription& d) {
        ++plays;
        EXPECT_EQ(d.sizes.giant, 0.0f) << "a giant in a level without giants";
        EXPECT_EQ(d.obstacleEvery, 0.0f) << "obstacles in a level without obstacles";
        // The starting line scores 40 - 16 - 6 = 18 wins, above its target of 12, so the tuner has
        // to raise density or the rival share. The clamp keeps results between 0 and 20.
        return std::clamp(int(std::lround(40 - 8 * d.density - 60 * d.sizes.rival)), 0, 20);
    };
    // A result one win off the target is accepted, here 11 to 13, and the search may use at most 8
    // plays, each recorded as one step.
    const TuneResult r = TuneLevel(line, wins);
    EXPECT_LE(std::abs(r.wins - 12), 1) << "wins " << r.wins;
    EXPECT_LE(plays, 8);
    EXPECT_EQ(r.steps.size(), size_t(plays));
    EXPECT_GT(r.level.density, line.density) << "the line won 22, too many: it had to get harder";
    EXPECT_NEAR(r.level.sizes.food + r.level.sizes.rival + r.level.sizes.giant, 1.0f, 0.011f);
    // A level already on its target is kept as it is.
    LevelDescription onTarget = r.level;
    // The callback counts into this same variable, so it must start again from zero for the second
    // tuning, where one play has to be enough to accept the level.
    plays = 0;
    EXPECT_EQ(CampaignLine(TuneLevel(onTarget, wins).level), CampaignLine(onTarget));
    EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace bb::levelgen
