#include "tools/levelgen/Scenery.h"

#include <cmath>
#include <string>

#include "engine/core/runtime/Random.h"
#include "tools/levelgen/FinaleSection.h"

namespace bb::levelgen {

namespace {

using nlohmann::json;

json Vec(float x, float y, float z) { return json::array({x, y, z}); }

// A primitive with a colour, as one object of the scene.
json Shape(const char* name, int parent, const char* primitive, const char* color, json position, json scale) {
    return {{"name", name},
            {"parent", parent},
            {"position", std::move(position)},
            {"scale", std::move(scale)},
            {"components",
             json::array({{{"type", "MeshRenderer"}, {"fields", {{"primitive", primitive}, {"color", color}}}}})}};
}

void Tree(SceneObjects& scene, int parent, float x, float z, float size) {
    const int tree =
        scene.Add({{"name", "Tree"}, {"parent", parent}, {"position", Vec(x, 0, z)}, {"scale", Vec(size, size, size)}});
    scene.Add(Shape("Trunk", tree, "Cylinder", "#8A5A3C", Vec(0, 0.8f, 0), Vec(0.35f, 0.8f, 0.35f)));
    scene.Add(Shape("Crown", tree, "Sphere", "#3F9E4A", Vec(0, 2.3f, 0), Vec(2.0f, 2.2f, 2.0f)));
}

void Bush(SceneObjects& scene, int parent, float x, float z, float size) {
    scene.Add(Shape("Bush", parent, "Sphere", "#4FAF55", Vec(x, 0.35f * size, z),
                    Vec(1.6f * size, 0.9f * size, 1.4f * size)));
}

void Rock(SceneObjects& scene, int parent, float x, float z, float size) {
    json rock =
        Shape("Rock", parent, "Sphere", "#9DA3A8", Vec(x, 0.2f * size, z), Vec(1.3f * size, 0.7f * size, 1.0f * size));
    scene.Add(std::move(rock));
}

}  // namespace

void WriteScenery(SceneObjects& scene, const LevelLayout& l) {
    const int root = scene.Add({{"name", "Scenery"}});
    // The lane runs from behind the start to the finale's stand.
    const float from = -12, to = l.length + FinalePlaces::kStandEnd;
    const float mid = (from + to) * 0.5f, length = to - from;
    for (float side : {-1.0f, 1.0f}) {
        scene.Add(Shape("Edge", root, "Box", "#FFFFFF", Vec(side * 8.85f, 0.02f, mid), Vec(0.3f, 0.06f, length)));
        // Grass out to the fog, a little below the lane so the two never fight.
        scene.Add(
            Shape("Field", root, "Box", "#7DBE5C", Vec(side * 50.0f, -0.1f, mid + 60), Vec(82.0f, 0.1f, length + 160)));
    }
    // Props along both verges, spaced 9 to 15 apart, never on the lane.
    Random rng(uint64_t(std::lround(l.length * 13.0f)) + 7);
    for (float side : {-1.0f, 1.0f})
        for (float z = from + rng.Range(0.0f, 6.0f); z < to + 40; z += rng.Range(9.0f, 15.0f)) {
            const float x = side * rng.Range(11.0f, 17.0f);
            const float size = rng.Range(0.8f, 1.3f);
            const int kind = rng.Range(0, 5);  // trees twice as often as the others
            if (kind < 2)
                Tree(scene, root, x, z, size);
            else if (kind < 4)
                Bush(scene, root, x, z, size);
            else
                Rock(scene, root, x, z, size);
        }
}

}  // namespace bb::levelgen
