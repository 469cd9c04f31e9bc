#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentRoot.h"
#include "engine/render/ColourVision.h"

namespace bb {
namespace {

glm::vec3 Hex(const std::string& h) {
    const auto byte = [&](int i) { return float(std::stoi(h.substr(size_t(1 + 2 * i), 2), nullptr, 16)) / 255.0f; };
    return {byte(0), byte(1), byte(2)};
}

// Each part's own colour and its colour-safe one, by object name, from a shipped template.
std::map<std::string, std::pair<glm::vec3, glm::vec3>> Palette(const std::string& templateName) {
    std::ifstream in(ContentRoot() + "/templates/" + templateName + ".json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::map<std::string, std::pair<glm::vec3, glm::vec3>> out;
    for (const auto& o : doc["objects"]) {
        glm::vec3 own{}, safe{};
        bool hasSafe = false;
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c["type"] == "MeshRenderer") own = Hex(c["fields"]["color"]);
            if (c["type"] == "SafeColour") {
                safe = Hex(c["fields"]["color"]);
                hasSafe = true;
            }
        }
        if (hasSafe) out[o["name"]] = {own, safe};
    }
    return out;
}

// Danger (the sign's diamond) and food (the disc under a character) must stay
// apart, and the disc must stand out from the sandy lane, for every kind of
// colour vision: by lightness, which the simulations keep, with a contrast of
// at least 3:1. The game's own palette, red against green, does not: its disc
// has the lane's lightness and vanishes for everyone but by hue.
TEST(SafeColour, DangerFoodAndLaneStayApartForEveryColourVision) {
    const auto sign = Palette("Danger Sign");
    const auto disc = Palette("Invite Disc");
    ASSERT_TRUE(sign.count("Diamond") && disc.count("Invite")) << "the markers lost their SafeColour";
    const glm::vec3 lane = Hex("#DDC9A2");
    const auto [ownDanger, safeDanger] = sign.at("Diamond");
    const auto [ownFood, safeFood] = disc.at("Invite");
    const auto [ownMark, safeMark] = sign.at("Bar");
    for (ColourVision v :
         {ColourVision::Typical, ColourVision::Protanopia, ColourVision::Deuteranopia, ColourVision::Tritanopia}) {
        SCOPED_TRACE("vision " + std::to_string(int(v)));
        EXPECT_GE(ContrastRatio(SeenAs(v, safeDanger), SeenAs(v, safeFood)), 3.0f);
        EXPECT_GE(ContrastRatio(SeenAs(v, safeFood), SeenAs(v, lane)), 3.0f);
        // The sign's mark reads on its diamond.
        EXPECT_GE(ContrastRatio(SeenAs(v, safeMark), SeenAs(v, safeDanger)), 4.5f);
        EXPECT_LT(ContrastRatio(SeenAs(v, ownFood), SeenAs(v, lane)), 1.5f) << "the fault this palette mends";
    }
}

// The simulation itself: greys are seen as they are, and the pairs each
// deficiency is known to confuse come out close.
TEST(SafeColour, TheSimulationConfusesWhatEachVisionConfuses) {
    for (ColourVision v : {ColourVision::Protanopia, ColourVision::Deuteranopia, ColourVision::Tritanopia}) {
        const glm::vec3 grey = SeenAs(v, {0.5f, 0.5f, 0.5f});
        EXPECT_NEAR(grey.x, 0.5f, 0.01f);
        EXPECT_NEAR(grey.y, 0.5f, 0.01f);
        EXPECT_NEAR(grey.z, 0.5f, 0.01f);
    }
    const auto distance = [](glm::vec3 a, glm::vec3 b) {
        return glm::vec3(a - b).x * (a - b).x + (a - b).y * (a - b).y + (a - b).z * (a - b).z;
    };
    const glm::vec3 red{0.8f, 0.3f, 0.1f}, green{0.45f, 0.5f, 0.1f};
    EXPECT_LT(distance(SeenAs(ColourVision::Deuteranopia, red), SeenAs(ColourVision::Deuteranopia, green)),
              0.25f * distance(red, green));
    const glm::vec3 blue{0.3f, 0.5f, 0.9f}, teal{0.3f, 0.65f, 0.65f};
    EXPECT_LT(distance(SeenAs(ColourVision::Tritanopia, blue), SeenAs(ColourVision::Tritanopia, teal)),
              0.5f * distance(blue, teal));
}

}  // namespace
}  // namespace bb
