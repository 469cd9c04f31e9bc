/*
 * Loads the game's tuning values from JSON and hands out one shared record of them. Default is the
 * lenient way in: it returns the record it found last while that still holds, and otherwise goes
 * through LoadDefaultOrThrow and the asset cache to FromJson. FromFile takes a given path through
 * the same FromJson, so both ways apply the same checks. The loaders report bad content by
 * throwing, and Default turns that into a log entry and a null result. What Default remembers
 * lives in the context's statics.
 */
#include "src/shared/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/content/JsonReader.h"
#include "engine/core/reflection/RecordBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/FieldJson.h"

namespace bb::game {

namespace {

using json = nlohmann::json;

// Every field of the record, in declaration order, with the authoring bounds
// the design declares.
const bool registered =
    RecordBuilder<GameSettings>("GameSettings")
        .Field("forwardSpeed", &GameSettings::forwardSpeed)
        .Field("forwardSpeedMax", &GameSettings::forwardSpeedMax)
        .Field("dragSpeed", &GameSettings::dragSpeed)
        .Field("dragSpeedPC", &GameSettings::dragSpeedPC)
        .Field("rightTurnMax", &GameSettings::rightTurnMax)
        .Field("leftTurnMax", &GameSettings::leftTurnMax)
        .Field("playerMask", &GameSettings::playerMask, FieldHint::Mask)
        .Field("npcMask", &GameSettings::npcMask, FieldHint::Mask)
        .Field("obstacleMask", &GameSettings::obstacleMask, FieldHint::Mask)
        .Field("finalNPCMask", &GameSettings::finalNPCMask, FieldHint::Mask)
        .Field("pointsPerBump", &GameSettings::pointsPerBump, FieldRange{0, 10000})
        .Field("pointsPerObstacle", &GameSettings::pointsPerObstacle, FieldRange{0, 10000})
        .Field("pointsPerNPCDeath", &GameSettings::pointsPerNPCDeath, FieldRange{0, 10000})
        .Field("forwardSpeedSizeMult", &GameSettings::forwardSpeedSizeMult, FieldRange{0, 1})
        .Field("RagdollForce", &GameSettings::RagdollForce)
        .Field("pathLimit", &GameSettings::pathLimit)
        .Field("playerSizeIncrement", &GameSettings::playerSizeIncrement)
        .Field("playerSizeLessIncrement", &GameSettings::playerSizeLessIncrement)
        .Field("bumpAnimationPlayRadius", &GameSettings::bumpAnimationPlayRadius)
        .Field("playerSizeMin", &GameSettings::playerSizeMin)
        .Field("playerSizeMax", &GameSettings::playerSizeMax)
        .Field("cameraMinZoom", &GameSettings::cameraMinZoom)
        .Field("cameraMaxZoom", &GameSettings::cameraMaxZoom)
        .Field("cameraZoomChangeMult", &GameSettings::cameraZoomChangeMult)
        .Field("NPCRagdollForce", &GameSettings::NPCRagdollForce)
        .Field("NPCRagdollForceObstacle", &GameSettings::NPCRagdollForceObstacle)
        .Field("NPCRagdollWaitTime", &GameSettings::NPCRagdollWaitTime)
        .Field("NPCXRange", &GameSettings::NPCXRange)
        .Field("NPCMinimumRange", &GameSettings::NPCMinimumRange)
        .Field("deadRagdollForce", &GameSettings::deadRagdollForce)
        .Field("loseScreenDelay", &GameSettings::loseScreenDelay)
        .Field("maxMeter", &GameSettings::maxMeter, FieldRange{0, 100})
        .Field("meterIterations", &GameSettings::meterIterations, FieldRange{0, 10})
        .Field("maxColor", &GameSettings::maxColor, FieldHint::Color)
        .Field("minColor", &GameSettings::minColor, FieldHint::Color)
        .Field("winScoreMoveDelay", &GameSettings::winScoreMoveDelay)
        .Field("winCameraMultStareZoom", &GameSettings::winCameraMultStareZoom)
        .Field("finalNPCUpwardForceMult", &GameSettings::finalNPCUpwardForceMult, FieldRange{100, 260})
        .Field("finalNPCForwardForceMult", &GameSettings::finalNPCForwardForceMult, FieldRange{1, 3})
        .Field("winScreenDelay", &GameSettings::winScreenDelay)
        .Field("failWaterScreenDelay", &GameSettings::failWaterScreenDelay)
        .Enum("inputType", &GameSettings::inputType,
              {{"KEYBOARD", int32_t(InputType::KEYBOARD)},
               {"SCREENDRAG", int32_t(InputType::SCREENDRAG)},
               {"DRAG_OR_KEYS", int32_t(InputType::DRAG_OR_KEYS)}})
        .Field("finaleTimingInput", &GameSettings::finaleTimingInput)
        .Field("timingSweepSeconds", &GameSettings::timingSweepSeconds, FieldRange{0.1f, 5})
        .Field("timingGreenHalf", &GameSettings::timingGreenHalf, FieldRange{0, 0.5f})
        .Field("timingPerfectHalf", &GameSettings::timingPerfectHalf, FieldRange{0, 0.5f})
        .Field("timingGoodForce", &GameSettings::timingGoodForce, FieldRange{0, 400})
        .Field("timingPerfectForce", &GameSettings::timingPerfectForce, FieldRange{0, 400})
        .Field("landingMultipliesCoins", &GameSettings::landingMultipliesCoins)
        .Field("coinShop", &GameSettings::coinShop)
        .Done();

// Remembers which content folder's missing or invalid settings were already
// reported, so that every component asking does not log it again.
struct SettingsReport {
    // Holds just the last folder reported: if folders A, B and A again fail in turn, A is logged
    // twice.
    std::string reportedRoot;
};

}  // namespace

// Reads the fields into a fresh record and returns it only when the checks have passed, so a
// caller never gets a half-read one. The source serves to name the origin in errors and is not
// opened here.
GameSettings GameSettings::FromJson(const json& doc, const std::string& source) {
    (void)registered;
    GameSettings s;
    NoReferences none;
    try {
        if (!doc.is_object())
            JsonReader::Fail("(document)", "expected an object of settings fields, got " + JsonReader::Shown(doc));
        // Reading follows the field table registered above, so a new member of GameSettings is not
        // filled from JSON until it has an entry there.
        FieldJson::ReadFields(*TypeRegistry::Get().RecordFields(TypeIdOf<GameSettings>()), doc, &s, none);
        // The meter path is built a block a frame up to maxMeter: its step must make an end of it.
        if (s.maxMeter > 1) {
            // Counts the steps from 1 up to maxMeter: a maxMeter of 11 with a step of 0.5 makes
            // (11 - 1) / 0.5 = 20 blocks. For a step of zero or less the division is skipped and
            // the next test rejects it.
            const double blocks = s.meterIterations > 0 ? double(s.maxMeter - 1) / double(s.meterIterations) : 0;
            // Written as a negated comparison so that a NaN step is refused along with zero and
            // negative ones. The error names the smallest step that would pass, which is (maxMeter
            // - 1) / kMaxMeterBlocks. A maxMeter of 1 or less needs no step and is not checked.
            if (!(s.meterIterations > 0) || blocks > GameSettings::kMaxMeterBlocks)
                throw FieldError(
                    "meterIterations",
                    "a step of " + JsonReader::Shown(json(s.meterIterations)) + " up to maxMeter " +
                        std::to_string(s.maxMeter) + " makes " +
                        (s.meterIterations > 0 ? std::to_string((long long)blocks) : "endless") + " blocks; at most " +
                        std::to_string(GameSettings::kMaxMeterBlocks) + " are allowed (a step of at least " +
                        JsonReader::Shown(json(double(s.maxMeter - 1) / GameSettings::kMaxMeterBlocks)) + ")");
        }
    } catch (const FieldError& e) {
        // Wraps the field's error together with the source, so the message can tell which document
        // the bad field came from.
        throw GameSettingsError(source, "", e);
    }
    return s;
}

GameSettings GameSettings::FromFile(const std::string& path) {
    try {
        return FromJson(JsonReader::ParseFile(path), path);
    } catch (const GameSettingsError&) {
        // An error from FromJson was already built with the path and the field, so it passes
        // through untouched. This handler has to stand before the ContentError one, which would
        // otherwise rebuild the error from its text alone.
        throw;
    } catch (const ContentError& e) {
        // Other content errors, such as those from parsing the file, become GameSettingsError too,
        // so a caller can catch one type for both.
        throw GameSettingsError(e.what());
    }
}

// Looks for the asset before loading it, so a missing one gets a message of its own with the
// file's name. The reference returned belongs to the asset cache, not to the caller.
const GameSettings& GameSettings::LoadDefaultOrThrow() {
    // A record put in the cache by a test or a tool is the shared record of its context.
    if (!Assets().Holds<GameSettings>(kAssetPath) && !AssetCache::Exists(kAssetPath))
        throw GameSettingsError(AssetCache::FileOf(kAssetPath) + ": the settings asset is missing");
    // One shared record per content folder; a failed load is retried on the next ask.
    return *Assets().Json<GameSettings>(kAssetPath,
                                        [](const json& doc, const std::string& file) { return FromJson(doc, file); });
}

namespace {
// The record Default found last, good while the asset cache and the content
// root are as they were then: a per-frame ask costs no cache key.
struct DefaultFound {
    // Borrowed from the asset cache. The version and root beside it must be compared before it is
    // used, because a changed cache may no longer hold the record.
    const GameSettings* record = nullptr;
    uint64_t cacheVersion = 0;
    std::string root;
};
}  // namespace

// Returns null when the settings are missing or invalid, so callers must test the result. They
// should ask again instead of keeping the pointer, since it is vouched for only while the cache
// version and content root stay the same.
const GameSettings* GameSettings::Default() {
    DefaultFound& found = Ctx().Statics<DefaultFound>();
    // A change of either the cache version or the content root sends the ask through the full load
    // below.
    if (found.record && found.cacheVersion == Assets().Version() && found.root == ContentRoot()) return found.record;
    try {
        const GameSettings& record = LoadDefaultOrThrow();
        found.record = &record;
        // Taken after the load and not before it: if loading itself moves the version on, an
        // earlier reading would never match and each ask would load again.
        found.cacheVersion = Assets().Version();
        found.root = ContentRoot();
        return &record;
    } catch (const ContentError& e) {
        // A failure leaves the remembered record's entry as it was, so the next ask tries the load
        // again, while the error is logged once for a folder that keeps failing. A later success
        // does not clear the report: if the same folder then breaks again, it stays silent until
        // another folder has been reported.
        SettingsReport& report = Ctx().Statics<SettingsReport>();
        if (report.reportedRoot != ContentRoot()) EngineLog().Error(e.what());
        report.reportedRoot = ContentRoot();
        return nullptr;
    }
}

// Asks the input system at each call instead of storing the answer; a platform other than Desktop
// gives false.
bool GameSettings::IsPC() { return EngineInput().GetPlatform() == Platform::Desktop; }

}  // namespace bb::game
