/*
 * Runs a player over a lane end and checks that the crossing takes away input and movement, raises
 * the shared atEnd flag and leaves the result of the run open.
 */
#include "tests/src/gameplay/GameplayFixture.h"

#include "engine/core/Log.h"
#include "src/gameplay/finale/GameplayLinks.h"
#include "src/gameplay/finale/LaneEnd.h"

namespace bb::game::testing {
namespace {

class EndLine : public PlayScene {};

TEST_F(EndLine, PassingTheLineStopsTheRunWithoutEndingIt) {
    LogCapture log;
    SceneObject& line = Ctx().world.CreateObject("end");
    line.GetTransform().SetPosition({0, 0, 5});
    line.AddComponent<LaneEnd>();
    std::vector<bool> results;
    GameStatesManager::onGameOver().Subscribe(this, "over", [&](bool w) { results.push_back(w); });
    Frames(1);
    gm->BeginMoving();
    Frames(60);  // 10 units a second: the line is passed within the first half second
    EXPECT_EQ(gm->characterState(), GameMechanicHandler::CharacterState::Ending);
    EXPECT_FALSE(inputManager->active());
    EXPECT_TRUE(GameplayLinks::Get().atEnd);
    const float z = player->GetTransform().Position().z;
    // Half a unit is 0.05 seconds of travel at 10 units a second, so the player must stop almost
    // on the line, not drift on through the 60 frames.
    EXPECT_GE(z, 5);
    EXPECT_LT(z, 5.5f);
    Frames(60);
    EXPECT_EQ(player->GetTransform().Position().z, z);
    EXPECT_TRUE(results.empty());  // the finale decides how the run ends
    EXPECT_TRUE(log.Contains(LogLevel::Info, "end of the lane"));
}

}  // namespace
}  // namespace bb::game::testing
