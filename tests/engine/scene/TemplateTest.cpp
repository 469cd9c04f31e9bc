/*
 * Checks that objects built from templates refer to the right things. The fixture writes an Npc
 * whose root points at its own head, a Pair holding two of them, and a Street scene with two
 * instances, overrides and a watcher. Ids in a template are local to it, so the same number must
 * lead to a different object in each instance, and a path such as "10/2" reaches into an instance
 * from outside. Tests load the scene or instantiate a template directly, then follow the live
 * references. Later ones cover cloning, sharing and the order of hooks.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/scene/Blueprint.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"
#include "tests/engine/scene/SceneTestUtil.h"
#include "tests/engine/scene/TestComponents.h"

namespace bb::test {
namespace {

using json = nlohmann::json;

class Templates : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // An NPC whose root refers to its own head in every way a reference can be written.
        const json root = {{"id", 1},
                           {"name", "Npc"},
                           {"tag", "Crowd"},
                           {"components",
                            {{{"type", "Probe"},
                              {"fields",
                               {{"other", 2},
                                {"probe", 20},
                                {"onHit", {{{"target", 2}, {"component", "Probe"}, {"op", "Ping"}}}},
                                {"entries", {{{"Label", "x"}, {"who", 2}}}}}}}}}};
        // The head is object 2 and its Probe is component 20, so the root can refer to either one
        // by its own number.
        const json head = {{"id", 2},
                           {"name", "Head"},
                           {"parent", 1},
                           {"position", {0, 1.8, 0}},
                           {"components", {{{"type", "Probe"}, {"id", 20}}}}};
        Write("templates/Npc", {{"objects", {root, head}}});
        // Both halves come from the same template. The override on Right sets spot to "2/2", which
        // is object 2 inside instance 2, the head of Left, so it crosses from one instance to its
        // sibling.
        Write("templates/Pair", {{"objects",
                                  {{{"id", 1}, {"name", "Pair"}},
                                   {{"id", 2}, {"template", "templates/Npc"}, {"parent", 1}, {"name", "Left"}},
                                   {{"id", 3},
                                    {"template", "templates/Npc"},
                                    {"parent", 1},
                                    {"name", "Right"},
                                    {"overrides", {{{"component", "Probe"}, {"fields", {{"spot", "2/2"}}}}}}}}}});
        Write("build", {{"scenes", {"Street"}}});
        // A plain number names something in the scene itself, so 5 is Goal and 10 is the root of
        // NpcA. With a slash the first part picks the instance: "10/2" is NpcA's head and "11/20"
        // the Probe on NpcB's head.
        Write("scenes/Street",
              {{"objects",
                {{{"id", 5}, {"name", "Goal"}},
                 {{"id", 10}, {"template", "templates/Npc"}, {"name", "NpcA"}, {"position", {1, 0, 0}}},
                 {{"id", 11},
                  {"template", "templates/Npc"},
                  {"name", "NpcB"},
                  {"layer", 9},
                  {"overrides",
                   {{{"component", "Probe"}, {"fields", {{"spot", 5}, {"targets", {"10/2", 10}}}}},
                    {{"object", 2}, {"component", "Probe"}, {"fields", {{"count", 7}}}}}}},
                 {{"id", 12},
                  {"name", "Watcher"},
                  {"components", {{{"type", "Probe"}, {"fields", {{"probe", 10}, {"anyComponent", "11/20"}}}}}}}}}});
    }
    // The name must belong to a live object with a Probe, as neither lookup is checked before it
    // is dereferenced.
    static Probe& RootProbe(const char* name) { return *FindNamed(name)->GetComponent<Probe>(); }
};

TEST_F(Templates, ReferencesInsideEachInstancePointAtThatInstance) {
    SceneManager::Get().LoadNow("Street");
    for (const char* name : {"NpcA", "NpcB"}) {
        SCOPED_TRACE(name);
        SceneObject* npc = FindNamed(name);
        ASSERT_NE(npc, nullptr);
        SceneObject* head = npc->FindChild("Head");
        ASSERT_NE(head, nullptr);
        Probe& p = *npc->GetComponent<Probe>();
        EXPECT_EQ(p.other.Get(), head);
        EXPECT_EQ(p.probe.Get(), head->GetComponent<Probe>());
        EXPECT_EQ(p.entries.at(0).who.Get(), head);
        // Each head must count exactly one ping from its own root. Had both events been bound to
        // the same head, the other one would still be at 0 on its turn.
        p.onHit.Invoke();
        EXPECT_EQ(head->GetComponent<Probe>()->pings, 1);
        EXPECT_EQ(npc->Tag(), "Crowd");
    }
}

TEST_F(Templates, InstanceOverridesAndReferencesFromTheScene) {
    SceneManager::Get().LoadNow("Street");
    SceneObject* a = FindNamed("NpcA");
    SceneObject* b = FindNamed("NpcB");
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(b->Layer(), 9);
    EXPECT_EQ(a->Layer(), 0);
    Probe& pb = RootProbe("NpcB");
    // Checked through the live world: the override names Goal by its id in the scene, not by an id
    // of the template.
    EXPECT_EQ(pb.spot.Get(), FindNamed("Goal"));
    ASSERT_EQ(pb.targets.size(), 2u);
    EXPECT_EQ(pb.targets[0].Get(), a->FindChild("Head"));
    EXPECT_EQ(pb.targets[1].Get(), a);
    EXPECT_EQ(pb.other.Get(), b->FindChild("Head"));  // untouched by the override
    EXPECT_EQ(b->FindChild("Head")->GetComponent<Probe>()->count, 7);
    // An override belongs to one instance; the 7 set on NpcB's head must not leak into the
    // template or into NpcA.
    EXPECT_EQ(a->FindChild("Head")->GetComponent<Probe>()->count, 0);
    Probe& watcher = RootProbe("Watcher");
    // The field holds a Probe but the file gives 10, an object, so the reference must settle on
    // the Probe of that object. The next one names a component directly.
    EXPECT_EQ(watcher.probe.Get(), a->GetComponent<Probe>());
    EXPECT_EQ(watcher.anyComponent.Get(), b->FindChild("Head")->GetComponent<Probe>());
}

TEST_F(Templates, NestedTemplatesAndCloningKeepReferencesInside) {
    // No scene is loaded here, so the references must resolve from the template alone.
    SceneObject& pair = InstantiateTemplate("templates/Pair");
    SceneObject* left = pair.FindChild("Left");
    SceneObject* right = pair.FindChild("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(right->GetComponent<Probe>()->spot.Get(), left->FindChild("Head"));
    EXPECT_EQ(left->GetComponent<Probe>()->other.Get(), left->FindChild("Head"));

    // References between parts of the pair must move to the matching parts of the copy, including
    // the one from Right to Left's head, rather than keep pointing at the original.
    SceneObject& copy = EngineWorld().Clone(pair);
    SceneObject* copyLeft = copy.FindChild("Left");
    Probe& copyRight = *copy.FindChild("Right")->GetComponent<Probe>();
    EXPECT_EQ(copyRight.spot.Get(), copyLeft->FindChild("Head"));
    EXPECT_EQ(copyRight.other.Get(), copy.FindChild("Right/Head"));
    copyRight.onHit.Invoke();
    EXPECT_EQ(copy.FindChild("Right/Head")->GetComponent<Probe>()->pings, 1);
    // The copy's event was invoked, so a ping here would mean that its target still lay in the
    // original.
    EXPECT_EQ(right->FindChild("Head")->GetComponent<Probe>()->pings, 0);
}

TEST_F(Templates, EachTemplateIsCompiledOnceAndShared) {
    // Holding the first result keeps it alive, so an equal address below means the same blueprint
    // and not a new one at a reused address.
    auto first = Blueprint::Template("templates/Npc");
    InstantiateTemplate("templates/Npc");
    EXPECT_EQ(Blueprint::Template("templates/Npc").get(), first.get());
}

TEST_F(Templates, InstanceHooksRunAsABatchAndStartNextFrame) {
    Write("templates/Duo",
          {{"objects",
            {{{"id", 1}, {"name", "One"}, {"components", {{{"type", "Journal"}}}}},
             {{"id", 2}, {"name", "Off"}, {"parent", 1}, {"active", false}, {"components", {{{"type", "Journal"}}}}},
             {{"id", 3}, {"name", "Two"}, {"parent", 1}, {"components", {{{"type", "Journal"}}}}}}}});
    SceneObject& one = InstantiateTemplate("templates/Duo");
    // The hooks have run by the time the call returns, with both Creates before the first Enable.
    // Off is inactive and gets none.
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"One.Create", "Two.Create", "One.Enable", "Two.Enable"}));
    RunFrame(Ctx(), 1.0 / 60.0);
    // Four lines from the instantiation and two Starts from this frame make six, so Off is still
    // silent.
    EXPECT_EQ(Journal::Lines().size(), 6u);
    EXPECT_EQ(Journal::Lines()[4], "One.Start");
    one.FindChild("Off")->SetActive(true);
    // Activating the object runs its delayed Create within the call, as the seventh line, without
    // waiting for a frame.
    EXPECT_EQ(Journal::Lines()[6], "Off.Create");
}

}  // namespace
}  // namespace bb::test
