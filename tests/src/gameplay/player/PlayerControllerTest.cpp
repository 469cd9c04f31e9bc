#include "tests/src/gameplay/GameplayFixture.h"

#include "engine/input/ScriptedInput.h"

namespace bb::game::testing {
namespace {

using State = GameMechanicHandler::CharacterState;

class Motion : public PlayScene {};

TEST_F(Motion, LaneLimitHoldsInEveryLivingState) {
    const struct { State state; float x, wantX; } cases[] = {
        {State::Idling, 9, 8},    {State::Ending, -8.5f, -8}, {State::Moving, 8, 8},
        {State::Idling, 0, 0},    {State::Dead, 9, 9},        {State::Ragdolling, -9, -9},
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

}  // namespace
}  // namespace bb::game::testing
