/*
 * Exercises small runtime pieces one at a time: event subscription and notification, the seeded
 * random generator, trace line formatting and log capture. The event tests record calls in local
 * variables that the listeners capture by reference, and the expectations then compare those
 * records. The log test writes through the object EngineLog() returns, so its capture has to exist
 * before the first line is written.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Event.h"
#include "engine/core/runtime/Random.h"
#include "engine/core/runtime/Trace.h"

namespace bb {
namespace {

// Adding v to '0' yields one character, so v must lie from 0 to 9; "a" with 1 gives "a1".
std::string Tagged(const char* who, int v) {
    std::string s(who);
    s += char('0' + v);
    return s;
}

TEST(Events, ListenersRunInOrderAndUnsubscribeRemovesTheLastMatch) {
    Event<int> ev;
    std::vector<std::string> calls;
    int a = 0, b = 0;
    ev.Subscribe(&a, "On", [&](int v) { calls.push_back(Tagged("a", v)); });
    ev.Subscribe(&b, "On", [&](int v) { calls.push_back(Tagged("b", v)); });
    // Same owner and name as the first entry, but a different tag, so the calls show which of the
    // two was removed.
    ev.Subscribe(&a, "On", [&](int v) { calls.push_back(Tagged("A", v)); });
    ev.Notify(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "A1"}));
    calls.clear();
    ev.Unsubscribe(&a, "On");     // removes the last entry of a: "A"
    ev.Unsubscribe(&a, "Other");  // no such entry: unchanged
    ev.Notify(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Events, ChangesDuringANotificationTakeEffectFromTheNext) {
    Event<> ev;
    int a = 0, b = 0, bCalls = 0, lateCalls = 0;
    ev.Subscribe(&a, "On", [&] {
        ev.Unsubscribe(&b, "On");
        ev.Subscribe(&a, "Late", [&] { ++lateCalls; });
    });
    ev.Subscribe(&b, "On", [&] { ++bCalls; });
    ev.Notify();
    EXPECT_EQ(bCalls, 1);
    EXPECT_EQ(lateCalls, 0);
    // The first listener adds another "Late" entry on this pass too; it has to wait again, so
    // lateCalls is 1 and not 2.
    ev.Notify();
    EXPECT_EQ(bCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

TEST(RandomGenerator, SeededSequencesRepeatAndStayInRange) {
    Random r1(42), r2(42);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = r1.Range(-3, 4);
        EXPECT_EQ(v, r2.Range(-3, 4));
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        const float f = r1.Range(2.0f, 5.0f);
        // The result is dropped, but the draw keeps r2 level with r1 for the next integer
        // comparison.
        r2.Range(2.0f, 5.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 5.0f);
    }
    // Equal bounds give that bound, although the integer upper bound is otherwise excluded.
    EXPECT_EQ(r1.Range(5, 5), 5);
    EXPECT_EQ(r1.Range(1.0f, 1.0f), 1.0f);
}

TEST(Traces, LinesAreJsonWithShortestNumbers) {
    EXPECT_EQ(Trace::Format(3, 0.05, "state", {{"state", "inGame"}, {"result", false}}),
              R"({"frame":3,"time":0.05,"kind":"state","state":"inGame","result":false})");
    EXPECT_EQ(Trace::Format(1, 1.5, "log", {{"msg", "a \"b\"\n"}, {"n", 7}}),
              R"({"frame":1,"time":1.5,"kind":"log","msg":"a \"b\"\n","n":7})");
}

TEST(Logs, CaptureSeesLevelsAndMinimumLevelFilters) {
    LogCapture log;
    EngineLog().Debug("hidden");
    EngineLog().Warning("careful");
    EngineLog().Error("broken");
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "careful"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace bb
