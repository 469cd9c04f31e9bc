/*
 * Checks the components that fire event lists: by label, by index, on a trigger, at start and at
 * random. An event names a target object, a component type, an operation and a number, and the
 * call reaches the target through the type registration below. There the tally keeps the numbers
 * in the order they arrive, so a test can tell which lists fired and how often. That tally is
 * shared by a whole test and has to be cleared between cases.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Blueprint.h"
#include "src/utilities/EventInvoker.h"
#include "src/utilities/RandomEvent.h"
#include "src/utilities/StartEvent.h"
#include "tests/engine/scene/ContentFixture.h"

namespace bb::game {
namespace {

// Counts the calls it gets, by the number it is given.
class Tally : public Component {
public:
    std::vector<int32_t> got;
    void Hit(int32_t n) { got.push_back(n); }
};
// Runs before the tests start. The event lists refer to the type and its operation by these names,
// so they must be registered before a list can call them.
const bool registered = TypeBuilder<Tally>("Tally").Op("Hit", &Tally::Hit).Done();

class Invokers : public ::testing::Test {
protected:
    void SetUp() override {
        target_ = &EngineWorld().CreateObject("Target");
        tally_ = &target_->AddComponent<Tally>();
    }
    // An event list that calls Hit(n) on the target, or an absent one for n < 0.
    EventList Hits(int32_t n) const {
        // A negative number never reaches the tally; it marks an entry that exists but has nothing
        // to call.
        if (n < 0) return {};
        return EventList({{Handle<SceneObject>(target_), "Tally", "Hit", n}});
    }
    // Each call makes a new object, always named "Fx"; the log and trace checks below look for
    // that name.
    EventInvoker& Invoker(std::vector<std::pair<std::string, int32_t>> entries) {
        EventInvoker& inv = EngineWorld().CreateObject("Fx").AddComponent<EventInvoker>();
        for (auto& [label, n] : entries) inv.Events.push_back({label, Hits(n)});
        return inv;
    }
    SceneObject* target_ = nullptr;
    Tally* tally_ = nullptr;
};

TEST_F(Invokers, LabelFiresOnlyTheFirstExactMatch) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, int32_t>> entries;
        std::vector<int32_t> fired;
    };
    // Two entries share the label in the first case, and only the earlier one fires, giving 2 and
    // not 3. Letter case and a trailing space both count as a difference.
    const std::vector<Case> cases = {
        {"death", {{"bump +", 1}, {"death", 2}, {"death", 3}}, {2}},
        {"Death", {{"death", 2}}, {}},
        {"death ", {{"death", 2}}, {}},
        {"coins", {{"coins", -1}, {"coins", 4}}, {}},  // the first match has no list: nothing at all
        {"coins", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.label + "'");
        tally_->got.clear();
        Invoker(c.entries).DoEventLabel(c.label);
        EXPECT_EQ(tally_->got, c.fired);
    }
}

TEST_F(Invokers, IndexFiresThatEntryAndOutOfRangeIsOnlyLogged) {
    EventInvoker& inv = Invoker({{"a", 0}, {"b", 1}, {"c", -1}});
    inv.DoEvents(1);
    // Entry 2 is within range but has an empty list, so the tally gains nothing.
    inv.DoEvents(2);
    // Started only now, so the count of two warnings covers just the two calls out of range.
    LogCapture log;
    inv.DoEvents(3);
    inv.DoEvents(-1);
    EXPECT_EQ(tally_->got, std::vector<int32_t>{1});
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // Entries count from 0: of three, the last is 2, and asking for 3 is already past the end.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "EventInvoker on 'Fx': DoEvents asked for entry 3 of 3"));
}

TEST_F(Invokers, TriggerFiresTheChosenEntryForCollidersOnMaskedLayers) {
    EventInvoker& inv = Invoker({{"a", 0}, {"b", 1}, {"c", 2}});
    inv.eventToTrigger = 2;
    // Built from unsigned values because bit 31 does not fit a signed 1 shifted left; the cast
    // then makes the mask negative.
    inv.collisionMask = int32_t((1u << 8) | (1u << 31));
    auto collider = [](int layer) -> SphereCollider& {
        SceneObject& o = EngineWorld().CreateObject("Body");
        o.SetLayer(layer);
        return o.AddComponent<SphereCollider>();
    };
    SphereCollider& player = collider(8);
    SphereCollider& other = collider(3);
    SphereCollider& top = collider(31);
    inv.OnTriggerEnter(player);  // off: nothing
    inv.useTriggerEvents = true;
    inv.OnTriggerEnter(player);
    inv.OnTriggerEnter(other);
    inv.OnTriggerEnter(top);  // bit 31 reads negative: never passes
    inv.OnTriggerEnter(player);
    inv.OnTriggerExit(player);
    // Only the two enters on layer 8 made after switching the triggers on have fired. Entering
    // again fires again, and leaving does not.
    EXPECT_EQ(tally_->got, (std::vector<int32_t>{2, 2}));
}

TEST_F(Invokers, EveryFiringIsTraced) {
    const std::string path = ::testing::TempDir() + "/bb_effect_trace.jsonl";
    ASSERT_TRUE(EngineTrace().Open(path));
    EventInvoker& inv = Invoker({{"death", 0}});
    inv.DoEventLabel("death");
    inv.DoEventLabel("nothing");
    inv.DoEvents(0);
    EngineTrace().Close();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Three calls give three lines: the label that matches no entry is traced as well, although it
    // fires nothing.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"kind\":\"effect\",\"object\":\"Fx\",\"label\":\"death\""), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[2].find("\"index\":0"), std::string::npos) << lines[2];
}

TEST_F(Invokers, StartEventFiresOnceAtStart) {
    SceneObject& o = EngineWorld().CreateObject("Starter");
    StartEvent& s = o.AddComponent<StartEvent>();
    s.Event = Hits(5);
    // Adding the component fires nothing yet; the start comes with the first frame.
    EXPECT_TRUE(tally_->got.empty());
    RunFrame(Ctx(), 1.0 / 60.0);
    EXPECT_EQ(tally_->got, std::vector<int32_t>{5});
    // Switching the component off and on does not start it a second time.
    s.SetEnabled(false);
    s.SetEnabled(true);
    RunFrame(Ctx(), 1.0 / 60.0);
    EXPECT_EQ(tally_->got.size(), 1u);
}

TEST_F(Invokers, RandomEventSpreadsOverItsLists) {
    RandomEvent& r = EngineWorld().CreateObject("Dice").AddComponent<RandomEvent>();
    r.DoAnEvent();  // no lists: nothing
    EXPECT_TRUE(tally_->got.empty());
    r.eventInvokers = {Hits(7)};
    for (int i = 0; i < 20; ++i) r.DoAnEvent();
    // With a single list there is nothing to choose between, so all 20 calls reach it.
    EXPECT_EQ(tally_->got, std::vector<int32_t>(20, 7));
    tally_->got.clear();
    r.eventInvokers = {Hits(0), Hits(1), Hits(2)};
    // A fixed seed makes the draws the same on every run, so the limits below cannot fail by
    // chance now and then.
    EngineRandom().Seed(11);
    for (int i = 0; i < 3000; ++i) r.DoAnEvent();
    for (int32_t k = 0; k < 3; ++k) {
        // 3000 draws over three lists average 1000 each. The spread is about 26, so the allowed
        // 100 either way is nearly four times that.
        const auto n = std::count(tally_->got.begin(), tally_->got.end(), k);
        EXPECT_GT(n, 900) << k;
        EXPECT_LT(n, 1100) << k;
    }
}

class InvokerContent : public test::ContentFixture {};

TEST_F(InvokerContent, EntriesAreAuthoredInTemplates) {
    // The target is given by its id within the template: 2 is the child "Sparks", and the call
    // must reach the instance made from it.
    Write("templates/Fx",
          {{"objects",
            {{{"id", 1},
              {"name", "Fx"},
              {"components",
               {{{"type", "EventInvoker"},
                 {"fields",
                  {{"collisionMask", {8}},
                   {"useTriggerEvents", true},
                   {"Events",
                    {{{"Label", "bump +"},
                      {"UEvent", {{{"target", 2}, {"component", "Tally"}, {"op", "Hit"}, {"arg", 9}}}}}}}}}}}}},
             {{"id", 2}, {"name", "Sparks"}, {"parent", 1}, {"components", {{{"type", "Tally"}}}}}}}});
    SceneObject& fx = InstantiateTemplate("templates/Fx");
    EventInvoker& inv = *fx.GetComponent<EventInvoker>();
    // The template lists layer numbers, and loading turns them into bits: layer 8 becomes 1
    // shifted left by 8, which is 256.
    EXPECT_EQ(inv.collisionMask, 256);
    inv.DoEventLabel("bump +");
    EXPECT_EQ(fx.FindChild("Sparks")->GetComponent<Tally>()->got, std::vector<int32_t>{9});
}

}  // namespace
}  // namespace bb::game
