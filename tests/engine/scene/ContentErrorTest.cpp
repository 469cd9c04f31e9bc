/*
 * Feeds broken scene, template and build files to the scene loader and checks both the error text
 * and that a failed load leaves the running scene as it was. The fixture writes one good scene and
 * a few templates, mostly faulty; each test then writes its own bad file over that. Immediate
 * loads report a bad file by throwing from the call, asynchronous ones by throwing out of the next
 * frame, and an unknown scene name given to an asynchronous load is logged instead.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"
#include "tests/engine/scene/SceneTestUtil.h"
#include "tests/engine/scene/TestComponents.h"

namespace bb::test {
namespace {

using json = nlohmann::json;

// Builds one object entry. Keys in extra replace the ones set here, which lets a case spoil the id
// itself: Obj(1, "A", {{"id", "one"}}) ends up with the string as its id.
json Obj(int id, const char* name, json extra = json::object()) {
    json o = {{"id", id}, {"name", name}};
    o.update(extra);
    return o;
}
// An object whose single component is a Probe with the given fields, the shortest way to put one
// bad value into a scene.
json WithProbe(int id, const char* name, json fields) {
    return Obj(id, name, {{"components", {{{"type", "Probe"}, {"fields", fields}}}}});
}

// One malformed scene: the label shown when a check fails, the content of its "objects" array, and
// the pieces of text the error must hold.
struct BadCase {
    const char* what;
    json objects;
    std::vector<std::string> expected;  // each must appear in the message
};

class ContentErrors : public ContentFixture {
protected:
    // The base class must run first, because it creates the folder that Write puts these files in.
    void SetUp() override {
        ContentFixture::SetUp();
        // "Bad" is listed although its file is not written here, so that each test can supply its
        // own version and still load it by name.
        Write("build", {{"scenes", {"Good", "Bad"}}});
        // Keeper shows whether the good scene survives, and its Journal gives the tests a line
        // count to compare before and after a failed load.
        Write("scenes/Good", {{"objects", {Obj(1, "Keeper", {{"components", {{{"type", "Journal"}}}}})}}});
        // The fault sits inside the template (count is a string), so an error has to name both the
        // scene's object and the template's.
        Write("templates/Inner", {{"objects", {WithProbe(1, "InnerRoot", {{"count", "x"}})}}});
        // The template's root is an instance of the same template, which would expand without end
        // if the loader did not notice.
        Write("templates/Loop", {{"objects", {Obj(1, "LoopRoot", {{"template", "templates/Loop"}})}}});
        // Two objects without a parent, where an instance needs exactly one root.
        Write("templates/Two", {{"objects", {Obj(1, "A"), Obj(2, "B")}}});
        // A valid template, so that the override cases fail because of the override alone.
        Write("templates/Fine", {{"objects", {WithProbe(1, "FineRoot", json::object())}}});
    }
};

// Loads the good scene, then tries each bad one on top of it. Every case must throw a one-line
// message with all its expected parts and leave the object count, the journal and the scene list
// unchanged.
TEST_F(ContentErrors, EachMalformedFileIsNamedExactlyAndLoadsNothing) {
    // Correct but for the operation: the target is object 1, which has a Probe, so only the name
    // Jump can be at fault.
    const json call = {{"target", 1}, {"component", "Probe"}, {"op", "Jump"}};
    // Several cases sit just past a limit: 4294967296 is 2^32 and does not fit in 32 bits, 10001
    // bytes exceed 10000 by one, and 65 components exceed 64 by one. 1e300 is a valid double but
    // far above the largest float, about 3.4e38. In the last case "2/9" means id 9 inside the
    // instance with id 2; the instance exists, but its template has only id 1.
    const std::vector<BadCase> cases = {
        {"unknown component",
         {Obj(1, "A", {{"components", {{{"type", "Nope"}}}}})},
         {"Bad.json", "object 'A' (id 1), component Nope", "unknown component type"}},
        {"unknown field",
         {WithProbe(1, "A", {{"nope", 1}})},
         {"object 'A' (id 1), component Probe", "field 'nope': unknown field"}},
        {"wrong type",
         {WithProbe(1, "A", {{"count", "three"}})},
         {"component Probe", "field 'count': expected an integer"}},
        {"int out of range", {WithProbe(1, "A", {{"count", 4294967296LL}})}, {"field 'count'", "32-bit"}},
        {"number beyond a float", {WithProbe(1, "A", {{"speed", 1e300}})}, {"field 'speed'", "number out of range"}},
        {"string beyond the limit",
         {WithProbe(1, "A", {{"text", std::string(10'001, 'x')}})},
         {"field 'text'", "a string of 10001 bytes is longer than the 10000"}},
        {"too many components on one object",
         {Obj(1, "A",
              {{"components",
                [] {
                    json list = json::array();
                    // Journal entries are valid by themselves, so the only fault is their number.
                    for (int i = 0; i < 65; ++i) list.push_back({{"type", "Journal"}});
                    return list;
                }()}})},
         {"object 'A' (id 1): field 'components'", "at most 64 components on one object, got 65"}},
        {"wrong vector size", {WithProbe(1, "A", {{"v3", {1, 2}}})}, {"field 'v3'", "3 numbers"}},
        {"dangling reference", {WithProbe(1, "A", {{"other", 99}})}, {"field 'other'", "no object with id 99"}},
        {"dangling element", {WithProbe(1, "A", {{"entries", {{{"who", 42}}}}})}, {"field 'entries[0].who'", "id 42"}},
        {"component id is not an object",
         {Obj(1, "A", {{"components", {{{"type", "Probe"}, {"id", 5}, {"fields", {{"other", 5}}}}}}})},
         {"field 'other'", "names a component"}},
        {"component of the wrong type",
         {Obj(1, "A",
              {{"components", {{{"type", "Journal"}, {"id", 5}}, {{"type", "Probe"}, {"fields", {{"probe", 5}}}}}}})},
         {"field 'probe'", "is a Journal"}},
        {"bad enum name",
         {WithProbe(1, "A", {{"mode", "Furious"}})},
         {"field 'mode'", "unknown value \"Furious\"", "Calm, Angry"}},
        {"unknown operation",
         {WithProbe(1, "A", {{"onHit", {call}}})},
         {"field 'onHit[0]'", "no operation 'Jump' on Probe"}},
        {"call target lacks the component",
         {WithProbe(1, "A", {{"onHit", {{{"target", 2}, {"component", "Probe"}, {"op", "Ping"}}}}}), Obj(2, "B")},
         {"field 'onHit[0]'", "has no component Probe"}},
        {"call argument of the wrong kind",
         {WithProbe(1, "A", {{"onHit", {{{"target", 1}, {"component", "Probe"}, {"op", "Add"}, {"arg", "x"}}}}})},
         {"field 'onHit[0].arg'", "expected an integer"}},
        {"missing argument",
         {WithProbe(1, "A", {{"onHit", {{{"target", 1}, {"component", "Probe"}, {"op", "Add"}}}}})},
         {"field 'onHit[0].arg'", "needs an argument"}},
        {"cycle in the parents",
         {Obj(1, "A", {{"parent", 2}}), Obj(2, "B", {{"parent", 1}})},
         {"object 'A' (id 1)", "cycle"}},
        {"dangling parent", {Obj(1, "A", {{"parent", 7}})}, {"object 'A' (id 1)", "no object with id 7"}},
        {"duplicate id", {Obj(1, "A"), Obj(1, "B")}, {"object 'B'", "id 1 is used twice"}},
        {"layer out of range", {Obj(1, "A", {{"layer", 32}})}, {"object 'A' (id 1)", "layer"}},
        {"unknown object key", {Obj(1, "A", {{"colour", 1}})}, {"object 'A' (id 1): field 'colour': unknown field"}},
        {"missing template",
         {Obj(1, "A", {{"template", "templates/Gone"}})},
         {"object 'A' (id 1)", "missing template 'templates/Gone'"}},
        {"missing template path field",
         {WithProbe(1, "A", {{"prefab", "templates/Gone"}})},
         {"field 'prefab'", "missing template"}},
        {"missing asset", {WithProbe(1, "A", {{"font", "fonts/Gone.ttf"}})}, {"field 'font'", "missing asset"}},
        {"template that contains itself", {Obj(1, "A", {{"template", "templates/Loop"}})}, {"contains itself"}},
        {"template with two top objects",
         {Obj(1, "A", {{"template", "templates/Two"}})},
         {"exactly one top-level object"}},
        {"bad field inside a template",
         {Obj(1, "A", {{"template", "templates/Inner"}})},
         {"Bad.json: object 'A' (id 1)", "Inner.json: object 'InnerRoot' (id 1), component Probe: field 'count'"}},
        {"override of an unknown field",
         {Obj(1, "A",
              {{"template", "templates/Fine"}, {"overrides", {{{"component", "Probe"}, {"fields", {{"nope", 1}}}}}}})},
         {"object 'A' (id 1), override of object 'FineRoot' (id 1), component Probe", "field 'nope'"}},
        {"override of a missing component",
         {Obj(1, "A", {{"template", "templates/Fine"}, {"overrides", {{{"component", "Journal"}}}}})},
         {"component Journal", "has no such component"}},
        {"name that is not a string",
         {{{"id", 1}, {"name", 3}}},
         {"object '' (id 1): field 'name'", "expected a string, got 3"}},
        {"id that is not an integer",
         {Obj(1, "A", {{"id", "one"}})},
         {"object 'A' (#0): field 'id'", "expected an integer"}},
        {"overrides on a plain object",
         {Obj(1, "A", {{"overrides", json::array()}})},
         {"object 'A' (id 1)", "\"overrides\" apply only to a template instance"}},
        {"component without a type",
         {Obj(1, "A", {{"components", {{{"fields", json::object()}}}}})},
         {"object 'A' (id 1)", "a component entry needs a \"type\" name"}},
        {"component switch that is not a bool",
         {Obj(1, "A", {{"components", {{{"type", "Journal"}, {"enabled", 1}}}}})},
         {"object 'A' (id 1), component Journal: field 'enabled'", "expected true or false, got 1"}},
        {"component id that is not an integer",
         {Obj(1, "A", {{"components", {{{"type", "Journal"}, {"id", 1.5}}}}})},
         {"component Journal: field 'id'", "expected an integer, got 1.5"}},
        {"override of an object not in the template",
         {Obj(1, "A", {{"template", "templates/Fine"}, {"overrides", {{{"object", 7}, {"component", "Probe"}}}}})},
         {"object 'A' (id 1)", "override names no object with id 7 in template"}},
        {"override without a component",
         {Obj(1, "A", {{"template", "templates/Fine"}, {"overrides", {{{"fields", json::object()}}}}})},
         {"object 'A' (id 1)", "an override needs a \"component\" name"}},
        {"parent that is not an id",
         {Obj(1, "A", {{"parent", "up"}})},
         {"object 'A' (id 1): field 'parent'", "expected the id of an object in this file"}},
        {"reference into an instance that is not there",
         {WithProbe(1, "A", {{"other", "2/9"}}), Obj(2, "I", {{"template", "templates/Fine"}})},
         {"field 'other'", "has no object with id 9"}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a reset context, and the scene manager is fetched after that
        // rather than held across the reset.
        ResetContext();
        SceneManager& scenes = SceneManager::Get();
        scenes.LoadNow("Good");
        // One frame runs before the counts are taken, so that lines the good scene writes in its
        // first frame are not blamed on the failed load.
        RunFrame(Ctx(), 1.0 / 60.0);
        const size_t objects = EngineWorld().ObjectCount();
        const size_t lines = Journal::Lines().size();
        Write("scenes/Bad", {{"objects", c.objects}});
        // Every case rewrites the same path, so the cache is emptied to keep content from an
        // earlier case from standing in for the new file.
        Assets().Clear();
        try {
            scenes.LoadNow("Bad");
            // Records the failure without returning, unlike FAIL, so the state checks below and
            // the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            const std::string msg = e.what();
            // The whole error has to fit on one line, even when it passes through a template.
            EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
            for (const std::string& part : c.expected) EXPECT_NE(msg.find(part), std::string::npos) << msg;
        }
        // Objects made before the fault was found would show up as a higher count here.
        EXPECT_EQ(EngineWorld().ObjectCount(), objects);
        EXPECT_EQ(Journal::Lines().size(), lines);
        // An assertion that ends the whole test, since without the good scene the loader has
        // broken its main promise.
        ASSERT_NE(scenes.GetSceneByName("Good"), nullptr);
        EXPECT_EQ(scenes.GetSceneByName("Bad"), nullptr);
        EXPECT_NE(FindNamed("Keeper"), nullptr);
    }
}

TEST_F(ContentErrors, FileLevelProblemsNameTheFile) {
    SceneManager& scenes = SceneManager::Get();
    // The doubled comma makes the text unparsable, so there is no object to name and the message
    // must give the file's full path instead.
    WriteText("scenes/Bad.json", "{\"objects\": [ {\"id\": 1,, } ]}");
    try {
        scenes.LoadNow("Bad");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(File("scenes/Bad") + ": not valid JSON"), std::string::npos) << e.what();
    }
    // This name is neither in the build list nor on disk; an immediate load throws, while CanLoad
    // answers the same question without an exception.
    EXPECT_THROW(scenes.LoadNow("Nowhere"), ContentError);
    EXPECT_FALSE(scenes.CanLoad("Nowhere"));
}

TEST_F(ContentErrors, BadBuildListIsReported) {
    // The number 3 is the second entry, and indexes count from zero, hence scenes[1] in the
    // message.
    WriteText("build.json", "{\"scenes\": [\"Good\", 3]}");
    try {
        // The build list is read when the scenes are installed, so installing them again picks up
        // the file just written.
        InstallScenes(Ctx());
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("build.json: field 'scenes[1]': expected a string, got 3"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ContentErrors, AsynchronousLoadOfABadFileThrowsOutOfTheFrameAndKeepsTheOldScene) {
    SceneManager& scenes = SceneManager::Get();
    scenes.LoadNow("Good");
    Write("scenes/Bad", {{"objects", {WithProbe(1, "A", {{"count", "x"}})}}});
    // The call itself returns normally even though the file is bad; the error comes out of the
    // next frame, on the thread that runs it.
    SceneLoad load = scenes.LoadAsync("Bad");
    EXPECT_THROW(RunFrame(Ctx(), 1.0 / 60.0), ContentError);
    // A failed load still counts as done, so code that waits for IsDone does not wait for ever and
    // has to ask Failed as well.
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.Failed());
    EXPECT_NE(FindNamed("Keeper"), nullptr);
}

TEST_F(ContentErrors, UnknownSceneForAsynchronousLoadIsLoggedAndFails) {
    // Capturing has to begin before the call, because the error is logged during it.
    LogCapture log;
    SceneLoad load = SceneManager::Get().LoadAsync("Nowhere", LoadMode::Additive);
    // No frame is run here: an unknown name is finished and failed as soon as the call returns.
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.Failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 'Nowhere' cannot be loaded"));
}

}  // namespace
}  // namespace bb::test
