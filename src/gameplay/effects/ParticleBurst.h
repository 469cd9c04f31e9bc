#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/runtime/Random.h"
#include "engine/core/runtime/Routine.h"

namespace bb::game {

class Spawnhold;

// An effect entry's particle burst: Burst throws a handful of small cubes out
// of the object's position; they fall, shrink and are gone after their life.
// The cubes come from one pool that every burst of the scene shares, so a
// bump costs no new objects.
class ParticleBurst : public Component {
public:
    int32_t count = 10;
    float speed = 5;
    float life = 0.6f;
    float size = 0.18f;
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};

    void Burst();

    // Cubes in the shared pool; a burst beyond them takes the first ones back.
    static constexpr int32_t kPoolSize = 50;

private:
    // The cube a bit of this burst flew to last; a cube found elsewhere was taken by a later burst.
    struct Bit {
        Handle<SceneObject> cube;
        glm::vec3 velocity;
        glm::vec3 at;
    };
    Routine Fly(std::vector<Bit> bits);
    static Spawnhold& SharedPool();

    // Its own generator: a cosmetic burst never shifts the game's random draws.
    Random random_{0x5eed};
};

}  // namespace bb::game
