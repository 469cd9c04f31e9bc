// A player running through obstacle volumes under real physics: the body
// trigger shrinks with every hit, leaves the volume and touches it again while
// the player is still passing. One pass must cost one size.
#include "tests/src/gameplay/GameplayFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "src/gameplay/obstacles/Obstacle.h"
#include "src/gameplay/obstacles/ObstacleCollisionCallback.h"

namespace bb::game::testing {
namespace {

constexpr int kObstacleLayer = 10;

class ObstaclePass : public PlayScene {
protected:
    void SetUp() override {
        settings.playerSizeIncrement = 1;  // two knocks to the largest size
        PlayScene::SetUp();
        // The player's body trigger, as the player template authors it.
        CapsuleCollider& body = player->AddComponent<CapsuleCollider>();
        body.isTrigger = true;
        body.radius = 0.45f;
        body.height = 1.8f;
        body.center = {0, 0.9f, 0};
    }

    // A low wall across the lane at z, one volume, as the obstacle templates build it.
    void Wall(float z) {
        World& w = Ctx().world;
        SceneObject& root = w.CreateObject("wall");
        root.SetLayer(kObstacleLayer);
        root.GetTransform().SetPosition({0, 0, z});
        root.AddComponent<Obstacle>();
        SceneObject& block = w.CreateObject("block", &root);
        block.SetLayer(kObstacleLayer);
        block.GetTransform().SetLocalPosition({0, 0.8f, 0});
        block.GetTransform().SetLocalScale({3, 1.6f, 0.6f});
        BoxCollider& box = block.AddComponent<BoxCollider>();
        box.isTrigger = true;
        block.AddComponent<ObstacleCollisionCallback>();
    }

    // Grows the player to the largest size and runs it forward at 10 m/s from z 0.
    void RunLargest() {
        for (int i = 0; i < 2; ++i) gm->ProcessNPCBump(MakeNpc("food", 50, float(i), 0));
        ASSERT_FLOAT_EQ(gm->playerCurrentSize(), 3);
        gm->BeginMoving();
        Frames(1);
        controller->AdjustForwardSpeed(10);
    }

    int HitsTaken() const {
        int n = 0;
        for (const std::string& e : Journal()) n += e == "player:bump -";
        return n;
    }
};

TEST_F(ObstaclePass, OnePassCostsOneSizeAndEverySeparatePassCounts) {
    const struct {
        std::vector<float> walls;
        bool runBack;
        float size;
        int hits;
    } cases[] = {
        {{4}, false, 2, 1},      // one wall: one size, however often the shrinking body re-enters it
        {{4, 12}, false, 1, 2},  // two walls: two sizes
        {{4}, true, 1, 2},       // the same wall passed again later counts again
    };
    for (const auto& c : cases) {
        ResetContext();
        Journal().clear();
        SetUp();
        for (float z : c.walls) Wall(z);
        RunLargest();
        Frames(120);  // 12 m past the last wall
        if (c.runBack) {
            player->GetTransform().SetPosition({0, 0, 0});
            Frames(60);
        }
        EXPECT_FLOAT_EQ(gm->playerCurrentSize(), c.size) << c.walls.size() << " walls, run back " << c.runBack;
        EXPECT_EQ(HitsTaken(), c.hits);
    }
}

}  // namespace
}  // namespace bb::game::testing
