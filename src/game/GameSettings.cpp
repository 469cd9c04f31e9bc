/*
 * Turns a JSON object into a GameSettings record and hands out the shared one. A table pairs each
 * accepted field name with a typed pointer to member; FromJson looks every key up there and lets
 * the member's type choose the reader, and a reader that rejects a value throws through Fail.
 * FromFile parses its path afresh on each call, while LoadDefaultOrThrow goes through the asset
 * cache. Default wraps the latter for callers that can live with null, logging instead of
 * throwing.
 */
#include "src/game/GameSettings.h"

#include <fstream>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/ContentRoot.h"

namespace bb::game {

namespace {

using json = nlohmann::json;

// Masks are stored as int32_t like plain integers, so this wrapper gives them a variant
// alternative of their own; without it playerMask would go to ReadInt and a layer list would be
// refused.
struct LayerMask { int32_t GameSettings::*member; };
using Member = std::variant<float GameSettings::*, int32_t GameSettings::*, LayerMask, glm::vec2 GameSettings::*,
                            glm::vec4 GameSettings::*, InputType GameSettings::*>;
// FromJson rejects a name that has no entry, so a new member must be added to the table before
// content can set it.
struct FieldEntry { const char* name; Member member; };

// Every field of the record, in declaration order.
const FieldEntry kFields[] = {
    {"forwardSpeed", &GameSettings::forwardSpeed},
    {"forwardSpeedMax", &GameSettings::forwardSpeedMax},
    {"dragSpeed", &GameSettings::dragSpeed},
    {"dragSpeedPC", &GameSettings::dragSpeedPC},
    {"rightTurnMax", &GameSettings::rightTurnMax},
    {"leftTurnMax", &GameSettings::leftTurnMax},
    {"playerMask", LayerMask{&GameSettings::playerMask}},
    {"npcMask", LayerMask{&GameSettings::npcMask}},
    {"obstacleMask", LayerMask{&GameSettings::obstacleMask}},
    {"finalNPCMask", LayerMask{&GameSettings::finalNPCMask}},
    {"pointsPerBump", &GameSettings::pointsPerBump},
    {"pointsPerObstacle", &GameSettings::pointsPerObstacle},
    {"pointsPerNPCDeath", &GameSettings::pointsPerNPCDeath},
    {"forwardSpeedSizeMult", &GameSettings::forwardSpeedSizeMult},
    {"RagdollForce", &GameSettings::RagdollForce},
    {"pathLimit", &GameSettings::pathLimit},
    {"playerSizeIncrement", &GameSettings::playerSizeIncrement},
    {"playerSizeLessIncrement", &GameSettings::playerSizeLessIncrement},
    {"bumpAnimationPlayRadius", &GameSettings::bumpAnimationPlayRadius},
    {"playerSizeMin", &GameSettings::playerSizeMin},
    {"playerSizeMax", &GameSettings::playerSizeMax},
    {"cameraMinZoom", &GameSettings::cameraMinZoom},
    {"cameraMaxZoom", &GameSettings::cameraMaxZoom},
    {"cameraZoomChangeMult", &GameSettings::cameraZoomChangeMult},
    {"NPCRagdollForce", &GameSettings::NPCRagdollForce},
    {"NPCRagdollForceObstacle", &GameSettings::NPCRagdollForceObstacle},
    {"NPCRagdollWaitTime", &GameSettings::NPCRagdollWaitTime},
    {"NPCXRange", &GameSettings::NPCXRange},
    {"NPCMinimumRange", &GameSettings::NPCMinimumRange},
    {"deadRagdollForce", &GameSettings::deadRagdollForce},
    {"loseScreenDelay", &GameSettings::loseScreenDelay},
    {"maxMeter", &GameSettings::maxMeter},
    {"meterIterations", &GameSettings::meterIterations},
    {"maxColor", &GameSettings::maxColor},
    {"minColor", &GameSettings::minColor},
    {"winScoreMoveDelay", &GameSettings::winScoreMoveDelay},
    {"winCameraMultStareZoom", &GameSettings::winCameraMultStareZoom},
    {"finalNPCUpwardForceMult", &GameSettings::finalNPCUpwardForceMult},
    {"finalNPCForwardForceMult", &GameSettings::finalNPCForwardForceMult},
    {"winScreenDelay", &GameSettings::winScreenDelay},
    {"failWaterScreenDelay", &GameSettings::failWaterScreenDelay},
    {"inputType", &GameSettings::inputType},
};

// Being noreturn lets ReadInputType end on this call without returning a value.
[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& what) {
    throw GameSettingsError(source + ": field \"" + field + "\": " + what);
}

float ReadFloat(const json& v, const std::string& source, const std::string& field) {
    if (!v.is_number()) Fail(source, field, "expected a number");
    return v.get<float>();
}

int32_t ReadInt(const json& v, const std::string& source, const std::string& field) {
    // A value written as 3.0 is a float to the JSON library and is refused here, even though it is
    // whole.
    if (!v.is_number_integer()) Fail(source, field, "expected an integer");
    // Read wide first so that an overflow is caught rather than cut: 2147483648 fails instead of
    // turning into -2147483648.
    const long long x = v.get<long long>();
    if (x < INT32_MIN || x > INT32_MAX) Fail(source, field, "out of the 32-bit range");
    return int32_t(x);
}

// A mask is either its 32-bit value or a list of layer numbers 0..31.
int32_t ReadMask(const json& v, const std::string& source, const std::string& field) {
    if (v.is_number_integer()) {
        const long long x = v.get<long long>();
        // The range covers both spellings of the same bits: -1 and 4294967295 each give a mask
        // with all 32 layers set.
        if (x < INT32_MIN || x > UINT32_MAX) Fail(source, field, "out of the 32-bit range");
        return int32_t(uint32_t(x));
    }
    if (!v.is_array()) Fail(source, field, "expected a list of layers 0..31 or a 32-bit mask");
    uint32_t bits = 0;
    for (const json& layer : v) {
        if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
            Fail(source, field, "layers are integers 0..31");
        // Layers 8 and 9 give 256 | 512 = 768. A repeated layer changes nothing, an empty list
        // gives 0, and the unsigned shift keeps layer 31 well defined.
        bits |= 1u << layer.get<int>();
    }
    return int32_t(bits);
}

template <int N>
glm::vec<N, float> ReadVec(const json& v, const std::string& source, const std::string& field) {
    // The length must match exactly, so a four-part field given three numbers is an error rather
    // than a partly filled vector.
    if (!v.is_array() || v.size() != N) Fail(source, field, "expected an array of " + std::to_string(N) + " numbers");
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) out[i] = ReadFloat(v[size_t(i)], source, field);
    return out;
}

InputType ReadInputType(const json& v, const std::string& source, const std::string& field) {
    if (v.is_string()) {
        if (v == "KEYBOARD") return InputType::KEYBOARD;
        if (v == "SCREENDRAG") return InputType::SCREENDRAG;
        if (v == "DRAG_OR_KEYS") return InputType::DRAG_OR_KEYS;
    }
    Fail(source, field, "expected \"KEYBOARD\", \"SCREENDRAG\" or \"DRAG_OR_KEYS\"");
}

// Remembers which content folder's missing or invalid settings were already
// reported, so that every component asking does not log it again.
struct SettingsReport {
    // Holds just the latest reported folder, so going from one broken folder to another and back
    // logs again.
    std::string reportedRoot;
};

}  // namespace

GameSettings GameSettings::FromJson(const json& doc, const std::string& source) {
    if (!doc.is_object()) throw GameSettingsError(source + ": expected an object of settings fields");
    // Fields absent from the document keep the values a new record starts with, so a file may list
    // just what it changes.
    GameSettings s;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& name = it.key();
        const FieldEntry* entry = nullptr;
        for (const FieldEntry& f : kFields)
            if (name == f.name) entry = &f;
        if (!entry) Fail(source, name, "unknown field");
        const json& v = it.value();
        std::visit(
            [&](auto m) {
                using M = decltype(m);
                // The branches match on the exact member type and the final else takes what is
                // left, InputType. Another alternative in Member needs its own branch above that
                // else.
                if constexpr (std::is_same_v<M, float GameSettings::*>) s.*m = ReadFloat(v, source, name);
                else if constexpr (std::is_same_v<M, int32_t GameSettings::*>) s.*m = ReadInt(v, source, name);
                else if constexpr (std::is_same_v<M, LayerMask>) s.*(m.member) = ReadMask(v, source, name);
                else if constexpr (std::is_same_v<M, glm::vec2 GameSettings::*>) s.*m = ReadVec<2>(v, source, name);
                else if constexpr (std::is_same_v<M, glm::vec4 GameSettings::*>) s.*m = ReadVec<4>(v, source, name);
                else s.*m = ReadInputType(v, source, name);
            },
            entry->member);
    }
    return s;
}

GameSettings GameSettings::FromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw GameSettingsError(path + ": the settings asset is missing");
    std::stringstream buf;
    // An empty file yields an empty string, which the parser rejects, so it is reported as invalid
    // JSON and not as missing.
    buf << in.rdbuf();
    json doc;
    try {
        doc = json::parse(buf.str());
    } catch (const json::parse_error& e) {
        throw GameSettingsError(path + ": not valid JSON: " + e.what());
    }
    return FromJson(doc, path);
}

const GameSettings& GameSettings::LoadDefaultOrThrow() {
    if (!AssetCache::Exists(kAssetPath))
        throw GameSettingsError(AssetCache::FileOf(kAssetPath) + ": the settings asset is missing");
    // One shared record per content folder; a failed load is retried on the next ask.
    return *Assets().Json<GameSettings>(kAssetPath,
                                        [](const json& doc, const std::string& file) { return FromJson(doc, file); });
}

// The pointer refers to the cached shared record, not to a copy. Only a ContentError becomes null;
// other exceptions pass through to the caller.
const GameSettings* GameSettings::Default() {
    try {
        return &LoadDefaultOrThrow();
    } catch (const ContentError& e) {
        SettingsReport& report = Ctx().Statics<SettingsReport>();
        // A successful load does not clear the remembered folder, so one that fails, loads and
        // then fails again stays silent the second time.
        if (report.reportedRoot != ContentRoot()) EngineLog().Error(e.what());
        report.reportedRoot = ContentRoot();
        return nullptr;
    }
}

bool GameSettings::IsPC() { return EngineInput().GetPlatform() == Platform::Desktop; }

}  // namespace bb::game
