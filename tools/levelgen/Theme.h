#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace bb::levelgen {

// A level's palette: the sky and light the level's Environment gets, the
// colours of the lane, its verges and the water, and what stands along it.
struct Theme {
    std::string name;
    glm::vec3 skyTop, skyHorizon, ambientSky, ambientGround, sunColor, sunDirection;
    float sunIntensity = 1.0f, shadowStrength = 0.6f;
    const char* lane;   // the running surface
    const char* runUp;  // the finale's stand
    const char* edge;   // the kerbs along the lane
    const char* field;  // the ground out to the horizon
    const char* waterDeep;
    const char* waterShallow;
    // What stands along the verges: each prop kind with its share of the spots.
    enum class Prop { Tree, Bush, Rock, Cactus, Dune, Pine, Snowman, Ice, AutumnTree, Pumpkin, Lamp };
    std::vector<std::pair<Prop, int>> props;
    const char* trunk;
    const char* leaves;
    const char* rock;
};

// The theme of a name ("" is "grass"); null for a name that is no theme.
const Theme* FindTheme(const std::string& name);
// Every theme's name, for messages: "grass, desert, ...".
std::string ThemeNames();

}  // namespace bb::levelgen
