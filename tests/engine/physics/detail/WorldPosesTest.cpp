#include "engine/physics/detail/WorldPoses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"

namespace bb {
namespace {

using physics_detail::WorldPoses;

// Bit for bit, not within a tolerance: the push tells physics' own write-back
// from a move by code by comparing the two exactly.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A limb chain like a rig's: turned, scaled and offset at every level, below a
// root far from the origin, with a side branch.
struct Chain : ::testing::Test {
    std::vector<SceneObject*> objects;
    void SetUp() override {
        ResetContext();
        SceneObject* parent = nullptr;
        for (int i = 0; i < 7; ++i) {
            SceneObject& o = Ctx().world.CreateObject("joint " + std::to_string(i));
            if (parent) o.SetParent(parent);
            Transform& t = o.GetTransform();
            t.SetLocalPosition(i == 0 ? glm::vec3(412.3f, 1.7f, 903.1f) : glm::vec3(0.1f * i, 0.31f, -0.07f * i));
            t.SetLocalRotation(glm::angleAxis(0.37f * float(i + 1), glm::normalize(glm::vec3(1, 2.0f - i, 0.5f))));
            t.SetLocalScale(glm::vec3(1.0f + 0.05f * i, 1.0f, 0.97f));
            objects.push_back(&o);
            parent = &o;
        }
        SceneObject& side = Ctx().world.CreateObject("side");
        side.SetParent(objects[2]);
        side.GetTransform().SetLocalPosition({-0.2f, 0.05f, 0.3f});
        side.GetTransform().SetLocalRotation(glm::angleAxis(1.1f, glm::vec3(0, 0, 1)));
        objects.push_back(&side);
    }
};

TEST_F(Chain, PosesAreTransformsOwnBitForBitWhicheverIsAskedFirst) {
    WorldPoses poses;
    // From the deepest first, then from the root down: the table grows and fills both ways.
    for (int order = 0; order < 2; ++order) {
        poses.Clear();
        for (size_t k = 0; k < objects.size(); ++k) {
            const SceneObject& o = *objects[order == 0 ? objects.size() - 1 - k : k];
            const Transform& t = o.GetTransform();
            EXPECT_TRUE(SameBits(poses.Position(o), t.Position())) << o.Name();
            EXPECT_TRUE(SameBits(poses.Rotation(o), t.Rotation())) << o.Name();
            EXPECT_TRUE(SameBits(poses.LossyScale(o), t.LossyScale())) << o.Name();
            EXPECT_TRUE(SameBits(poses.WorldMatrix(o), t.WorldMatrix())) << o.Name();
        }
    }
}

TEST_F(Chain, SettingParentsFirstMatchesTransformsSettersAndWhatTheyLeave) {
    // The same world poses set through Transform on one copy of the values and
    // through the table on the other, from the root down, as a write-back does.
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    for (size_t i = 0; i < objects.size(); ++i) {
        positions.push_back(objects[i]->GetTransform().Position() + glm::vec3(0.3f, -0.2f * float(i), 0.01f));
        rotations.push_back(glm::normalize(objects[i]->GetTransform().Rotation() * glm::quat(0.9f, 0.1f, -0.3f, 0.2f)));
    }
    struct Local {
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Local> byTransform;
    std::vector<Local> before;
    for (SceneObject* o : objects)
        before.push_back({o->GetTransform().LocalPosition(), o->GetTransform().LocalRotation()});
    for (size_t i = 0; i < objects.size(); ++i) {
        Transform& t = objects[i]->GetTransform();
        t.SetRotation(rotations[i]);
        t.SetPosition(positions[i]);
        byTransform.push_back({t.LocalPosition(), t.LocalRotation()});
    }
    std::vector<glm::vec3> worldByTransform;
    for (SceneObject* o : objects) worldByTransform.push_back(o->GetTransform().Position());
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->GetTransform().SetLocalPosition(before[i].position);
        objects[i]->GetTransform().SetLocalRotation(before[i].rotation);
    }
    WorldPoses poses;
    poses.Clear();
    for (size_t i = 0; i < objects.size(); ++i) {
        SceneObject& o = *objects[i];
        poses.SetRotation(o, rotations[i]);
        poses.SetPosition(o, positions[i]);
        EXPECT_TRUE(SameBits(o.GetTransform().LocalPosition(), byTransform[i].position)) << o.Name();
        EXPECT_TRUE(SameBits(o.GetTransform().LocalRotation(), byTransform[i].rotation)) << o.Name();
        EXPECT_TRUE(SameBits(poses.Position(o), worldByTransform[i])) << o.Name();
        EXPECT_TRUE(SameBits(poses.Rotation(o), o.GetTransform().Rotation())) << o.Name();
    }
}

}  // namespace
}  // namespace bb
