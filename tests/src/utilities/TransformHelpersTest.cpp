/*
 * Checks four small components that adjust an object's transform or its children: one turns a
 * sprite to the main camera, one follows another object, one pins chosen transform axes, and one
 * randomizes a block's decoration. At places objects by world position, then a test runs the
 * component through OnEditFrame, a direct call or a play frame, and ExpectNear compares the result
 * with a small tolerance. Tests of the follower and the axis lock also show that these leave play
 * mode alone until their play flag is set. The random tests seed the generator and check
 * frequencies over many runs, and the last test loads the components from a template.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Blueprint.h"
#include "src/utilities/BillboardSprite.h"
#include "src/utilities/BlockDecorRandomizer.h"
#include "src/utilities/LockTransformAxis.h"
#include "src/utilities/ObjectAttacher.h"
#include "tests/engine/scene/ContentFixture.h"

namespace bb::game {
namespace {

void Frame() { RunFrame(Ctx(), 1.0 / 60.0); }

// The position is in world space even when a parent is given, so a child's local position differs
// from p if its parent is away from the origin.
SceneObject& At(const char* name, glm::vec3 p, SceneObject* parent = nullptr) {
    SceneObject& o = EngineWorld().CreateObject(name, parent);
    o.GetTransform().SetPosition(p);
    return o;
}

void ExpectNear(glm::vec3 got, glm::vec3 want) {
    EXPECT_LT(glm::distance(got, want), 1e-4f) << got.x << " " << got.y << " " << got.z;
}

TEST(BillboardSprite, FacesTheMainCameraOnceOneExists) {
    SceneObject& sprite = At("Sprite", {0, 0, 0});
    BillboardSprite& b = sprite.AddComponent<BillboardSprite>();
    Frame();  // no camera yet: nothing to face
    // The search for a camera is not given up after an empty frame, since the next frame finds the
    // one added below.
    EXPECT_TRUE(b.mainCamera.Missing());
    SceneObject& cam = At("Cam", {10, 0, 0});
    cam.AddComponent<Camera>();
    Frame();
    EXPECT_EQ(b.mainCamera.Get(), &cam);
    // The sprite's forward axis points from the sprite to the camera's position; the camera's own
    // rotation was never set and plays no part.
    ExpectNear(sprite.GetTransform().Forward(), {1, 0, 0});
    cam.GetTransform().SetPosition({0, 5, -5});
    Frame();
    ExpectNear(sprite.GetTransform().Forward(), glm::normalize(glm::vec3(0, 1, -1)));
    EXPECT_NEAR(sprite.GetTransform().Right().y, 0.0f, 1e-5f);  // no roll: the world's up stays up
}

TEST(ObjectAttacher, FollowsItsParentOrTheParentsLastChild) {
    SceneObject& parent = At("Parent", {1, 2, 3});
    At("First", {0, 0, 9}, &parent);
    SceneObject& last = At("Last", {4, 0, 0}, &parent);
    SceneObject& o = At("Attached", {0, 0, 0});
    o.GetTransform().SetEulerAngles({0, 30, 0});
    ObjectAttacher& a = o.AddComponent<ObjectAttacher>();
    a.OnEditFrame();  // no parent: nothing
    ExpectNear(o.GetTransform().Position(), {0, 0, 0});
    // This is the component's own field and not the scene hierarchy, so the object remains a root.
    a.parent = &parent;
    a.offset = {0, 5, 0};
    a.OnEditFrame();  // the offset belongs to the last-child mode only
    ExpectNear(o.GetTransform().Position(), {1, 2, 3});
    a.useParentLastChild = true;
    a.OnEditFrame();
    // The last child stands at (4, 0, 0) in world space, so the target is (4, 5, 0).
    ExpectNear(o.GetTransform().Position(), last.GetTransform().Position() + glm::vec3(0, 5, 0));
    ExpectNear(o.GetTransform().EulerAngles(), {0, 30, 0});
}

TEST(ObjectAttacher, InPlayActsOnlyWithWorkInPlayMode) {
    SceneObject& parent = At("Parent", {1, 2, 3});
    SceneObject& o = At("Attached", {0, 0, 0});
    ObjectAttacher& a = o.AddComponent<ObjectAttacher>();
    a.parent = &parent;
    Frame();
    // Moving the target between two frames shows that the object neither jumps there at the start
    // nor follows later.
    parent.GetTransform().SetPosition({7, 7, 7});
    Frame();
    ExpectNear(o.GetTransform().Position(), {0, 0, 0});
    a.workInPlayMode = true;
    Frame();
    ExpectNear(o.GetTransform().Position(), {7, 7, 7});
}

TEST(LockTransformAxis, LocksPositionRotationAndScaleAxes) {
    SceneObject& parent = At("Parent", {0, 10, 0});
    // World y is 2 under a parent at y 10, so local y is -8. A lock on the local value would leave
    // the object at world y 10 instead of 0.
    SceneObject& o = At("Locked", {1, 2, 3}, &parent);
    o.GetTransform().SetLocalScale({2, 3, 4});
    o.GetTransform().SetEulerAngles({0, 90, 0});
    LockTransformAxis& lock = o.AddComponent<LockTransformAxis>();
    lock.OnEditFrame();  // nothing locked: everything stays
    ExpectNear(o.GetTransform().Position(), {1, 2, 3});
    lock.ScaleY = true;
    lock.PositionY = true;
    lock.OnEditFrame();
    // A locked scale axis goes to 1, whereas a locked position axis goes to 0.
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(2, 1, 4));
    ExpectNear(o.GetTransform().Position(), {1, 0, 3});  // world y, under a raised parent
    // The author changes x and z; y snaps back to 1 on every run.
    o.GetTransform().SetLocalScale({5, 6, 7});
    lock.OnEditFrame();
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(5, 1, 7));
    // Zeroing the y component of a turn about y leaves no turn.
    lock.RotationY = true;
    lock.OnEditFrame();
    ExpectNear(o.GetTransform().Forward(), {0, 0, 1});
    // Everything locked: still a valid placement, not a collapsed one.
    lock.RotationX = lock.RotationZ = lock.RotationW = true;
    lock.OnEditFrame();
    ExpectNear(o.GetTransform().Forward(), {0, 0, 1});
}

TEST(LockTransformAxis, InPlayActsOnlyWithWorkInPlayMode) {
    SceneObject& o = At("Locked", {1, 2, 3});
    LockTransformAxis& lock = o.AddComponent<LockTransformAxis>();
    lock.PositionX = true;
    Frame();
    ExpectNear(o.GetTransform().Position(), {1, 2, 3});
    lock.WorkInPlayMode = true;
    Frame();
    ExpectNear(o.GetTransform().Position(), {0, 2, 3});
}

TEST(BlockDecorRandomizer, ShowsOneOfAllButTheLastChild) {
    EngineRandom().Seed(5);
    int oneShown = 0;
    constexpr int kRuns = 400;
    for (int run = 0; run < kRuns; ++run) {
        SceneObject& block = At("Block", {0, 0, 0});
        std::vector<SceneObject*> kids;
        for (const char* n : {"A", "B", "C"}) kids.push_back(&At(n, {0, 0, 0}, &block));
        // Alternating the state shows that a draw of B does not switch A off: on even runs both
        // can be visible.
        kids[0]->SetActive(run % 2 == 0);  // the first keeps whatever state it had
        BlockDecorRandomizer& d = block.AddComponent<BlockDecorRandomizer>();
        BlockDecorRandomizer::DecorData rec;
        // The record needs an object to act at all, even though this test only looks at the
        // children.
        rec.objectToRandomize = &block;
        rec.randomizeChild = true;
        rec.objectChildren = {kids[0], kids[1], kids[2]};
        d.decorDatas.push_back(rec);
        // The randomization happens during this play frame, so the record has to be complete
        // before it.
        Frame();
        EXPECT_FALSE(kids[2]->ActiveSelf());
        const bool drewB = kids[1]->ActiveSelf();
        oneShown += drewB;
        // Without sometimesDisableAll a child is always drawn: A when B was not.
        EXPECT_EQ(kids[0]->ActiveSelf(), run % 2 == 0 || !drewB);
        EngineWorld().Destroy(block);
    }
    // The last child is left out of the draw, so B is one of two candidates and should come up
    // about 200 times in 400 runs. The window of 160 to 240 leaves room for chance.
    EXPECT_GT(oneShown, kRuns * 4 / 10);
    EXPECT_LT(oneShown, kRuns * 6 / 10);
}

TEST(BlockDecorRandomizer, SometimesShowsNoneAndMovesAndTurnsTheObject) {
    EngineRandom().Seed(9);
    SceneObject& block = At("Block", {0, 0, 0});
    SceneObject& a = At("A", {0, 0, 0}, &block);
    SceneObject& b = At("B", {0, 0, 0}, &block);
    SceneObject& spotA = At("SpotA", {3, 0, 0});
    SceneObject& spotB = At("SpotB", {-3, 0, 0});
    SceneObject& decor = At("Decor", {0, 0, 0});
    decor.GetTransform().SetEulerAngles({20, 0, 0});
    BlockDecorRandomizer::DecorData rec;
    rec.objectToRandomize = &decor;
    rec.randomizeChild = true;
    rec.sometimesDisableAll = true;
    rec.objectChildren = {&a, &b};
    rec.randomizePosition = true;
    rec.positions = {&spotA, &spotB};
    rec.randomizeRotation = true;
    rec.randomRotationRange = {10, 50};
    BlockDecorRandomizer::DecorData missing = rec;  // no object: the record does nothing at all
    missing.objectToRandomize.Reset();
    // The order is reversed so that B would be a candidate if this record ran. The check in the
    // loop that B stays hidden would then fail.
    missing.objectChildren = {&b, &a};
    BlockDecorRandomizer& d = block.AddComponent<BlockDecorRandomizer>();
    d.decorDatas = {missing, rec};
    int none = 0;
    for (int i = 0; i < 500; ++i) {
        // The first child keeps its state when it is not drawn, so without this reset one draw
        // would leave A visible for the remaining rounds and spoil the count.
        a.SetActive(false);
        d.PerformRandomization();
        none += !a.ActiveSelf();
        EXPECT_FALSE(b.ActiveSelf());
        ExpectNear(decor.GetTransform().Position(), {3, 0, 0});  // the last spot is never drawn
        const glm::vec3 e = decor.GetTransform().EulerAngles();
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);  // the old tilt is replaced
        EXPECT_GE(e.y, 10.0f - 1e-3f);
        EXPECT_LE(e.y, 50.0f + 1e-3f);
    }
    // Two fifths of 500 rounds is 200, with 50 allowed on either side.
    EXPECT_GT(none, 150);  // two chances in five
    EXPECT_LT(none, 250);
}

class HelperContent : public test::ContentFixture {};

TEST_F(HelperContent, DecorRecordsAndLocksAreAuthored) {
    Write("templates/Block", nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Block", "components": [
            {"type": "BlockDecorRandomizer", "fields": {"decorDatas": [
                {"objectToRandomize": 2, "randomizePosition": true, "positions": [3, 4]}]}},
            {"type": "LockTransformAxis", "fields": {"ScaleY": true, "WorkInPlayMode": true}},
            {"type": "ObjectAttacher", "fields": {"parent": 3, "useParentLastChild": true, "offset": [0, 1, 0]}}]},
        {"id": 2, "name": "Decor", "parent": 1},
        {"id": 3, "name": "Spot", "parent": 1, "position": [0, 0, 4]},
        {"id": 4, "name": "Spare", "parent": 1, "position": [0, 0, 8]}]})"));
    SceneObject& block = InstantiateTemplate("templates/Block");
    // The ids in the template become handles to objects of this instance.
    const auto& recs = block.GetComponent<BlockDecorRandomizer>()->decorDatas;
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].positions.size(), 2u);
    EXPECT_TRUE(block.GetComponent<LockTransformAxis>()->ScaleY);
    Frame();
    // Of the two spots the last is never drawn, so the result is fixed at object 3 without seeding
    // the generator.
    ExpectNear(block.FindChild("Decor")->GetTransform().Position(), {0, 0, 4});
}

}  // namespace
}  // namespace bb::game
