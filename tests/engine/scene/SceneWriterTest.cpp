/*
 * Checks that a scene opened for editing can be written back without losing or inventing anything.
 * The fixture writes a scene and a template, then opens the scene; tests change the live objects
 * and ask a SceneWriter for the document or a saved file. Results are judged as JSON against the
 * source text, and as a world: DumpWorld turns the live objects into JSON, and Reloaded does the
 * same for the saved file in a fresh context. Since that reset replaces the world, objects must be
 * looked up again by name afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/EditableScene.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWriter.h"
#include "tests/engine/scene/ContentFixture.h"
#include "tests/engine/scene/SceneTestUtil.h"
#include "tests/engine/scene/TestComponents.h"

namespace bb::test {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Names live targets by their path of object names, so two worlds built in
// different contexts compare equal when they hold the same things.
class ByPath : public ReferenceNamer {
public:
    // Key index 0 is an unset reference and gives null, while a set key that no longer resolves
    // gives "gone". A target that is neither an object in the hierarchy nor a component on one
    // gives "elsewhere".
    json Name(SlotTable::Key k) override {
        if (k.index == 0) return nullptr;
        void* p = EngineSlots().Resolve(k);
        if (!p) return "gone";
        for (SceneObject* r : EngineWorld().Roots())
            if (std::string path = Find(*r, p, ""); !path.empty()) return path;
        return "elsewhere";
    }

private:
    // Walks down from one root and returns an empty string if the target is not there. An object
    // gives "/Holder/Other"; a component adds its position in the list, so the two Probes on Crate
    // differ as "/Crate#0" and "/Crate#1".
    static std::string Find(SceneObject& o, void* p, const std::string& at) {
        const std::string here = at + "/" + o.Name();
        if (&o == p) return here;
        for (size_t i = 0; i < o.Components().size(); ++i)
            if (static_cast<void*>(o.Components()[i].get()) == p) return here + "#" + std::to_string(i);
        for (SceneObject* c : o.Children())
            if (std::string s = Find(*c, p, here); !s.empty()) return s;
        return "";
    }
};

json Rounded(glm::vec3 v) {
    // Keeps four decimals, so 0.30001 becomes 0.3 and small float differences after a reload do
    // not count. Adding 0.0 turns a negative zero into a plain one.
    auto r = [](float f) { return std::round(double(f) * 1e4) / 1e4 + 0.0; };
    return {r(v.x), r(v.y), r(v.z)};
}

// Turns one object and its children into JSON. Rotation is stored as the forward direction, so it
// does not matter whether the file spelled it as a quaternion or as degrees. Components whose type
// is not registered are left out.
json Dump(SceneObject& o, ByPath& names) {
    const Transform& t = o.GetTransform();
    json comps = json::array();
    for (const auto& c : o.Components())
        if (const ComponentType* type = TypeRegistry::Get().Find(c->Type()))
            comps.push_back({{"type", type->name}, {"fields", FieldJson::WriteFields(type->fields, c.get(), names)}});
    json kids = json::array();
    for (SceneObject* c : o.Children()) kids.push_back(Dump(*c, names));
    return {{"name", o.Name()},
            {"tag", o.Tag()},
            {"layer", o.Layer()},
            {"active", o.ActiveSelf()},
            {"at", Rounded(t.Position())},
            {"fwd", Rounded(t.Forward())},
            {"scale", Rounded(t.LocalScale())},
            {"components", comps},
            {"children", kids}};
}

// The whole world, roots in creation order.
json DumpWorld() {
    ByPath names;
    json out = json::array();
    for (SceneObject* r : EngineWorld().Roots()) out.push_back(Dump(*r, names));
    return out;
}

// Holds the forms a writer must keep apart: a rotation of four numbers (a unit quaternion, 0.36 +
// 0.64 = 1) and one of three, a component with an id and some without, an instance with an
// override and an added component, and Loose, which has no id.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Holder", "position": [1, 2, 3], "rotation": [0, 0.6, 0, 0.8],
   "components": [{"type": "Probe", "id": 10, "fields": {"speed": 0.3, "other": 2, "mode": "Angry",
                   "onHit": [{"target": 3, "component": "Probe", "op": "Add", "arg": 2}],
                   "entries": [{"Label": "a", "who": 3}]}}]},
  {"id": 2, "name": "Other", "parent": 1, "layer": 8, "tag": "Spot"},
  {"id": 3, "name": "Crate", "template": "templates/Crate", "position": [0, 0, 40],
   "overrides": [{"object": 2, "component": "Probe", "fields": {"count": 4}}],
   "components": [{"type": "Probe", "fields": {"text": "own"}}]},
  {"name": "Loose", "active": false, "scale": [2, 2, 2], "rotation": [0, 90, 0]}
]})";

// Lid has id 2, which the scene's override uses to reach it. Nameless has no id, so an override
// has nothing to name it by.
constexpr const char* kCrate = R"({"objects": [
  {"id": 1, "name": "Crate", "components": [{"type": "Probe", "fields": {"count": 1}}]},
  {"id": 2, "name": "Lid", "parent": 1, "position": [0, 1, 0], "components": [{"type": "Probe"}]},
  {"name": "Nameless", "parent": 1, "components": [{"type": "Probe"}]}
]})";

class Writer : public ContentFixture {
protected:
    // The files must be in place before EditableScene::Load reads them. The scene is written as
    // raw text so that tests can compare against the same string.
    void SetUp() override {
        ContentFixture::SetUp();
        WriteText("scenes/Edited.json", kScene);
        WriteText("templates/Crate.json", kCrate);
        Write("build", {{"scenes", {"Edited"}}});
        scene_ = EditableScene::Load(File("scenes/Edited"));
    }
    // What the saved file builds when played, in a fresh context.
    json Reloaded() {
        ResetContext();
        // Empties the cache so that the load works from the files as they are now, not from what
        // was read before the save.
        Assets().Clear();
        SceneManager::Get().LoadNow("Edited");
        return DumpWorld();
    }
    std::unique_ptr<EditableScene> scene_;
};

TEST_F(Writer, AnUntouchedSceneIsWrittenAsItWasRead) {
    SceneWriter w(*scene_);
    // ordered_json also compares the order of members, so a writer that moved a key would fail
    // here.
    EXPECT_EQ(w.Build(), ojson::parse(kScene));
    EXPECT_TRUE(w.Warnings().empty());
}

TEST_F(Writer, EditsAreWrittenAndTheFileLoadsToTheSameWorld) {
    SceneObject& holder = *FindNamed("Holder");
    holder.GetTransform().SetLocalPosition({4, 5.25f, 6});
    holder.GetTransform().SetLocalEulerAngles({0, 30, 0});
    Probe& probe = *holder.GetComponent<Probe>();
    probe.speed = 0.7f;
    probe.other = FindNamed("Loose");  // an object with no id yet
    probe.probe = FindNamed("Lid")->GetComponent<Probe>();
    SceneObject& crate = *FindNamed("Crate");
    crate.SetName("Big Crate");
    crate.GetComponent<Probe>()->count = 9;               // the template root's: an override without object
    FindNamed("Lid")->GetComponent<Probe>()->text = "x";  // joins the override of object 2
    crate.GetComponents<Probe>()[1]->text = "own, edited";
    FindNamed("Loose")->SetActive(true);
    // Taken after the last edit and before the save, as plain JSON, so it outlives the reset in
    // Reloaded.
    const json before = DumpWorld();

    SceneWriter w(*scene_);
    std::string error;
    ASSERT_TRUE(w.Save(error)) << error;
    EXPECT_TRUE(w.Warnings().empty()) << w.Warnings().front();
    const ojson saved = ojson::parse(std::ifstream(File("scenes/Edited")));
    const ojson& objects = saved["objects"];
    // Order of objects and untouched keys stay as read.
    EXPECT_EQ(objects[1], ojson::parse(kScene)["objects"][1]);
    EXPECT_EQ(objects[0]["position"], ojson::parse("[4, 5.25, 6]"));
    EXPECT_EQ(objects[0]["rotation"].size(), 4u);  // still a quaternion, as authored
    // The float 0.7f widened to double is about 0.69999999, which is not equal to 0.7, so this
    // holds only if the writer shortens the number.
    EXPECT_EQ(objects[0]["components"][0]["fields"]["speed"], ojson(0.7));
    EXPECT_EQ(objects[3].begin().key(), "id");  // Loose got an id to be referred to by
    // The file had one override, for object 2. The edit to Lid joins it and the edit to the
    // template root adds a second.
    EXPECT_EQ(objects[2]["overrides"].size(), 2u);
    EXPECT_EQ(Reloaded(), before);
    ASSERT_NE(FindNamed("Big Crate"), nullptr);
    EXPECT_EQ(FindNamed("Big Crate")->GetComponent<Probe>()->count, 9);
    EXPECT_EQ(FindNamed("Holder")->GetComponent<Probe>()->probe.Get(), FindNamed("Lid")->GetComponent<Probe>());
}

TEST_F(Writer, ChangesTheFormatCannotHoldAreReportedNotWritten) {
    // Overrides in this format carry component fields, so a moved object inside an instance has no
    // place to go. The edit to Nameless is a field, but its object has no id. Each gives one
    // warning, in this order, and the document stays as it was read.
    FindNamed("Lid")->GetTransform().SetLocalPosition({0, 3, 0});
    FindNamed("Nameless")->GetComponent<Probe>()->count = 5;
    SceneWriter w(*scene_);
    const ojson doc = w.Build();
    ASSERT_EQ(w.Warnings().size(), 2u);
    EXPECT_NE(w.Warnings()[0].find("object 'Crate' (id 3): 'Lid' inside the instance"), std::string::npos)
        << w.Warnings()[0];
    EXPECT_NE(w.Warnings()[1].find("Probe on 'Nameless'"), std::string::npos) << w.Warnings()[1];
    EXPECT_EQ(doc, ojson::parse(kScene));
}

TEST_F(Writer, AFailedSaveLeavesTheFileWhole) {
    FindNamed("Holder")->SetName("Renamed");
    SceneWriter w(*scene_);
    std::string error;
    // The folder does not exist, so the target cannot be opened. The name was changed first, so
    // the scene's own file would show it if the save had touched that file.
    EXPECT_FALSE(w.Save(error, (dir_ / "no such folder" / "Edited.json").string()));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ojson::parse(std::ifstream(File("scenes/Edited"))), ojson::parse(kScene));
}

// What creation hooks set up (references found, markers hidden) is where a
// scene starts, not an edit: every shipped scene opened for editing and
// written untouched reads exactly as its file.
TEST(WriterOnShippedContent, AnUntouchedSceneWritesBackAsItsFile) {
    const std::vector<std::string> names = SceneManager::ReadBuildList();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A fresh context for each scene keeps the objects of the last one from being taken for
        // part of the next.
        ResetContext();
        Ctx().log.SetEcho(false);
        InstallScenes(Ctx());
        const auto scene = EditableScene::Load(AssetCache::FileOf("scenes/" + name));
        SceneWriter w(*scene);
        EXPECT_EQ(w.Build(), scene->Document());
        EXPECT_TRUE(w.Warnings().empty()) << w.Warnings().front();
    }
}

TEST_F(Writer, FloatsAreWrittenInTheirShortestForm) {
    struct Case {
        float in;
        double out;
    };
    // 0.3f widened to double is about 0.300000012 and must come back as 0.3, while -2.5 and 100000
    // are exact in both types and must pass unchanged. The comparison is exact, with no tolerance.
    for (const Case& c : std::vector<Case>{{0.3f, 0.3}, {-2.5f, -2.5}, {1e-7f, 1e-7}, {100000.0f, 100000.0}})
        EXPECT_EQ(SceneWriter::Tidy(double(c.in)), c.out) << c.in;
}

}  // namespace
}  // namespace bb::test
