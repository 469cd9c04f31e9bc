#include <gtest/gtest.h>

#include "engine/core/objects/World.h"
#include "engine/core/reflection/ReferenceMap.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/scene/EventList.h"
#include "tests/engine/scene/TestComponents.h"

namespace bb::test {
namespace {

EventCall Call(SceneObject& target, const char* op, OpArg arg = {}, const char* component = "Probe") {
    return {Handle<SceneObject>(&target), component, op, std::move(arg)};
}

TEST(EventListRun, CallsRunInOrderAndMissingTargetsAreSkipped) {
    World& world = EngineWorld();
    SceneObject& a = world.CreateObject("A");
    SceneObject& gone = world.CreateObject("Gone");
    SceneObject& plain = world.CreateObject("Plain");
    Probe& p = a.AddComponent<Probe>();
    gone.AddComponent<Probe>();
    EventList list({Call(a, "Say", std::string("a")), Call(gone, "Ping"), Call(plain, "Ping"), Call(a, "Jump"),
                    Call(a, "Say", std::string("b")), Call(a, "Point", Handle<SceneObject>(&plain))});
    world.Destroy(gone);
    world.FlushDestroyed();
    LogCapture log;
    list.Invoke();
    EXPECT_EQ(p.text, "ab");
    EXPECT_EQ(p.other.Get(), &plain);
    // The gone target is not an error; the other two faults name their call.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "event call 2 (Probe.Ping): object 'Plain' has no component Probe"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "event call 3 (Probe.Jump): Probe has no operation 'Jump'"));
}

TEST(EventListRun, AnObjectMarkedForDestructionIsAlreadySkipped) {
    World& world = EngineWorld();
    SceneObject& a = world.CreateObject("A");
    Probe& p = a.AddComponent<Probe>();
    EventList list({Call(a, "Ping")});
    world.Destroy(a);
    list.Invoke();
    EXPECT_EQ(p.pings, 0);
    EXPECT_TRUE(EventList().Calls().empty());
    EXPECT_FALSE(EventList().Present());
    EXPECT_TRUE(list.Present());
}

// Copies of a template's list share its calls; each copy calls its own objects,
// and a call added to one copy is not run by the others.
TEST(EventListRun, ACopyCallsItsOwnTargetsAndAnAddedCallStaysInIt) {
    World& world = EngineWorld();
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    SceneObject& spotA = world.CreateObject("SpotA");
    SceneObject& spotB = world.CreateObject("SpotB");
    Probe& pa = a.AddComponent<Probe>();
    Probe& pb = b.AddComponent<Probe>();
    const EventList original({Call(a, "Ping"), Call(a, "Point", Handle<SceneObject>(&spotA)), Call(a, "Add", 2)});
    EventList copy = original;
    ReferenceMap map;
    map.Add(a.SlotKey(), b.SlotKey());
    map.Add(spotA.SlotKey(), spotB.SlotKey());
    copy.Remap(map);
    copy.Add(Call(b, "Say", std::string("more")));

    original.Invoke();
    copy.Invoke();
    EXPECT_EQ(pa.pings, 1);
    EXPECT_EQ(pa.other.Get(), &spotA);
    EXPECT_EQ(pa.count, 2);
    EXPECT_EQ(pa.text, "");
    EXPECT_EQ(pb.pings, 1);
    EXPECT_EQ(pb.other.Get(), &spotB);
    EXPECT_EQ(pb.count, 2);
    EXPECT_EQ(pb.text, "more");
    const std::vector<EventCall> calls = copy.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].target.Get(), &b);
    EXPECT_EQ(std::get<Handle<SceneObject>>(calls[1].arg).Get(), &spotB);
    EXPECT_EQ(calls[3].operation, "Say");
    EXPECT_EQ(original.Calls().size(), 3u);
    EXPECT_EQ(original.Calls()[0].target.Get(), &a);
}

// A call that adds to the list it is run from: the added call runs in the same pass.
class Grower : public Component {
public:
    EventList* list = nullptr;
    void Grow() {
        if (list->Calls().size() < 3) list->Add({Handle<SceneObject>(&Object()), "Grower", "Grow", {}});
        ++grown;
    }
    int grown = 0;
};
const bool registeredGrower = TypeBuilder<Grower>("Grower").Op("Grow", &Grower::Grow).Done();

TEST(EventListRun, CallsAddedWhileTheListRunsRunInTheSamePass) {
    SceneObject& a = EngineWorld().CreateObject("A");
    Grower& g = a.AddComponent<Grower>();
    EventList list({Call(a, "Grow", {}, "Grower")});
    g.list = &list;
    list.Invoke();
    EXPECT_EQ(g.grown, 3);
}

// A call that empties its list and fills it again: the pass goes on with the
// new list from the next place, each call with its own target and argument.
class Refiller : public Component {
public:
    EventList* list = nullptr;
    Handle<SceneObject> next, spot;
    void Refill(Handle<SceneObject> who) {
        next = who;
        list->Clear();
        list->Add({next, "Probe", "Ping", {}});
        list->Add({next, "Probe", "Point", spot});
        list->Add({next, "Probe", "Say", std::string("x")});
    }
};
const bool registeredRefiller = TypeBuilder<Refiller>("Refiller").Op("Refill", &Refiller::Refill).Done();

TEST(EventListRun, ACallThatRefillsItsListGoesOnWithTheNewCallsAndTheirOwnTargets) {
    World& world = EngineWorld();
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    SceneObject& spot = world.CreateObject("Spot");
    Refiller& r = a.AddComponent<Refiller>();
    Probe& pb = b.AddComponent<Probe>();
    // The first call takes two handles (its target and its argument), the refilled first one takes one.
    EventList list({Call(a, "Refill", Handle<SceneObject>(&b), "Refiller")});
    r.list = &list;
    r.spot = &spot;
    list.Invoke();
    EXPECT_EQ(pb.pings, 0);  // the new first call sits where the pass has been
    EXPECT_EQ(pb.other.Get(), &spot);
    EXPECT_EQ(pb.text, "x");
}

}  // namespace
}  // namespace bb::test
