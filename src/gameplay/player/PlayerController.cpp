/*
 * Runs one movement step per frame: it turns the model, pulls the root back inside the path limit,
 * then moves it. A missing handler, root or settings record skips the whole step, and only the
 * Moving state reaches the move. The speeds are copies taken when settings are applied, while the
 * limit and the turn angles are read from the record each frame.
 */
#include "src/gameplay/player/PlayerController.h"

#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "src/gameplay/character/CharacterBody.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/player/InputManager.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<PlayerController>("PlayerController")
        .Op("AdjustForwardSpeed", &PlayerController::AdjustForwardSpeed)
        .Field("playerTransform", &PlayerController::playerTransform, FieldHint::Transform)
        .Field("playerModelTransform", &PlayerController::playerModelTransform, FieldHint::Transform)
        .Field("playerStateManager", &PlayerController::playerStateManager)
        .Done();
using State = PlayerState;
}  // namespace

void PlayerController::OnCreate() {
    (void)registered;
    // The body is built at run time: it is the model turned by the steering when none is authored.
    if (const CharacterBody* body = Object().GetComponent<CharacterBody>(); body && playerModelTransform.Missing())
        playerModelTransform = body->BuiltBody();
    inputManager.Get();
    gameSettings = SettingsSource::Load();
    ApplySettings();
}

void PlayerController::UseSettings(const GameSettings* settings) {
    // Only the pointer is kept and OnFrame reads through it, so the record must stay alive as long
    // as it is set here.
    gameSettings = settings;
    ApplySettings();
}

void PlayerController::ApplySettings() {
    if (!gameSettings) return;
    // This also overwrites a speed set earlier through AdjustForwardSpeed.
    currentZSpeed_ = gameSettings->forwardSpeed;
    currentXSpeed_ = GameSettings::IsPC() ? gameSettings->dragSpeedPC : gameSettings->dragSpeed;
}

void PlayerController::OnFrame() {
    const GameMechanicHandler* gm = playerStateManager.Get();
    SceneObject* root = playerTransform.Get();
    if (!gm || !root || !gameSettings) return;
    const State state = gm->characterState();
    // Idling and Ending pass this check: the model still turns and the limit still holds, though
    // the player does not advance.
    if (state == State::Dead || state == State::Ragdolling) return;

    const InputManager* in = inputManager.Get();
    const bool steering = in && in->active();
    if (steering)
        if (SceneObject* model = playerModelTransform.Get()) {
            float yaw = 0;
            if (translatingX)
                yaw = in->DragAxis(InputManager::Axis::Horizontal) > 0 ? gameSettings->rightTurnMax
                                                                       : gameSettings->leftTurnMax;
            // Set as an absolute rotation and only while steering, so the model keeps its last
            // facing once steering stops.
            model->GetTransform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        }

    // The limit is applied before the move, so the player may stand past it by one frame's step.
    Transform& t = root->GetTransform();
    const float limit = gameSettings->pathLimit;
    if (glm::vec3 p = t.LocalPosition(); std::fabs(p.x) >= limit) {
        // With a limit of 3, x = -3.2 comes back to -3; height and progress along the lane are
        // kept.
        p.x = p.x >= 0 ? limit : -limit;
        t.SetLocalPosition(p);
    }

    if (state != State::Moving) return;
    const float axis = in ? in->DragAxis(InputManager::Axis::Horizontal) : 0.0f;
    const float dt = EngineClock().DeltaTime();
    // Scaling by the frame time makes the pace independent of the frame rate: axis 0.5, sideways
    // speed 4 and a 0.02 s frame give a step of 0.04 in x.
    t.SetPosition(t.Position() + glm::vec3(axis * currentXSpeed_ * dt, 0, currentZSpeed_ * dt));
}

}  // namespace bb::game
