#include <gtest/gtest.h>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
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

}  // namespace
}  // namespace bb::test
