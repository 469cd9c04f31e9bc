/*
 * Covers handles to scene objects and components, cloning of object trees, and transforms with
 * their reports of movement. Most tests build objects in the shared world, act on them and read
 * the result back through handles or the hierarchy. Handles are checked for being missing after
 * FlushDestroyed, which follows Destroy. Cloning rests on a map from old keys to new ones, which
 * is also tested alone.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/ReferenceMap.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"

namespace bb {
namespace {

// Holds one handle to an object and one to a component, so that cloning has both kinds of
// reference to redirect.
class Holder : public Component {
public:
    Handle<SceneObject> target;
    Handle<Holder> peer;
    int value = 0;
};
// Only the two handles are registered, as references; value is not, yet the clone test expects it
// to be copied too.
const bool registered = TypeBuilder<Holder>("Holder").Ref(&Holder::target).Ref(&Holder::peer).Done();

TEST(Handles, ReadMissingOnceTheTargetIsFreedAndNeverMatchAReusedSlot) {
    World& world = Ctx().world;
    SceneObject& a = world.CreateObject("a");
    Handle<SceneObject> ha(&a);
    Handle<Holder> hc(&a.AddComponent<Holder>());
    EXPECT_EQ(ha.Get(), &a);
    world.Destroy(a);
    world.FlushDestroyed();
    EXPECT_TRUE(ha.Missing());
    EXPECT_TRUE(hc.Missing());
    SceneObject& b = world.CreateObject("b");  // takes the freed slot
    // The index is the same as before, so only the generation keeps the old handle from resolving
    // to b.
    EXPECT_EQ(b.SlotKey().index, ha.Key().index);
    EXPECT_TRUE(ha.Missing());
    EXPECT_FALSE(Handle<SceneObject>());
}

// Enough objects and components to fill several pages of slots; freeing every
// other one moves survivors within the world's list of objects.
TEST(Handles, ManyObjectsFreedInTheMiddleLeaveTheOthersIntactAndTheirSlotsReusable) {
    World& world = Ctx().world;
    // Counts are compared with this starting point, so objects already in the world do no harm.
    const size_t before = world.ObjectCount();
    std::vector<Handle<SceneObject>> objects;
    std::vector<Handle<Holder>> holders;
    for (int i = 0; i < 6000; ++i) {
        SceneObject& o = world.CreateObject(std::to_string(i));
        Holder& h = o.AddComponent<Holder>();
        h.value = i;
        objects.emplace_back(&o);
        holders.emplace_back(&h);
    }
    // Destroys the even indices, 0 to 5998, which is 3000 objects; their components must go with
    // them.
    for (size_t i = 0; i < objects.size(); i += 2) world.Destroy(*objects[i].Get());
    world.FlushDestroyed();
    EXPECT_EQ(world.ObjectCount(), before + 3000);
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(objects[i].Missing(), i % 2 == 0);
        ASSERT_EQ(holders[i].Missing(), i % 2 == 0);
        if (i % 2 == 1) {
            EXPECT_EQ(objects[i]->Name(), std::to_string(i));
            EXPECT_EQ(holders[i]->value, int(i));
            // The component must still lead back to its own object after the neighbours are freed.
            EXPECT_EQ(&holders[i]->Object(), objects[i].Get());
        }
    }
    // New objects take the freed slots; the old handles to them stay missing.
    for (int i = 0; i < 6000; ++i) world.CreateObject("again");
    // The 3000 survivors plus 6000 new objects. Half of the new ones are enough to fill the freed
    // slots.
    EXPECT_EQ(world.ObjectCount(), before + 9000);
    for (size_t i = 0; i < objects.size(); i += 2) EXPECT_TRUE(objects[i].Missing());
    for (size_t i = 1; i < objects.size(); i += 2) EXPECT_EQ(holders[i]->value, int(i));
}

// Pairs come in any order; a key given twice maps to its last copy; keys that
// differ only in generation are different keys.
TEST(Clone, AReferenceMapFindsPairsAddedInAnyOrderAndTheLastPairOfAKeyWins) {
    ReferenceMap map;
    map.Add({7, 1}, {70, 1});
    map.Add({3, 1}, {30, 1});
    map.Add({7, 2}, {72, 1});
    map.Add({3, 1}, {31, 1});
    // An index with its top bit set and a generation of zero checks that the map handles keys at
    // the edges of their range.
    map.Add({0x80000001u, 0}, {90, 1});
    struct Case {
        SlotTable::Key from;
        // Zero can serve as the marker because no pair above maps to index 0.
        uint32_t to;  // 0: left as it is
    } cases[] = {{{7, 1}, 70}, {{3, 1}, 31}, {{7, 2}, 72}, {{0x80000001u, 0}, 90}, {{5, 1}, 0}, {{7, 3}, 0}};
    for (const Case& c : cases) {
        Handle<SceneObject> h(c.from);
        map.Remap(h);
        // {3, 1} was added twice, with 30 and then 31, and must give 31. {7, 3} matches neither
        // generation added for index 7, so its index stays 7.
        EXPECT_EQ(h.Key().index, c.to ? c.to : c.from.index) << c.from.index << "/" << c.from.generation;
    }
    // Adding after a look-up still counts.
    map.Add({5, 1}, {50, 1});
    Handle<SceneObject> h(SlotTable::Key{5, 1});
    map.Remap(h);
    EXPECT_EQ(h.Key().index, 50u);
}

TEST(Handles, DestroyingOneComponentLeavesTheObject) {
    World& world = Ctx().world;
    SceneObject& a = world.CreateObject("a");
    Holder& h = a.AddComponent<Holder>();
    Handle<Holder> hh(&h);
    world.Destroy(h);
    // The component is out of reach as soon as it is destroyed, before the flush; the handle is
    // checked only afterwards.
    EXPECT_EQ(a.GetComponent<Holder>(), nullptr);
    world.FlushDestroyed();
    EXPECT_TRUE(hh.Missing());
    EXPECT_TRUE(a.Components().empty());
}

TEST(Clone, CopiesTheTreeAndPointsInsideReferencesAtTheCopies) {
    World& world = Ctx().world;
    SceneObject& outside = world.CreateObject("outside");
    SceneObject& root = world.CreateObject("root");
    root.SetTag("Enemy");
    root.SetLayer(9);
    SceneObject& child = world.CreateObject("child", &root);
    child.GetTransform().SetLocalPosition({1, 2, 3});
    Holder& rh = root.AddComponent<Holder>();
    Holder& ch = child.AddComponent<Holder>();
    rh.target = &child;    // inside the tree: remapped
    rh.peer = &ch;         // inside the tree: remapped
    ch.target = &outside;  // outside the tree: kept
    ch.value = 7;

    // The links to remap run from the root to its child, so the child's copy must be known before
    // the root's handles can be redirected.
    SceneObject& copy = world.Clone(root);
    ASSERT_EQ(copy.Children().size(), 1u);
    SceneObject& copyChild = *copy.Children()[0];
    Holder* crh = copy.GetComponent<Holder>();
    Holder* cch = copyChild.GetComponent<Holder>();
    ASSERT_TRUE(crh && cch);
    EXPECT_EQ(crh->target.Get(), &copyChild);
    EXPECT_EQ(crh->peer.Get(), cch);
    EXPECT_EQ(cch->target.Get(), &outside);
    EXPECT_EQ(cch->value, 7);
    EXPECT_EQ(copy.Tag(), "Enemy");
    EXPECT_EQ(copy.Layer(), 9);
    EXPECT_EQ(copyChild.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The original is untouched.
    EXPECT_EQ(rh.target.Get(), &child);
    // The original and its copy. This needs a world with no other object tagged Enemy.
    EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 2u);
}

TEST(Transforms, ReparentingKeepsOrResetsTheWorldPlacement) {
    World& world = Ctx().world;
    SceneObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& a = world.CreateObject("a");
    a.GetTransform().SetLocalPosition({0, 0, 5});
    // True keeps the world placement: a stays at (0, 0, 5) with scale 1 even though the parent is
    // moved, turned and doubled in size. For b below, false keeps the local values instead, so its
    // world placement changes.
    a.SetParent(&parent, true);
    const glm::vec3 p = a.GetTransform().Position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_NEAR(a.GetTransform().LossyScale().x, 1, 1e-5);

    SceneObject& b = world.CreateObject("b");
    b.GetTransform().SetLocalPosition({0, 0, 1});
    b.SetParent(&parent, false);
    const glm::vec3 q = b.GetTransform().Position();  // (0,0,1) scaled by 2, turned 90 degrees, moved by 10
    EXPECT_NEAR(q.x, 12, 1e-4);
    EXPECT_NEAR(q.z, 0, 1e-4);
    // a was attached first, so it starts at index 0; moving b there pushes it back.
    EXPECT_EQ(a.SiblingIndex(), 0);
    b.SetSiblingIndex(0);
    EXPECT_EQ(parent.Children()[0], &b);
    EXPECT_EQ(parent.FindChild("a"), &a);
}

TEST(Transforms, EulerAnglesRoundTrip) {
    for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350)}) {
        const glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
        const glm::quat a = QuatFromEuler(e), b = QuatFromEuler(back);
        // Rotations are compared instead of angles, since different Euler triples can describe the
        // same turn. The absolute value is needed because q and -q are the same rotation, with a
        // dot product of -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transforms, OnlyMovedObjectsAreReportedOnce) {
    World& world = Ctx().world;
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    SceneObject& unmarked = world.CreateObject("unmarked");
    SceneObject& marked = world.CreateObject("marked child", &b);
    // Marks decide whose motion is reported: a carries one itself, b only has a marked child, and
    // unmarked has neither.
    a.AddMarks(1);
    marked.AddMarks(1);
    // Drops whatever was noted during the setup, so that the next call returns only the moves made
    // below.
    world.TakeMoved();
    a.GetTransform().SetLocalPosition({1, 0, 0});
    a.GetTransform().SetLocalPosition({2, 0, 0});
    unmarked.GetTransform().SetLocalPosition({1, 0, 0});  // nothing below it follows motion
    auto moved = world.TakeMoved();
    // Two moves of a give one entry, and unmarked gives none.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].Get(), &a);
    // Taking the list also empties it.
    EXPECT_TRUE(world.TakeMoved().empty());
    b.GetTransform().SetLocalPosition({1, 0, 0});  // a parent of a marked object is noted
    moved = world.TakeMoved();
    // Only b is listed, not the marked child that moves along with it, so whoever reads the list
    // has to look below the reported objects.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].Get(), &b);
}

}  // namespace
}  // namespace bb
