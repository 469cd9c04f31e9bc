#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

// A popup's flight ("+1" over a knock, "-1" over a hit): each time its object
// is switched on (a pool calls it up) it pops in, rises above where it was
// called and fades out over `duration`, then switches itself off. It travels
// with the object tagged `followTag`, so a popup over a running player stays
// over the player.
class FloatUp : public Component {
public:
    float rise = 1.8f;      // units per second
    float duration = 0.8f;  // seconds from call to gone
    std::string followTag = "CamFollower";

    void OnEnable() override;
    void OnFrame() override;

    // Seconds since the popup was called up, or last renewed.
    float Age() const { return age_; }
    // Pops it again where it floats now (no higher than half its whole rise), at `size` times its
    // own size, and gives it its whole time again: a popup whose count went up ("+2" became "+3").
    void Renew(float size);

private:
    Handle<SceneObject> anchor_;
    glm::vec3 offset_{0.0f};  // from the anchor when called
    float startY_ = 0;        // the offset's height when called
    float age_ = 0;
    float baseAlpha_ = 1;
    float size_ = 1;
};

}  // namespace bb::game
