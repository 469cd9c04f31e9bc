#include "tests/src/gameplay/GameplayFixture.h"

#include <cmath>

#include "engine/content/ContentRoot.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/WindowInput.h"

namespace bb::game::testing {
namespace {

using State = PlayerState;

class Motion : public PlayScene {
public:
    void Step(double dt) { Frames(1, dt); }
    float PlayerX() const { return player->GetTransform().Position().x; }
};

TEST_F(Motion, LaneLimitHoldsInEveryLivingState) {
    const struct {
        State state;
        float x, wantX;
    } cases[] = {
        {State::Idling, 9, 8}, {State::Ending, -8.5f, -8}, {State::Moving, 8, 8},
        {State::Idling, 0, 0}, {State::Dead, 9, 9},        {State::Ragdolling, -9, -9},
    };
    for (const auto& c : cases) {
        gm->SetCharacterState(c.state);
        player->GetTransform().SetLocalPosition({c.x, 0, 0});
        controller->AdjustForwardSpeed(0);
        Frames(1);
        EXPECT_FLOAT_EQ(player->GetTransform().LocalPosition().x, c.wantX) << int(c.state) << " " << c.x;
    }
}

TEST_F(Motion, OnlyAMovingPlayerRunsForward) {
    Frames(1);
    Frames(3);
    EXPECT_EQ(player->GetTransform().Position().z, 0);
    gm->BeginMoving();
    controller->AdjustForwardSpeed(8);
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(player->GetTransform().Position().z, 4);
}

TEST_F(Motion, SteeringOnAPhoneUsesTheTouchFactor) {
    ScriptedInput::Event d;
    d.frame = 1;
    d.type = ScriptedInput::Event::Type::Key;
    d.key = Key::D;
    d.down = true;
    auto input = std::make_unique<ScriptedInput>(std::vector<ScriptedInput::Event>{d});
    input->SetPlatform(Platform::Phone);
    Ctx().Install(SystemSlot::Input, std::move(input));
    settings.dragSpeed = 10;
    settings.dragSpeedPC = 30;
    settings.inputType = InputType::KEYBOARD;
    inputManager->UseSettings(&settings);
    controller->UseSettings(&settings);
    EXPECT_EQ(controller->currentXSpeed(), 10);
    gm->BeginMoving();
    controller->AdjustForwardSpeed(12);
    Frames(1, 0.02);
    EXPECT_NEAR(player->GetTransform().Position().x, 0.2f, 1e-5);
    EXPECT_NEAR(player->GetTransform().Position().z, 0.24f, 1e-5);
    // With the input off the player runs straight on.
    inputManager->SetActive(false);
    Frames(1, 0.02);
    EXPECT_NEAR(player->GetTransform().Position().x, 0.2f, 1e-5);
    EXPECT_NEAR(player->GetTransform().Position().z, 0.48f, 1e-5);
}

TEST_F(Motion, DesktopUsesTheDesktopFactor) {
    settings.dragSpeed = 10;
    settings.dragSpeedPC = 30;
    controller->UseSettings(&settings);
    EXPECT_EQ(controller->currentXSpeed(), 30);
}

TEST_F(Motion, ModelFacesDownTheLaneOnlyWhileSteeringIsOn) {
    SceneObject* model = player->FindChild("model");
    const glm::quat turned = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
    model->GetTransform().SetRotation(turned);
    Frames(1);
    EXPECT_NEAR(glm::dot(model->GetTransform().Rotation(), turned), 1, 1e-6);  // input still off
    gm->BeginMoving();
    Frames(1);
    EXPECT_NEAR(std::abs(glm::dot(model->GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 1, 1e-6);
}

// One hand movement: the mouse, button held, travels `pixels` to the right in
// `seconds`, reported by the window in the frames that happen to pass. Returns
// the player's sideways travel.
float DragAtFrameRate(Motion& scene, WindowInput& window, float pixels, float seconds, int fps) {
    const double dt = 1.0 / fps;
    const int frames = int(std::lround(seconds * fps));
    window.ButtonEvent(0, true, {100, 400});
    const float x0 = scene.PlayerX();
    for (int i = 0; i < frames; ++i) {
        window.MouseMoved({100, 400}, {pixels / float(frames), 0});
        scene.Step(dt);
    }
    window.ButtonEvent(0, false, {100, 400});
    scene.Step(dt);
    return scene.PlayerX() - x0;
}

TEST_F(Motion, OneDragSteersTheSameAtEveryFrameRateAndHalfTheWindowCrossesTheLane) {
    // The shipped tuning, so that a change of the steering speeds is checked against the lane too.
    const GameSettings shipped = GameSettings::FromFile(ContentRoot() + "/GameSOs/Game Settings.json");
    settings.dragSpeedPC = shipped.dragSpeedPC;
    settings.dragSpeed = shipped.dragSpeed;
    settings.pathLimit = 100;  // room to measure the whole drag
    settings.inputType = InputType::SCREENDRAG;
    auto owned = std::make_unique<WindowInput>();
    WindowInput& window = *owned;
    Ctx().Install(SystemSlot::Input, std::move(owned));
    inputManager->UseSettings(&settings);
    controller->UseSettings(&settings);
    gm->BeginMoving();
    controller->AdjustForwardSpeed(0);

    // Half the 540-point window in half a second, then a quarter at a third of
    // the speed (speeds whose 60 Hz readings are exact in the axis's tenths).
    const float at60 = DragAtFrameRate(*this, window, 270, 0.5f, 60);
    EXPECT_GE(at60, 2 * shipped.pathLimit * 0.9f) << "half the window should cross the lane";
    EXPECT_LE(at60, 2 * shipped.pathLimit * 1.25f);
    for (int fps : {30, 144}) EXPECT_NEAR(DragAtFrameRate(*this, window, 270, 0.5f, fps), at60, 0.02f * at60) << fps;
    const float slow60 = DragAtFrameRate(*this, window, 135, 0.75f, 60);
    EXPECT_NEAR(slow60, at60 / 2, 0.02f * at60);
    for (int fps : {30, 144}) EXPECT_NEAR(DragAtFrameRate(*this, window, 135, 0.75f, fps), slow60, 0.02f * at60) << fps;
}

}  // namespace
}  // namespace bb::game::testing
