#pragma once
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

namespace bb::game {

// One outfit of the shop: its id (its bit in the stored set; 0 is the
// hero's own look, always owned), its name and price, and the look fields it
// gives the hero's CharacterBody.
struct Outfit {
    int32_t id = 0;
    std::string name;
    int32_t price = 0;
    glm::vec4 shirt{0.15f, 0.45f, 0.95f, 1.0f};
    glm::vec4 pants{0.18f, 0.20f, 0.30f, 1.0f};
    glm::vec4 hair{0.25f, 0.16f, 0.10f, 1.0f};
    glm::vec4 shoes{0.12f, 0.12f, 0.12f, 1.0f};
    glm::vec4 hatColor{0.9f, 0.2f, 0.2f, 1.0f};
    std::string hat;                  // "" for none, or a hat of the model ("Cap", "Crown", ...)
    std::string hairStyle = "Short";  // a hair of the model
    std::string build;                // "" (regular), "Heavy" or "Strong"
};

}  // namespace bb::game
