/*
 * Holds the table of built-in themes and looks them up by name. The table is built on first use
 * and not changed afterwards; FindTheme hands out pointers into it, and ThemeNames lists its names
 * in table order for messages. Grass is the base: the other themes start as copies of it and
 * override what differs.
 */
#include "tools/levelgen/Theme.h"

namespace bb::levelgen {

namespace {

using P = Theme::Prop;

// The static local is filled once, by the lambda, on the first call. Since the vector does not
// grow after that, pointers to its elements stay valid; adding themes later could move them.
const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = [] {
        std::vector<Theme> t;
        // Grass has to set each vector and colour string itself, as Theme gives those no defaults.
        // It leaves out only sunIntensity and shadowStrength, which keep 1.0 and 0.6.
        Theme grass;
        grass.name = "grass";
        grass.skyTop = {0.28f, 0.55f, 0.93f};
        grass.skyHorizon = {0.70f, 0.85f, 0.97f};
        grass.ambientSky = {0.42f, 0.47f, 0.58f};
        grass.ambientGround = {0.30f, 0.28f, 0.22f};
        grass.sunColor = {1.0f, 0.95f, 0.86f};
        grass.sunDirection = {0.35f, -0.8f, 0.45f};
        grass.lane = "#DDC9A2";
        grass.runUp = "#9AD49A";
        grass.edge = "#FFFFFF";
        grass.field = "#7CC35A";
        grass.waterDeep = "#1C6FC0";
        grass.waterShallow = "#4FC3EA";
        // Weights, not counts: out of a total of 5, trees and bushes each get two spots in five on
        // average and rocks one.
        grass.props = {{P::Tree, 2}, {P::Bush, 2}, {P::Rock, 1}};
        grass.trunk = "#8A5A3C";
        grass.leaves = "#3F9E4A";
        grass.rock = "#9DA3A8";
        t.push_back(grass);

        // Copying grass means a field not set below keeps grass's value; here that is the sun's
        // direction. A later change to grass therefore reaches this theme too.
        Theme desert = grass;
        desert.name = "desert";
        desert.skyTop = {0.36f, 0.62f, 0.90f};
        desert.skyHorizon = {0.98f, 0.88f, 0.70f};
        desert.ambientSky = {0.58f, 0.56f, 0.56f};
        desert.ambientGround = {0.50f, 0.38f, 0.24f};
        desert.sunColor = {1.0f, 0.90f, 0.72f};
        desert.sunIntensity = 1.1f;
        desert.shadowStrength = 0.65f;
        desert.lane = "#CFAF84";
        desert.runUp = "#E8C98F";
        desert.edge = "#F4E7CF";
        desert.field = "#F0D28E";
        desert.waterDeep = "#128C9C";
        desert.waterShallow = "#46D2C8";
        desert.props = {{P::Cactus, 2}, {P::Dune, 2}, {P::Rock, 1}};
        // Both plant colours are greens because the cactus draws its stem in trunk and its arms in
        // leaves.
        desert.trunk = "#4C9A4A";
        desert.leaves = "#5DB35A";
        desert.rock = "#C0703E";
        t.push_back(desert);

        Theme snow = grass;
        snow.name = "snow";
        snow.skyTop = {0.45f, 0.63f, 0.88f};
        snow.skyHorizon = {0.88f, 0.93f, 0.98f};
        snow.ambientSky = {0.60f, 0.66f, 0.78f};
        snow.ambientGround = {0.55f, 0.58f, 0.66f};
        snow.sunColor = {0.95f, 0.96f, 1.0f};
        snow.sunIntensity = 0.9f;
        snow.shadowStrength = 0.5f;
        snow.lane = "#9DB2C8";
        snow.runUp = "#E4ECF4";
        snow.edge = "#6F9BD1";
        snow.field = "#F4F8FC";
        snow.waterDeep = "#2A5F9E";
        snow.waterShallow = "#8CC8EE";
        snow.props = {{P::Pine, 3}, {P::Snowman, 1}, {P::Ice, 1}};
        snow.trunk = "#6B4A33";
        snow.leaves = "#2F6E4E";
        // Colours the Ice props, which are built as rocks.
        snow.rock = "#BFE3F5";
        t.push_back(snow);

        Theme night = grass;
        night.name = "night";
        night.skyTop = {0.04f, 0.07f, 0.22f};
        night.skyHorizon = {0.24f, 0.24f, 0.46f};
        night.ambientSky = {0.30f, 0.34f, 0.52f};
        night.ambientGround = {0.16f, 0.16f, 0.24f};
        night.sunColor = {0.70f, 0.78f, 1.0f};
        night.sunIntensity = 0.85f;
        // The only theme with a negative x here, so its light slants across the lane the other
        // way.
        night.sunDirection = {-0.3f, -0.85f, 0.4f};
        night.shadowStrength = 0.55f;
        night.lane = "#5A6082";
        night.runUp = "#6E9C8A";
        night.edge = "#F2E28A";
        night.field = "#2E5A4A";
        night.waterDeep = "#0E2A5C";
        night.waterShallow = "#3A66A8";
        night.props = {{P::Tree, 2}, {P::Lamp, 2}, {P::Bush, 1}};
        night.trunk = "#4A3A32";
        night.leaves = "#24583F";
        night.rock = "#5C6072";
        t.push_back(night);

        // Sets no edge, sunIntensity or shadowStrength, so it keeps grass's white kerbs and its
        // light and shadow strengths.
        Theme autumn = grass;
        autumn.name = "autumn";
        autumn.skyTop = {0.35f, 0.50f, 0.82f};
        autumn.skyHorizon = {0.99f, 0.82f, 0.64f};
        autumn.ambientSky = {0.54f, 0.50f, 0.52f};
        autumn.ambientGround = {0.42f, 0.32f, 0.22f};
        autumn.sunColor = {1.0f, 0.84f, 0.64f};
        autumn.sunDirection = {0.5f, -0.6f, 0.55f};
        autumn.lane = "#E2CDA8";
        autumn.runUp = "#C9B36A";
        autumn.field = "#A9A34C";
        autumn.waterDeep = "#245F8A";
        autumn.waterShallow = "#5BA8C4";
        autumn.props = {{P::AutumnTree, 3}, {P::Pumpkin, 1}, {P::Bush, 1}};
        autumn.trunk = "#6E4630";
        // Bushes are drawn in this colour as well, so they turn orange along with the trees.
        autumn.leaves = "#E07B2A";
        autumn.rock = "#A08C78";
        t.push_back(autumn);
        return t;
    }();
    return themes;
}

}  // namespace

// The match is exact, including case: "Grass" finds nothing, while an empty name finds grass.
// Callers must check for null, as LevelTheme does before it throws.
const Theme* FindTheme(const std::string& name) {
    const std::string wanted = name.empty() ? "grass" : name;
    for (const Theme& t : Themes())
        if (t.name == wanted) return &t;
    return nullptr;
}

std::string ThemeNames() {
    std::string names;
    for (const Theme& t : Themes()) names += (names.empty() ? "" : ", ") + t.name;
    return names;
}

}  // namespace bb::levelgen
