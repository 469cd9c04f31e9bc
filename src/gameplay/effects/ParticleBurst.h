#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace bb::game {

// An effect entry's particle burst: Burst throws a handful of small cubes out
// of the object's position; they fall, shrink and are gone after their life.
class ParticleBurst : public Component {
public:
    int32_t count = 10;
    float speed = 5;
    float life = 0.6f;
    float size = 0.18f;
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};

    void Burst();

private:
    Routine Fly(std::vector<Handle<SceneObject>> bits, std::vector<glm::vec3> velocities);

    // Its own generator: a cosmetic burst never shifts the game's random draws.
    Random random_{0x5eed};
};

}  // namespace bb::game
