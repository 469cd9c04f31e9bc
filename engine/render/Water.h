#pragma once
#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {

class RigidBody;
class SceneObject;

// A sheet of water at its object's position, size[0] wide (x) and size[1]
// long (z), that the renderer draws as a moving surface: long swells and
// small waves, lighter on the crests, with foam rings where something fell
// in. Whatever falls through it (a body the physics moves, not a kinematic
// one) throws up a splash: a ring on the surface and a spray of drops. It
// moves nothing and takes no part in physics.
class Water : public Component {
public:
    glm::vec2 size{90.0f, 120.0f};
    glm::vec4 deep{0.12f, 0.42f, 0.74f, 1.0f};
    glm::vec4 shallow{0.30f, 0.70f, 0.92f, 1.0f};
    glm::vec4 foam{0.95f, 0.98f, 1.0f, 1.0f};
    float waveHeight = 0.18f;
    int drops = 24;  // the spray's drops, shared by every splash

    static constexpr int kRings = 4;
    struct Ring {
        float x = 0, z = 0, age = 1e9f, strength = 0;
    };

    void OnCreate() override;
    void OnFrame() override;

    // Throws up a splash at a point of the surface; strength 1 for a person.
    void Splash(const glm::vec3& at, float strength = 1.0f);
    // The rings on the surface, for the renderer; age in seconds.
    const std::array<Ring, kRings>& Rings() const { return rings_; }
    // Seconds of game time the waves have run.
    float Time() const { return time_; }

private:
    struct Drop {
        Handle<SceneObject> object;
        glm::vec3 velocity{0.0f};
    };
    struct Watched {
        Handle<RigidBody> body;
        float lastY = 0.0f;
    };
    std::array<Ring, kRings> rings_{};
    std::vector<Drop> drops_;
    std::vector<Watched> watched_;
    size_t nextRing_ = 0, nextDrop_ = 0;
    float time_ = 0.0f;
    float lastSplash_ = -1e9f;
    glm::vec3 lastSplashAt_{0.0f};
};

}  // namespace bb
