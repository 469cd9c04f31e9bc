#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentError.h"

namespace bb::game {

// Which input scheme drives steering. DRAG_OR_KEYS is this game's addition to
// the two classic schemes: a drag steers when there is one, the letter and
// arrow keys otherwise, so a desktop player can use either without a setting.
enum class InputType : int32_t { KEYBOARD = 0, SCREENDRAG = 1, DRAG_OR_KEYS = 2 };

// A settings file that does not hold a valid record; the message names the file and the field.
class GameSettingsError : public ContentError {
public:
    using ContentError::ContentError;
};

// The one tuning record of the game, loaded from the asset "GameSOs/Game
// Settings" and shared read-only by every component. The member defaults are
// those of a new record; the shipped asset authors the real values.
struct GameSettings {
    // The most blocks a meter path may have: (maxMeter - 1) / meterIterations.
    static constexpr int kMaxMeterBlocks = 2000;

    // Control Variables
    float forwardSpeed = 0;
    float forwardSpeedMax = 0;
    float dragSpeed = 0;
    float dragSpeedPC = 0;  // "The drag speed on PC. Should be higher than the default drag speed by at least x3"
    // Aesthetic Turn Variables
    float rightTurnMax = 15;
    float leftTurnMax = -15;
    // Layer Masks
    int32_t playerMask = 0;
    int32_t npcMask = 0;
    int32_t obstacleMask = 0;
    int32_t finalNPCMask = 0;
    // Mechanic Variables
    int32_t pointsPerBump = 1;
    int32_t pointsPerObstacle = 5;
    int32_t pointsPerNPCDeath = 5;
    float forwardSpeedSizeMult = 0;  // range 0..1: "How much scale influences speed?"
    float RagdollForce = 0;
    float pathLimit = 8;  // "Keep player from passing this on the x axis."
    // Player Bump Variables
    float playerSizeIncrement = 0.25f;
    float playerSizeLessIncrement = 1;
    float bumpAnimationPlayRadius = 0;
    float playerSizeMin = 1;
    float playerSizeMax = 3;
    float cameraMinZoom = 10;
    float cameraMaxZoom = 15;
    float cameraZoomChangeMult = 5;
    // NPC Variables
    float NPCRagdollForce = 1;
    float NPCRagdollForceObstacle = 1;
    float NPCRagdollWaitTime = 1;
    glm::vec2 NPCXRange{0, 0};
    glm::vec2 NPCMinimumRange{0, 0};
    // Losing Sequence Settings
    float deadRagdollForce = 0;
    float loseScreenDelay = 0;
    // Final Sequence Settings
    int32_t maxMeter = 0;       // range 0..100; below 2 no meter path is built
    float meterIterations = 0;  // range 0..10, and at most kMaxMeterBlocks blocks up to maxMeter
    glm::vec4 maxColor{0, 0, 0, 0};
    glm::vec4 minColor{0, 0, 0, 0};
    float winScoreMoveDelay = 1;
    float winCameraMultStareZoom = 18;
    float finalNPCUpwardForceMult = 100;  // range 100..260
    float finalNPCForwardForceMult = 1;   // range 1..3
    float winScreenDelay = 0;
    float failWaterScreenDelay = 0;
    // Input Settings
    InputType inputType = InputType::KEYBOARD;
    // Game depth: this game's additions, each off in a new record, so that the
    // classic finale and banking hold until the settings switch them on.
    bool finaleTimingInput = false;       // past the punch zone a needle sweeps a bar; a tap in the green adds force
    float timingSweepSeconds = 0.5f;      // the needle's time from one end of the bar to the other
    float timingGreenHalf = 0.12f;        // half the green zone's width, as a share of the bar, about its middle
    float timingPerfectHalf = 0.04f;      // half the perfect zone's width
    float timingGoodForce = 20;           // end force a tap in the green adds
    float timingPerfectForce = 40;        // end force a tap in the perfect zone adds
    bool landingMultipliesCoins = false;  // a won run banks its coins times the landed block's value
    bool coinShop = false;                // the home screen's shop sells outfits for coins

    // The path of the asset inside the content folder.
    static constexpr const char* kAssetPath = "GameSOs/Game Settings";

    // The shared record of the current content folder, loaded on first use;
    // every caller gets the same one. Null when the asset is missing or invalid
    // (the reason is logged once as an error).
    static const GameSettings* Default();
    // Loads the shared record now and throws GameSettingsError when the asset
    // is missing or invalid; the app calls this at start-up to fail loudly.
    static const GameSettings& LoadDefaultOrThrow();
    // True for the desktop player on every operating system, false on phones.
    static bool IsPC();

    // Reads a record from JSON: absent fields keep their defaults; unknown
    // fields and wrong types throw GameSettingsError naming source and field.
    static GameSettings FromJson(const nlohmann::json& doc, const std::string& source);
    static GameSettings FromFile(const std::string& path);
};

}  // namespace bb::game
