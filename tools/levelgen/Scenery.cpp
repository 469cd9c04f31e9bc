/*
 * Turns a level layout into the look around its lane: sky and light, kerbs, wide ground on both
 * sides and rows of props, added to the scene under one root object. The theme supplies the
 * colours and a weighted list of prop kinds. WriteScenery walks along each side, draws a place, a
 * size and a kind from one seeded generator, and hands them to a dispatcher that calls the builder
 * for that kind. Builders of several parts add a bare parent first, because the parts need the id
 * the scene gives it.
 */
#include "tools/levelgen/Scenery.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/runtime/Random.h"
#include "tools/levelgen/FinaleSection.h"
#include "tools/levelgen/Theme.h"

namespace bb::levelgen {

namespace {

using nlohmann::json;

json Vec(float x, float y, float z) { return json::array({x, y, z}); }

// A primitive with a colour, as one object of the scene.
json Shape(const char* name, int parent, const char* primitive, const char* color, json position, json scale,
           bool casts = true) {
    json fields = {{"primitive", primitive}, {"color", color}};
    // Written only when shadows are off; otherwise the field is absent and the renderer's own
    // default holds.
    if (!casts) fields["castShadows"] = false;
    return {{"name", name},
            {"parent", parent},
            {"position", std::move(position)},
            {"scale", std::move(scale)},
            {"components", json::array({{{"type", "MeshRenderer"}, {"fields", std::move(fields)}}})}};
}

// The parent holds place and size and draws nothing, so the parts keep fixed offsets in the tree's
// own units: at size 1.3 the crown's 2.3 ends up about 3 above the ground.
void Tree(SceneObjects& scene, int parent, float x, float z, float size, const Theme& t) {
    const int tree =
        scene.Add({{"name", "Tree"}, {"parent", parent}, {"position", Vec(x, 0, z)}, {"scale", Vec(size, size, size)}});
    scene.Add(Shape("Trunk", tree, "Cylinder", t.trunk, Vec(0, 0.8f, 0), Vec(0.35f, 0.8f, 0.35f)));
    scene.Add(Shape("Crown", tree, "Sphere", t.leaves, Vec(0, 2.3f, 0), Vec(2.0f, 2.2f, 2.0f)));
}

// A single sphere needs no parent, so size is multiplied into the height as well as the scale. For
// a sphere one unit across, a centre at 0.35 and a half height of 0.45 leave 0.1 * size below
// ground, at whatever size.
void Bush(SceneObjects& scene, int parent, float x, float z, float size, const char* color) {
    scene.Add(
        Shape("Bush", parent, "Sphere", color, Vec(x, 0.35f * size, z), Vec(1.6f * size, 0.9f * size, 1.4f * size)));
}

void Rock(SceneObjects& scene, int parent, float x, float z, float size, const char* color) {
    scene.Add(
        Shape("Rock", parent, "Sphere", color, Vec(x, 0.2f * size, z), Vec(1.3f * size, 0.7f * size, 1.0f * size)));
}

// The stem takes the theme's trunk colour and the arms its leaves colour, so a theme that lists
// cacti needs plant colours in both.
void Cactus(SceneObjects& scene, int parent, float x, float z, float size, const Theme& t) {
    const int c = scene.Add(
        {{"name", "Cactus"}, {"parent", parent}, {"position", Vec(x, 0, z)}, {"scale", Vec(size, size, size)}});
    scene.Add(Shape("Stem", c, "Capsule", t.trunk, Vec(0, 1.3f, 0), Vec(0.55f, 1.3f, 0.55f)));
    scene.Add(Shape("Arm", c, "Capsule", t.leaves, Vec(-0.55f, 1.5f, 0), Vec(0.32f, 0.45f, 0.32f)));
    scene.Add(Shape("Arm", c, "Capsule", t.leaves, Vec(0.5f, 1.9f, 0), Vec(0.3f, 0.38f, 0.3f)));
}

// Coloured like the finale's stand, so changing a theme's runUp recolours its dunes too. The
// centre stays 0.2 below ground while the height grows with size: for a unit sphere the top is at
// 0.6 for size 1 and at 0.84 for size 1.3.
void Dune(SceneObjects& scene, int parent, float x, float z, float size, const Theme& t) {
    scene.Add(Shape("Dune", parent, "Sphere", t.runUp, Vec(x, -0.2f, z), Vec(7.0f * size, 1.6f * size, 4.5f * size)));
}

void Pine(SceneObjects& scene, int parent, float x, float z, float size, const Theme& t) {
    const int p =
        scene.Add({{"name", "Pine"}, {"parent", parent}, {"position", Vec(x, 0, z)}, {"scale", Vec(size, size, size)}});
    scene.Add(Shape("Trunk", p, "Cylinder", t.trunk, Vec(0, 0.5f, 0), Vec(0.3f, 0.5f, 0.3f)));
    // Three tiers narrowing upward, each with snow on its top.
    for (int i = 0; i < 3; ++i) {
        // Widths run 2.2, 1.6, 1.0 and heights 1.3, 2.25, 3.2; a fourth tier would be only 0.4
        // wide, and a fifth would turn negative.
        const float w = 2.2f - 0.6f * float(i), y = 1.3f + 0.95f * float(i);
        scene.Add(Shape("Tier", p, "Sphere", t.leaves, Vec(0, y, 0), Vec(w, 1.1f, w)));
        scene.Add(Shape("Snow", p, "Sphere", "#FFFFFF", Vec(0, y + 0.32f, 0), Vec(w * 0.7f, 0.45f, w * 0.7f)));
    }
}

// Takes no theme: its colours are fixed, so it looks the same wherever a theme lists it.
void Snowman(SceneObjects& scene, int parent, float x, float z, float size) {
    const int m = scene.Add(
        {{"name", "Snowman"}, {"parent", parent}, {"position", Vec(x, 0, z)}, {"scale", Vec(size, size, size)}});
    scene.Add(Shape("Base", m, "Sphere", "#FFFFFF", Vec(0, 0.55f, 0), Vec(1.2f, 1.1f, 1.2f)));
    scene.Add(Shape("Body", m, "Sphere", "#FFFFFF", Vec(0, 1.4f, 0), Vec(0.85f, 0.8f, 0.85f)));
    scene.Add(Shape("Head", m, "Sphere", "#FFFFFF", Vec(0, 2.05f, 0), Vec(0.6f, 0.6f, 0.6f)));
    // Set toward negative z, so it points back to the start of the lane, where the player comes
    // from.
    scene.Add(Shape("Nose", m, "Capsule", "#F08A24", Vec(0, 2.05f, -0.35f), Vec(0.1f, 0.14f, 0.1f)));
    scene.Add(Shape("Hat", m, "Cylinder", "#2A2A33", Vec(0, 2.45f, 0), Vec(0.42f, 0.2f, 0.42f)));
}

void Lamp(SceneObjects& scene, int parent, float x, float z, float size) {
    const int l =
        scene.Add({{"name", "Lamp"}, {"parent", parent}, {"position", Vec(x, 0, z)}, {"scale", Vec(size, size, size)}});
    scene.Add(Shape("Post", l, "Cylinder", "#3A3F55", Vec(0, 1.5f, 0), Vec(0.14f, 1.5f, 0.14f)));
    scene.Add(Shape("Light", l, "Sphere", "#FFF2A8", Vec(0, 3.15f, 0), Vec(0.6f, 0.6f, 0.6f)));
}

void Pumpkin(SceneObjects& scene, int parent, float x, float z, float size) {
    scene.Add(Shape("Pumpkin", parent, "Sphere", "#F07A1A", Vec(x, 0.4f * size, z),
                    Vec(1.2f * size, 0.85f * size, 1.2f * size)));
}

// Kinds that share a builder differ only through the theme: AutumnTree is a Tree in that theme's
// leaves colour, and Ice is a Rock in its rock colour. There is no default case, so a new kind
// needs its own case here or it adds nothing.
void Prop(SceneObjects& scene, int parent, Theme::Prop kind, float x, float z, float size, const Theme& t) {
    switch (kind) {
        case Theme::Prop::Tree:
        case Theme::Prop::AutumnTree:
            return Tree(scene, parent, x, z, size, t);
        case Theme::Prop::Bush:
            return Bush(scene, parent, x, z, size, t.leaves);
        case Theme::Prop::Rock:
        case Theme::Prop::Ice:
            return Rock(scene, parent, x, z, size, t.rock);
        case Theme::Prop::Cactus:
            return Cactus(scene, parent, x, z, size, t);
        case Theme::Prop::Dune:
            return Dune(scene, parent, x, z, size, t);
        case Theme::Prop::Pine:
            return Pine(scene, parent, x, z, size, t);
        case Theme::Prop::Snowman:
            return Snowman(scene, parent, x, z, size);
        case Theme::Prop::Lamp:
            return Lamp(scene, parent, x, z, size);
        case Theme::Prop::Pumpkin:
            return Pumpkin(scene, parent, x, z, size);
    }
}

json Colour3(const glm::vec3& c) { return Vec(c.x, c.y, c.z); }

}  // namespace

// The theme is looked up before anything is added, so an unknown name throws without leaving half
// a section in the scene.
void WriteScenery(SceneObjects& scene, const LevelLayout& l) {
    const Theme& t = LevelTheme(l);
    // The level's sky and light.
    const int root = scene.Add({{"name", "Scenery"},
                                {"components", json::array({{{"type", "Environment"},
                                                             {"fields",
                                                              {{"skyTop", Colour3(t.skyTop)},
                                                               {"skyHorizon", Colour3(t.skyHorizon)},
                                                               {"ambientSky", Colour3(t.ambientSky)},
                                                               {"ambientGround", Colour3(t.ambientGround)},
                                                               {"sunColor", Colour3(t.sunColor)},
                                                               {"sunIntensity", t.sunIntensity},
                                                               {"sunDirection", Colour3(t.sunDirection)},
                                                               {"shadowStrength", t.shadowStrength}}}}})}});
    // The lane runs from behind the start to the finale's stand.
    const float from = -12, to = l.length + FinalePlaces::kStandEnd;
    const float mid = (from + to) * 0.5f, length = to - from;
    // With a unit box, each kerb covers 8.7 to 9.0 across, just inside the 18 wide lane, and each
    // field covers 9 to 91, starting where the lane stops. The field's shift of 60 and extra
    // length of 160 make it begin 20 before the kerbs and end 140 after them.
    for (float side : {-1.0f, 1.0f}) {
        scene.Add(Shape("Edge", root, "Box", t.edge, Vec(side * 8.85f, 0.02f, mid), Vec(0.3f, 0.06f, length), false));
        // The ground out to the fog, a little below the lane so the two never fight.
        scene.Add(Shape("Field", root, "Box", t.field, Vec(side * 50.0f, -0.1f, mid + 60),
                        Vec(82.0f, 0.1f, length + 160), false));
    }
    // Props along both verges, spaced 9 to 15 apart, never on the lane.
    int total = 0;
    // The shares are summed here, so a theme's list may add up to any positive total.
    for (const auto& [kind, share] : t.props) total += share;
    // Seeded from the length alone, so writing a level again gives the same props: a length of 100
    // gives the seed 1307. Fractions of a metre count too, as 100.5 gives 1314.
    Random rng(uint64_t(std::lround(l.length * 13.0f)) + 7);
    // Both sides draw from the same generator, one after the other, so an added, removed or
    // reordered draw moves the props that follow, on the second side as well.
    for (float side : {-1.0f, 1.0f})
        for (float z = from + rng.Range(0.0f, 6.0f); z < to + 40; z += rng.Range(9.0f, 15.0f)) {
            const float x = side * rng.Range(11.0f, 17.0f);
            const float size = rng.Range(0.8f, 1.3f);
            // The pick is used up share by share. With grass's 2, 2, 1 a pick of 3 is not below 2,
            // drops to 1, and is below the next 2, which gives a Bush.
            int pick = rng.Range(0, total);
            for (const auto& [kind, share] : t.props) {
                if (pick < share) {
                    Prop(scene, root, kind, x, z, size, t);
                    break;
                }
                pick -= share;
            }
        }
}

// The reference points into the theme table, which lives until the program ends, so callers may
// hold on to it. WriteLane calls this as well, so in LevelScene a wrong name already throws there.
const Theme& LevelTheme(const LevelLayout& l) {
    const Theme* t = FindTheme(l.theme);
    if (!t) throw std::invalid_argument("no theme '" + l.theme + "' (the themes: " + ThemeNames() + ")");
    return *t;
}

}  // namespace bb::levelgen
