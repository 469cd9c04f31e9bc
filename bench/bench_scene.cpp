// Content pipeline figures: loading a scene of 1,000 template instances and
// building copies of a 20-object template.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Blueprint.h"
#include "engine/scene/EventList.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace bb;
using json = nlohmann::json;

// A typical authored part: a few numbers, a reference and an event list.
struct Part : Component {
    float weight = 1.0f;
    glm::vec3 offset{0.0f};
    std::string label;
    // The templates write a reference as an object's id: 1 is the root, 2 the first part.
    Handle<SceneObject> buddy;
    EventList onHit;
};
struct Marker : Component {
    int32_t size = 1;
    Handle<Part> part;
    void Nothing() {}
};
// Registration runs during static initialisation, before main. The type and field strings here
// must match those TemplateOf writes into the JSON.
const bool parts = TypeBuilder<Part>("BenchPart")
                       .Field("weight", &Part::weight)
                       .Field("offset", &Part::offset)
                       .Field("label", &Part::label)
                       .Field("buddy", &Part::buddy)
                       .Field("onHit", &Part::onHit)
                       .Done();
// The "Nothing" op is what every part's onHit entry names as its call on the root.
const bool markers = TypeBuilder<Marker>("BenchMarker")
                         .Field("size", &Marker::size)
                         .Field("part", &Marker::part)
                         .Op("Nothing", &Marker::Nothing)
                         .Done();

// A template of n objects: a root with a marker, children with parts that
// refer to their neighbours and call the root.
json TemplateOf(int n) {
    json objects = json::array();
    // The root's marker refers to object 2, so n must be at least 2. The extra braces around the
    // component make a one-element array; nlohmann turns a braced list of string-led pairs into an
    // object.
    objects.push_back({{"id", 1},
                       {"name", "Root"},
                       {"tag", "Crowd"},
                       {"components", {{{"type", "BenchMarker"}, {"fields", {{"size", 2}, {"part", 2}}}}}}});
    // Ids 2 to 4 hang from the root and later ones from i / 2, so 5 goes under 2, and 6 and 7
    // under 3. A parent's id is always lower than its child's, so parents come first in the array.
    // Part 2 has the root as its buddy, the others the part before them.
    for (int i = 2; i <= n; ++i)
        objects.push_back({{"id", i},
                           {"name", "Part" + std::to_string(i)},
                           {"parent", i <= 4 ? 1 : i / 2},
                           {"position", {0.1 * i, 0.5, 0}},
                           {"components",
                            {{{"type", "BenchPart"},
                              {"fields",
                               {{"weight", 0.5 * i},
                                {"offset", {1, 2, 3}},
                                {"label", "p"},
                                {"buddy", i > 2 ? i - 1 : 1},
                                {"onHit", {{{"target", 1}, {"component", "BenchMarker"}, {"op", "Nothing"}}}}}}}}}});
    return {{"objects", objects}};
}

struct Content {
    // The folder name is fixed, so a later run overwrites the same files instead of adding new
    // ones.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bb_bench_scene";
    // The folders come first because ofstream does not create them. The content root is set last,
    // when all the files are in place.
    Content() {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        Put("templates/Ten", TemplateOf(10));
        Put("templates/Twenty", TemplateOf(20));
        json objects = json::array();
        // Each instance overrides its marker's size with 0 to 4, so the load has overrides to
        // apply as well as templates to copy. Instance 8 stands at x = -2, z = 16 with size 3.
        for (int i = 0; i < 1000; ++i)
            objects.push_back({{"id", i + 1},
                               {"template", "templates/Ten"},
                               {"name", "Npc" + std::to_string(i)},
                               {"position", {double(i % 7) - 3, 0, 2.0 * i}},
                               {"overrides", {{{"component", "BenchMarker"}, {"fields", {{"size", i % 5}}}}}}});
        Put("scenes/Big", {{"objects", objects}});
        Put("build", {{"scenes", {"Big"}}});
        SetContentRoot(dir.string());
    }
    // The temporary stream closes at the end of the statement, so the file is flushed before the
    // next one is written.
    void Put(const std::string& path, const json& doc) const { std::ofstream(dir / (path + ".json")) << doc.dump(); }
};

// The first call writes the content and sets the root; later calls only return the same object.
// Each benchmark calls it before its timed loop, so any of them can run alone.
Content& Files() {
    static Content c;
    return c;
}

// The order matters: the echo setting and the scene services go into the context that ResetContext
// has just renewed.
void Fresh() {
    ResetContext();
    Ctx().log.SetEcho(false);
    InstallScenes(Ctx());
}

// Reads, checks and builds the whole scene each time: 1,000 instances of a
// 10-object template, 10,000 objects in all.
void BM_LoadScene1000Instances(benchmark::State& state) {
    Files();
    for (auto _ : state) {
        // Clearing away the previous iteration's 10,000 objects happens inside Fresh, so it must
        // stay off the clock.
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        SceneManager::Get().LoadNow("Big");
    }
    // Counted before the reset below empties the world, so it shows the last load.
    state.counters["objects"] = double(EngineWorld().ObjectCount());
    ResetContext();
}
BENCHMARK(BM_LoadScene1000Instances)->Unit(benchmark::kMillisecond);

// The same with the scene and template already compiled (a reload).
void BM_ReloadScene1000Instances(benchmark::State& state) {
    Files();
    Fresh();
    // An untimed first load does the compiling, so that even the first timed iteration is a
    // reload.
    SceneManager::Get().LoadNow("Big");
    for (auto _ : state) {
        state.PauseTiming();
        // The world is emptied by hand because Fresh would also discard the compiled scene and
        // template. Flushing while paused keeps the removal out of the load's time.
        for (SceneObject* root : EngineWorld().Roots()) EngineWorld().Destroy(*root);
        EngineWorld().FlushDestroyed();
        state.ResumeTiming();
        SceneManager::Get().LoadNow("Big");
    }
    ResetContext();
}
BENCHMARK(BM_ReloadScene1000Instances)->Unit(benchmark::kMillisecond);

// 1,000 copies of a 20-object template by path.
void BM_Instantiate20ObjectTemplate1000Times(benchmark::State& state) {
    Files();
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        // Fetching the template here, after the reset, keeps its reading and compiling out of the
        // timed copies.
        Blueprint::Template("templates/Twenty");
        state.ResumeTiming();
        // The copies pile up to 20,000 objects within an iteration, and the next Fresh clears them
        // off the clock.
        for (int i = 0; i < 1000; ++i) InstantiateTemplate("templates/Twenty");
    }
    ResetContext();
}
BENCHMARK(BM_Instantiate20ObjectTemplate1000Times)->Unit(benchmark::kMillisecond);

// 1,000 clones of a live 20-object tree (the object pool's way).
void BM_Clone20ObjectTree1000Times(benchmark::State& state) {
    Files();
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        // Made anew after each Fresh, since the reset ends the life of the previous iteration's
        // tree.
        SceneObject& original = InstantiateTemplate("templates/Twenty");
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) EngineWorld().Clone(original);
    }
    ResetContext();
}
BENCHMARK(BM_Clone20ObjectTree1000Times)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
