#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"
#include "src/shared/Tags.h"

namespace bb {
class Camera;
class MeshRenderer;
}  // namespace bb

namespace bb::game {

// On a danger sign (the root of its parts): its owner switches it on while
// the character is larger than the player, and this decides whether a player
// should see it now. It shows only on a character still ahead of the player
// and within `ahead` of it, and it fades and grows in over `fadeSeconds`
// instead of popping, and fades out the same way. It is never drawn in the top
// `hudBand` of the screen (the score and the progress bar): where its place
// over the head would be there, it slides down the character as far as
// `lowest` (its height in the character's units, in front of its legs), and hides
// if even that is.
class DangerSign : public Component {
public:
    float ahead = 30.0f;       // units along the lane in front of the player
    float behind = 0.5f;       // units past the player before it goes
    float hudBand = 0.17f;     // share of the screen's height, from the top, kept clear
    float fadeSeconds = 0.3f;  // from hidden to shown
    float lowest = 0.6f;       // the lowest it slides to, about the knees
    float front = 0.45f;       // how far out in front of the body it stands there
    float radius = 0.36f;      // from its middle to its top corner, so that none of it enters the band

    void OnCreate() override;
    void OnEnable() override;
    void OnAfterFrame() override;

    // 0 hidden, 1 fully shown.
    float Shown() const { return shown_; }

private:
    // Whether it should show now; places it clear of the band when it should.
    bool Place();
    void Apply();

    FindRef<SceneObject> player_{ByTag{tags::kPlayer}};
    FindRef<Camera> camera_{ByTag{"MainCamera"}};
    std::vector<Handle<MeshRenderer>> parts_;
    float shown_ = 0;
    glm::vec3 place_{0.0f};  // its authored place over the character
};

}  // namespace bb::game
