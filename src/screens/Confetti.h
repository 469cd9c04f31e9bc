#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/SpriteSet.h"
#include "engine/ui/UiGraphic.h"

namespace bb::game {

// A short celebration over its object's rectangle (a full screen): each time
// it is shown, `pieces` paper bits in bright colours shoot up from the two
// bottom corners, turn over as they flutter down, and `stars` stars burst
// out from `burstAt` (0..1 across and up the rectangle) and fade, all within
// `seconds` of unscaled time. It draws them itself and is the same every
// time (its own fixed seed), so screenshots and runs do not wander.
class Confetti : public UiGraphic {
public:
    Confetti() { raycastTarget = false; }

    int32_t pieces = 70;
    int32_t stars = 10;
    float seconds = 2.6f;
    float delay = 0.1f;
    glm::vec2 burstAt{0.5f, 0.78f};
    std::string starPath = "ui/star.png";

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void Emit(const UiPaint& paint, UiDrawList& out) override;
    bool Running() const { return running_; }

private:
    struct Bit {
        glm::vec2 pos{0.0f}, vel{0.0f};  // in canvas units, y up, from the rectangle's bottom-left
        glm::vec2 size{0.0f};
        glm::vec4 colour{1.0f};
        float spin = 0.0f, phase = 0.0f;
        bool star = false;
    };
    void Build();
    std::vector<Bit> bits_;
    Sprite star_;
    glm::vec2 area_{1080.0f, 1920.0f};  // the rectangle's size in canvas units, from the last draw
    float age_ = 0.0f;
    bool running_ = false;
};

}  // namespace bb::game
