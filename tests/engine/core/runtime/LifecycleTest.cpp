/*
 * Pins down when component hooks run as objects are created, activated, disabled and destroyed,
 * and what the world and tree queries return. Probe hooks append to one shared journal; a test
 * changes the world, calls Frame() to run a step of 1/60 second and compares the journal with the
 * expected order. Outside a batch, adding a component to an active object runs its create and
 * enable hooks at once, while start and the frame hooks wait for RunFrame. A destroyed object
 * stays in place until the frame ends or FlushDestroyed is called.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "tests/engine/core/runtime/Probe.h"

namespace bb {
namespace {

using test::Journal;
using test::Probe;
using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    // The journal is a static that outlives each test, so without this the lines of an earlier
    // test in the same process would be compared too.
    void SetUp() override { Journal().clear(); }
    void Frame() { RunFrame(Ctx(), 1.0 / 60.0); }
    World& world = Ctx().world;
};

TEST_F(Lifecycle, CodeBuiltComponentRunsHooksInOrderAcrossFrames) {
    world.CreateObject("a").AddComponent<Probe>("a");
    EXPECT_EQ(Journal(), (Lines{"a.create", "a.enable"}));
    Frame();
    EXPECT_EQ(Journal(), (Lines{"a.create", "a.enable", "a.start", "a.frame", "a.after"}));
}

TEST_F(Lifecycle, BatchRunsEveryCreateBeforeAnyEnableAndStartsBeforeFrames) {
    // Hooks are held back until EndBuild, which is what lets b's create come before a's enable.
    // Without the batch, each AddComponent would run create and enable together.
    world.BeginBuild();
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    a.AddComponent<Probe>("a");
    b.AddComponent<Probe>("b");
    EXPECT_TRUE(Journal().empty());
    world.EndBuild({&a, &b});
    Frame();
    EXPECT_EQ(Journal(), (Lines{"a.create", "b.create", "a.enable", "b.enable", "a.start", "b.start", "a.frame",
                                "b.frame", "a.after", "b.after"}));
}

// A component added while frames run starts in the next frame, before its first step.
class Spawner : public Component {
public:
    void OnFrame() override {
        // The flag limits this to one object; otherwise each frame would add another "late" and
        // the journal of the second frame would hold more hooks.
        if (!done) Object().GetWorld().CreateObject("late").AddComponent<Probe>("late");
        done = true;
    }
    bool done = false;
};

TEST_F(Lifecycle, ComponentCreatedDuringFrameStartsNextFrameBeforeItsFirstStep) {
    world.CreateObject("s").AddComponent<Spawner>();
    Frame();
    // Create and enable ran inside the frame step, but no start or after hook followed in that
    // same frame.
    EXPECT_EQ(Journal(), (Lines{"late.create", "late.enable"}));
    Frame();
    EXPECT_EQ(Journal(), (Lines{"late.create", "late.enable", "late.start", "late.frame", "late.after"}));
}

TEST_F(Lifecycle, InactiveObjectCreatesOnFirstActivationAndGetsNoSteps) {
    SceneObject& parent = world.CreateObject("parent");
    // The parent is switched off before the child exists, so the probe is added under an inactive
    // ancestor and even its create hook waits.
    parent.SetActive(false);
    SceneObject& child = world.CreateObject("child", &parent);
    Probe& p = child.AddComponent<Probe>("c");
    Frame();
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"c.create", "c.enable"}));
    Frame();
    EXPECT_EQ(p.frames, 1);
    // The probe has started by now, so this brings a disable hook; the frame that follows adds
    // nothing after it and the count stays at 1.
    parent.SetActive(false);
    Frame();
    EXPECT_EQ(p.frames, 1);
    EXPECT_EQ(Journal().back(), "c.disable");
}

TEST_F(Lifecycle, DisabledComponentDelaysStartUntilEnabled) {
    SceneObject& o = world.CreateObject("o");
    world.BeginBuild();
    Probe& p = o.AddComponent<Probe>("p");
    // Inside the batch no hook has run yet, so the probe reaches EndBuild already disabled: it
    // gets create, since its object is active, but neither enable nor start.
    p.SetEnabled(false);
    world.EndBuild({&o});
    Frame();
    EXPECT_EQ(Journal(), (Lines{"p.create"}));
    p.SetEnabled(true);
    Frame();
    EXPECT_EQ(Journal(), (Lines{"p.create", "p.enable", "p.start", "p.frame", "p.after"}));
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    SceneObject& root = world.CreateObject("root");
    SceneObject& child = world.CreateObject("child", &root);
    root.AddComponent<Probe>("r");
    Probe& c = child.AddComponent<Probe>("c");
    // Handles can still be asked after the objects are freed. The references root, child and c
    // can't, so they must not be used once the next Frame() has run.
    Handle<SceneObject> childHandle(&child);
    Handle<Probe> probeHandle(&c);
    Frame();
    Journal().clear();
    world.Destroy(root);
    EXPECT_TRUE(childHandle);  // still there until the frame ends
    Frame();
    // Both objects still get their full frame. Then the whole tree is disabled before any of it is
    // destroyed, parent before child in each pass.
    EXPECT_EQ(Journal(),
              (Lines{"r.frame", "c.frame", "r.after", "c.after", "r.disable", "c.disable", "r.destroy", "c.destroy"}));
    EXPECT_TRUE(childHandle.Missing());
    EXPECT_TRUE(probeHandle.Missing());
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(Ctx().slots.LiveCount(), 0u);
}

// Destroying from inside a frame step never disturbs the walk of the others.
class Killer : public Component {
public:
    Handle<SceneObject> victim;
    void OnFrame() override {
        // Get() gives null once the victim is gone, so in the second frame of the test this step
        // does nothing.
        if (auto* v = victim.Get()) Object().GetWorld().Destroy(*v);
    }
};

TEST_F(Lifecycle, DestroyingDuringTheWalkStillStepsEveryoneThisFrame) {
    SceneObject& a = world.CreateObject("a");
    Killer& k = a.AddComponent<Killer>();
    SceneObject& b = world.CreateObject("b");
    b.AddComponent<Probe>("b");
    k.victim = &b;
    Journal().clear();
    Frame();
    // The probe is freed when this frame ends, so its steps are read from the journal, not from it.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "b.frame"), 1);
    EXPECT_TRUE(k.victim.Missing());
    Frame();  // nothing dangles
}

TEST_F(Lifecycle, FindSingleIsTheFirstLiveComponentOnAnActiveObject) {
    EXPECT_EQ(world.FindSingle<Probe>(), nullptr);
    SceneObject& a = world.CreateObject("a");
    Probe& pa = a.AddComponent<Probe>("a");
    SceneObject& b = world.CreateObject("b");
    Probe& pb = b.AddComponent<Probe>("b");
    EXPECT_EQ(world.FindSingle<Probe>(), &pa);
    // With a inactive its probe is passed over, and the search moves on to the next one, pb.
    a.SetActive(false);
    EXPECT_EQ(world.FindSingle<Probe>(), &pb);
    a.SetActive(true);
    // Only the count is compared, so this does not fix where pa stands in the list after being
    // reactivated.
    EXPECT_EQ(world.FindAll<Probe>().size(), 2u);
    world.Destroy(b);
    // Frees what Destroy has queued without running a frame, so the lookup below no longer sees
    // b's probe.
    world.FlushDestroyed();
    EXPECT_EQ(world.FindAll<Probe>(), (std::vector<Probe*>{&pa}));
}

TEST_F(Lifecycle, FindWithTagSkipsInactiveObjects) {
    SceneObject& a = world.CreateObject("a");
    a.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &a);
    a.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_EQ(world.FindWithTag("player"), nullptr);
}

// Untagged objects are found by walking the world, tagged ones by their list;
// a retag moves an object between them and a freed object leaves its list.
TEST_F(Lifecycle, TagListsFollowRetagsAndDestructionAndUntaggedObjectsAreStillFound) {
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b", &a);
    SceneObject& c = world.CreateObject("c");
    b.SetTag("Enemy");
    c.SetTag("Enemy");
    EXPECT_EQ(world.FindAllWithTag("Enemy"), (std::vector<SceneObject*>{&b, &c}));
    EXPECT_EQ(world.FindAllWithTag("Untagged"), (std::vector<SceneObject*>{&a}));
    // Setting "Untagged" takes c out of the "Enemy" list and puts it among the objects found by
    // the walk, which are then a and c.
    c.SetTag("Untagged");
    EXPECT_EQ(world.FindAllWithTag("Enemy"), (std::vector<SceneObject*>{&b}));
    EXPECT_EQ(world.FindAllWithTag("Untagged").size(), 2u);
    world.Destroy(a);  // b goes with it
    world.FlushDestroyed();
    EXPECT_TRUE(world.FindAllWithTag("Enemy").empty());
    EXPECT_EQ(world.FindWithTag("Untagged"), &c);
    // Of the three objects only c is left, and it was a root from the start.
    EXPECT_EQ(world.Roots(), (std::vector<SceneObject*>{&c}));
}

TEST_F(Lifecycle, ComponentsInTreeAreDepthFirstObjectFirstAndAncestorsWalkUp) {
    SceneObject& root = world.CreateObject("root");
    SceneObject& a = world.CreateObject("a", &root);
    SceneObject& a1 = world.CreateObject("a1", &a);
    SceneObject& b = world.CreateObject("b", &root);
    // The probes are added in the order b, a1, root, which differs from the tree order root, a1,
    // b, so the result can't pass by following the order of addition.
    Probe& pb = b.AddComponent<Probe>("b");
    Probe& pa1 = a1.AddComponent<Probe>("a1");
    Probe& proot = root.AddComponent<Probe>("root");
    EXPECT_EQ(root.ComponentsInTree<Probe>(), (std::vector<Probe*>{&proot, &pa1, &pb}));
    EXPECT_EQ(a.ComponentInTree<Probe>(), &pa1);
    // The search upwards begins with the object itself: a1 finds its own probe, while a has none
    // and goes on to root.
    EXPECT_EQ(a1.ComponentInAncestors<Probe>(), &pa1);
    EXPECT_EQ(a.ComponentInAncestors<Probe>(), &proot);
    a.SetActive(false);
    // Switching a off hides the probe on a1 below it, leaving those of root and b; passing true
    // counts inactive objects as well, which gives 3.
    EXPECT_EQ(root.ComponentsInTree<Probe>().size(), 2u);
    EXPECT_EQ(root.ComponentsInTree<Probe>(true).size(), 3u);
}

}  // namespace
}  // namespace bb
