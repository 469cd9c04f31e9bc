#pragma once
#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/AnimationClip.h"

namespace bb {

class Animator;

// Poses many animators together. A crowd's animators mostly play one clip at
// full weight; posed one by one, each is a short run of blends and
// normalisations whose steps wait on each other. Taken into a batch, the
// blends of all of them are made in one run, then every joint's rest turned
// by its pose, so the steps of one overlap those of the next. The poses are
// the same, bit for bit, as each animator's own; they are written when the
// batch is made, which the animation step does before anything can look at
// them (the clip events of a later animator, the next system).
class PoseBatch {
public:
    // Takes the animator's pose to be made with the batch; false when its pose
    // is not one clip shown fully (a fade, a layer above with weight), which
    // it then poses itself.
    bool Take(Animator& animator);
    // Makes and writes the poses taken so far.
    void Make();
    // Forgets what was taken (a step cut short by an error must not write later).
    void Drop();
    bool Empty() const { return taken_.empty(); }

private:
    struct Taken {
        Animator* animator;
        const AnimationClip* clip;
        float seconds;
        size_t first;  // its joints' place in the arrays below
    };
    std::vector<Taken> taken_;
    size_t joints_ = 0;
    std::vector<glm::quat> pose_, local_;
    std::vector<glm::vec3> offset_;
    AnimationClip::PendingBlends blends_;
};

}  // namespace bb
