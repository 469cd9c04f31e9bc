/*
 * Checks how the game's settings are read, shared and reported. FromJson is tested on an empty
 * document, on valid values of several kinds and on bad values whose messages must match in full;
 * the defaults are also written out by reflection and read back. Later tests deal with the
 * process-wide side: the record Default hands out through the asset cache, the content root it
 * loads from, and the installed input that decides IsPC. Those tests change shared state, so the
 * order of their steps matters.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/core/reflection/TypeRegistry.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldJson.h"
#include "src/shared/GameSettings.h"
#include "tests/src/shared/SharedSettings.h"

namespace bb::game {
namespace {

using json = nlohmann::json;

TEST(GameSettingsRecord, NewRecordHoldsTheDefaults) {
    // An empty object is valid input: a field that is not mentioned keeps its default, which is
    // zero for the last four checked below.
    const GameSettings s = GameSettings::FromJson(json::object(), "empty");
    EXPECT_EQ(s.pathLimit, 8);
    EXPECT_EQ(s.playerSizeIncrement, 0.25f);
    EXPECT_EQ(s.playerSizeLessIncrement, 1);
    EXPECT_EQ(s.playerSizeMin, 1);
    EXPECT_EQ(s.playerSizeMax, 3);
    EXPECT_EQ(s.cameraMinZoom, 10);
    EXPECT_EQ(s.cameraMaxZoom, 15);
    EXPECT_EQ(s.cameraZoomChangeMult, 5);
    EXPECT_EQ(s.rightTurnMax, 15);
    EXPECT_EQ(s.leftTurnMax, -15);
    EXPECT_EQ(s.pointsPerBump, 1);
    EXPECT_EQ(s.pointsPerObstacle, 5);
    EXPECT_EQ(s.pointsPerNPCDeath, 5);
    EXPECT_EQ(s.NPCRagdollForce, 1);
    EXPECT_EQ(s.NPCRagdollForceObstacle, 1);
    EXPECT_EQ(s.NPCRagdollWaitTime, 1);
    EXPECT_EQ(s.winScoreMoveDelay, 1);
    EXPECT_EQ(s.winCameraMultStareZoom, 18);
    EXPECT_EQ(s.inputType, InputType::KEYBOARD);
    EXPECT_EQ(s.forwardSpeed, 0);
    EXPECT_EQ(s.playerMask, 0);
    EXPECT_EQ(s.maxColor, glm::vec4(0));
    EXPECT_EQ(s.NPCXRange, glm::vec2(0));
}

TEST(GameSettingsRecord, ReadsEveryKindAndNamesTheFieldOfBadValues) {
    const GameSettings s = GameSettings::FromJson(
        json::parse(R"({"forwardSpeed": 9.5, "pointsPerBump": 3, "npcMask": [9, 31], "playerMask": 256,
                        "NPCXRange": [-3, 3], "maxColor": [1, 0.5, 0, 1], "inputType": "SCREENDRAG"})"),
        "settings.json");
    EXPECT_EQ(s.forwardSpeed, 9.5f);
    EXPECT_EQ(s.pointsPerBump, 3);
    // A mask can be a list of layer numbers, each setting one bit, or a plain number such as 256.
    // Layer 31 sets the top bit, hence the comparison as unsigned.
    EXPECT_EQ(uint32_t(s.npcMask), (1u << 9) | (1u << 31));
    EXPECT_EQ(s.playerMask, 256);
    EXPECT_EQ(s.NPCXRange, glm::vec2(-3, 3));
    EXPECT_EQ(s.maxColor, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(s.inputType, InputType::SCREENDRAG);

    // The values sit at the edges of the rules. 1e300 is a valid JSON number but too large for a
    // float, and 2147483648 is one more than an int32_t holds, so it must be refused and not
    // wrapped. The block limit fits a span of 5 for maxMeter 6: 5 / 0.0025 = 2000 blocks, while a
    // step of 1e-8 gives about 500 million. The message shows that step as the nearest float.
    const struct {
        const char* doc;
        const char* message;
    } bad[] = {
        {R"({"forwardSped": 1})", "settings.json: field 'forwardSped': unknown field"},
        {R"({"forwardSpeed": "fast"})", "settings.json: field 'forwardSpeed': expected a number, got \"fast\""},
        {R"({"forwardSpeed": 1e300})", "settings.json: field 'forwardSpeed': number out of range: 1e+300"},
        {R"({"forwardSpeedSizeMult": 1.5})",
         "settings.json: field 'forwardSpeedSizeMult': expected a number from 0 to 1, got 1.5"},
        {R"({"finalNPCUpwardForceMult": 99})",
         "settings.json: field 'finalNPCUpwardForceMult': expected a number from 100 to 260, got 99"},
        {R"({"pointsPerBump": 1.5})", "settings.json: field 'pointsPerBump': expected an integer, got 1.5"},
        {R"({"pointsPerBump": 2147483648})",
         "settings.json: field 'pointsPerBump': expected an integer from 0 to 10000, got 2147483648"},
        {R"({"maxMeter": 1000})", "settings.json: field 'maxMeter': expected an integer from 0 to 100, got 1000"},
        // A step this small would build blocks for ever, one a frame.
        {R"({"maxMeter": 6, "meterIterations": 1e-8})",
         "settings.json: field 'meterIterations': a step of 9.99999993922529e-09 up to maxMeter 6 makes 500000003 "
         "blocks; at most 2000 are allowed (a step of at least 0.0025)"},
        {R"({"maxMeter": 6, "meterIterations": 0})",
         "settings.json: field 'meterIterations': a step of 0.0 up to maxMeter 6 makes endless blocks; at most 2000 "
         "are allowed (a step of at least 0.0025)"},
        {R"({"npcMask": [32]})", "settings.json: field 'npcMask': a layer is a number from 0 to 31, got 32"},
        {R"({"NPCXRange": [1]})", "settings.json: field 'NPCXRange': expected an array of 2 numbers, got [1]"},
        {R"({"inputType": "MOUSE"})",
         "settings.json: field 'inputType': unknown value \"MOUSE\" (expected one of KEYBOARD, SCREENDRAG, "
         "DRAG_OR_KEYS)"},
        {R"([1, 2])", "settings.json: field '(document)': expected an object of settings fields, got [1,2]"},
    };
    for (const auto& c : bad) {
        try {
            GameSettings::FromJson(json::parse(c.doc), "settings.json");
            // Reached only when nothing was thrown. It records a failure without stopping, so the
            // remaining documents are still tried.
            ADD_FAILURE() << "accepted " << c.doc;
        } catch (const GameSettingsError& e) {
            // The whole message is compared, so a change to its wording, a range or the number
            // format has to be made here too.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A record written out with every field at its default is a record the game takes.
TEST(GameSettingsRecord, EveryDefaultWrittenOutIsAccepted) {
    // Stands in for the scene's naming of references and writes null for any it is asked about, so
    // the record can be written without a scene.
    struct NoNames : ReferenceNamer {
        json Name(SlotTable::Key) override { return nullptr; }
    } names;
    GameSettings defaults;
    const json doc =
        FieldJson::WriteFields(*TypeRegistry::Get().RecordFields(TypeIdOf<GameSettings>()), &defaults, names);
    // Makes sure the writer really put fields out. This one is limited to 100 to 260, so a default
    // outside that range would be refused on reading.
    ASSERT_TRUE(doc.contains("finalNPCUpwardForceMult"));
    EXPECT_NO_THROW(GameSettings::FromJson(doc, "defaults.json")) << doc.dump();
}

TEST(GameSettingsRecord, EveryCallerSharesOneRecordAndAMissingAssetIsReported) {
    const GameSettings* a = GameSettings::Default();
    ASSERT_NE(a, nullptr) << "the shipped settings asset must load";
    EXPECT_EQ(GameSettings::Default(), a);
    // A record put in the cache later is the one handed out from then on; once
    // the cache lets it go, the asset is read again.
    const GameSettings mine;
    testing::ShareSettings(mine);
    EXPECT_EQ(GameSettings::Default(), &mine);
    Assets().Clear();
    const GameSettings* reread = GameSettings::Default();
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(reread, &mine);

    const std::string saved = ContentRoot();
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("bigbump-nosettings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The new root is an empty folder, so the asset can't be found there, even though a record
    // from the old root was loaded just before.
    SetContentRoot(dir.string());
    {
        LogCapture log;
        EXPECT_EQ(GameSettings::Default(), nullptr);
        EXPECT_EQ(GameSettings::Default(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);  // reported once, not per caller
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the settings asset is missing"));
    }
    // The root is put back before the folder is removed, so that later tests find the shipped
    // content again.
    SetContentRoot(saved);
    EXPECT_EQ(GameSettings::Default(), reread);  // the folder's record, still in the cache
    std::filesystem::remove_all(dir);
}

TEST(GameSettingsRecord, IsPCFollowsThePlatform) {
    EXPECT_TRUE(GameSettings::IsPC());
    // Adds nothing to Input; it only gives the test an object whose platform it can set.
    struct PhoneInput : Input {};
    auto phone = std::make_unique<PhoneInput>();
    // Set before the move, because the context owns the input afterwards and this pointer is
    // empty.
    phone->SetPlatform(Platform::Phone);
    Ctx().Install(SystemSlot::Input, std::move(phone));
    EXPECT_FALSE(GameSettings::IsPC());
}

}  // namespace
}  // namespace bb::game
