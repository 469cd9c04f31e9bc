/*
 * Loads a Probe with one authored field at a time, writes that field back to JSON and compares the
 * two, so that reading and writing agree for each kind of field. Live references have no ids of
 * their own, so a small namer maps their slot keys back to the ids in the scene file. Two further
 * tests check that loaded references and calls really work and that fields left out keep their
 * defaults.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/content/ContentError.h"
#include "engine/core/runtime/Context.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"
#include "tests/engine/scene/SceneTestUtil.h"
#include "tests/engine/scene/TestComponents.h"

namespace bb::test {
namespace {

using json = nlohmann::json;

// Names live keys by the ids of the file they came from.
class IdsByKey : public ReferenceNamer {
public:
    // The generation is part of the key, so a slot that has been reused does not pass for its
    // former owner.
    std::map<std::pair<uint32_t, uint32_t>, int> ids;
    void Object(const std::string& name, int id) { Add(FindNamed(name)->SlotKey(), id); }
    void Add(SlotTable::Key k, int id) { ids[{k.index, k.generation}] = id; }
    json Name(SlotTable::Key k) override {
        // Index 0 stands for an empty reference and is written as null.
        if (k.index == 0) return nullptr;
        auto it = ids.find({k.index, k.generation});
        // A key that was not registered gives a string no case expects, so a wrong reference fails
        // the comparison instead of crashing.
        return it == ids.end() ? json("unknown") : json(it->second);
    }
};

class FieldRoundTrip : public ContentFixture {
protected:
    // Loads a scene whose object "Holder" carries a Probe with these fields,
    // beside "Other" (id 2, no components) and "Spot" (id 3, a Probe with id 30).
    Probe& Load(const json& fields) {
        Write("build", {{"scenes", {"Test"}}});
        // The font and the template below must exist, because a path to a missing one is a load
        // error; the font's content does not matter here.
        WriteText("fonts/Body.ttf", "not really a font");
        Write("templates/Box", {{"objects", {{{"id", 1}, {"name", "Box"}}}}});
        Write("scenes/Test",
              {{"objects",
                {{{"id", 1}, {"name", "Holder"}, {"components", {{{"type", "Probe"}, {"fields", fields}}}}},
                 {{"id", 2}, {"name", "Other"}},
                 {{"id", 3}, {"name", "Spot"}, {"components", {{{"type", "Probe"}, {"id", 30}}}}}}}});
        Assets().Clear();
        SceneManager::Get().LoadNow("Test");
        return *FindNamed("Holder")->GetComponent<Probe>();
    }
};

// One field with its authored value and, where writing puts it in another form, the value expected
// back.
struct RoundTripCase {
    const char* field;
    json in;
    json out;  // null: the same as in
};

TEST_F(FieldRoundTrip, EveryKindReadsAndWritesBack) {
    const json call = {{"target", 3}, {"component", "Probe"}, {"op", "Add"}, {"arg", 2}};
    // Its argument is an object, so id 2 has to survive as a reference inside a call, not as a
    // plain number.
    const json pointCall = {{"target", 1}, {"component", "Probe"}, {"op", "Point"}, {"arg", 2}};
    // Cases with their own output show short forms being expanded. A three-part tint gains alpha
    // 1, and hex 80 is 128, so alpha becomes 128/255. Three turn values are degrees: 90 about y
    // gives sin 45 = cos 45 = 0.7071. The mask list {0, 8} sets bits 0 and 8, 1 + 256 = 257.
    const std::vector<RoundTripCase> cases = {
        {"flag", true, nullptr},
        {"count", -2147483648LL, nullptr},
        {"speed", 0.1, nullptr},
        {"text", "quote \" and \u00e9", nullptr},
        {"mode", "Angry", nullptr},
        {"v2", {1.5, -2}, nullptr},
        {"v3", {1, 2, 3}, nullptr},
        {"v4", {1, 2, 3, 4}, nullptr},
        {"tint", {0.5, 0.25, 1, 0.75}, nullptr},
        {"tint", {0.5, 0.25, 1}, {0.5, 0.25, 1, 1}},
        {"tint", "#FF000080", {1, 0, 0, 128.0 / 255.0}},
        {"turn", {0, 0.6, 0, 0.8}, nullptr},
        {"turn", {0, 90, 0}, {0, 0.70710678, 0, 0.70710678}},
        {"angles", {10, 20, 30}, nullptr},
        {"mask", 256, nullptr},
        {"mask", {0, 8}, 257},
        {"umask", 4294967295LL, nullptr},
        {"other", 2, nullptr},
        {"other", nullptr, nullptr},
        {"spot", 3, nullptr},
        {"anyComponent", 30, nullptr},
        {"probe", 3, 30},  // an object id picks its first fitting component
        {"prefab", "templates/Box", nullptr},
        {"font", "fonts/Body.ttf", nullptr},
        {"onHit", json::array({call, pointCall}), nullptr},
        {"onHit", json::array(), nullptr},
        {"weights", {0.5, 2}, nullptr},
        {"modes", {"Angry", "Calm"}, nullptr},
        {"targets", {2, nullptr, 3}, nullptr},
        {"entries",
         {{{"Label", "a"}, {"who", 2}, {"UEvent", {call}}}, {{"Label", "b"}, {"who", nullptr}, {"UEvent", nullptr}}},
         nullptr},
        {"grid", {{1, 2}, json::array(), {3}}, nullptr},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.in.dump());
        ResetContext();
        Probe& p = Load({{c.field, c.in}});
        // Filled after each load, since the keys belong to the objects that load has just created.
        IdsByKey ids;
        ids.Object("Holder", 1);
        ids.Object("Other", 2);
        ids.Object("Spot", 3);
        // A component has a key apart from its object's, which is why a probe field authored as 3
        // comes back as 30.
        ids.Add(FindNamed("Spot")->GetComponent<Probe>()->SlotKey(), 30);
        const ComponentType* type = TypeRegistry::Get().FindByName("Probe");
        const FieldInfo* field = type->FindField(c.field);
        ASSERT_NE(field, nullptr);
        const json written = FieldJson::Write(field->type, field->at(&p), ids);
        // Near allows for rounding: 0.1, for one, has no exact float value.
        EXPECT_TRUE(Near(written, c.out.is_null() && !c.in.is_null() ? c.in : c.out)) << written.dump();
    }
}

TEST_F(FieldRoundTrip, LoadedReferencesAndCallsWork) {
    Probe& p = Load({{"other", 2},
                     {"spot", 3},
                     {"probe", 30},
                     {"onHit",
                      {{{"target", 3}, {"component", "Probe"}, {"op", "Add"}, {"arg", 5}},
                       {{"target", 3}, {"component", "Probe"}, {"op", "Ping"}}}}});
    Probe& spot = *FindNamed("Spot")->GetComponent<Probe>();
    EXPECT_EQ(p.other.Get(), FindNamed("Other"));
    EXPECT_EQ(p.spot.Get(), FindNamed("Spot"));
    EXPECT_EQ(p.probe.Get(), &spot);
    // Both calls go to Spot's Probe: Add takes its count from 0 to 5, then Ping runs once.
    p.onHit.Invoke();
    EXPECT_EQ(spot.count, 5);
    EXPECT_EQ(spot.pings, 1);
}

TEST_F(FieldRoundTrip, DefaultsStayWhenAFieldIsNotAuthored) {
    Probe& p = Load(json::object());
    EXPECT_FALSE(p.onHit.Present());
    EXPECT_EQ(p.tint, glm::vec4(1.0f));
    EXPECT_TRUE(p.other.Missing());
}

}  // namespace
}  // namespace bb::test
