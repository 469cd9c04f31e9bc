#include "engine/animation/PoseBatch.h"

#include "engine/animation/Animator.h"
#include "engine/core/QuatBatch.h"
#include "engine/core/SceneObject.h"

namespace bb {

namespace {
// A batch of this many animators keeps its arrays in the nearest caches.
constexpr size_t kMostTaken = 16;
}  // namespace

bool PoseBatch::Take(Animator& a) {
    const auto& layers = a.layers_;
    if (layers.empty() || !a.controller_) return false;
    const Animator::LayerState& base = layers[0];
    if (base.state < 0 || base.previous >= 0) return false;
    // The layers above add nothing while their weight is zero or they have no state.
    for (size_t i = 1; i < layers.size(); ++i)
        if (layers[i].weight > 0 && layers[i].state >= 0) return false;
    const int clip = a.controller_->layers[0].states[size_t(base.state)].clip;
    if (clip < 0) return false;
    const AnimationClip& c = a.controller_->clips[size_t(clip)];
    if (!c.distinctJoints) return false;
    if (taken_.size() == kMostTaken) Make();
    taken_.push_back({&a, &c, a.ClipSeconds(base.state, 0, base.time), joints_});
    joints_ += a.live().joints.size();
    return true;
}

void PoseBatch::Drop() {
    taken_.clear();
    joints_ = 0;
    blends_.Clear();
}

void PoseBatch::Make() {
    if (taken_.empty()) return;
    // Sized before any sampling: the pending blends point into the pose.
    pose_.assign(joints_, glm::quat(1, 0, 0, 0));
    offset_.assign(joints_, glm::vec3(0.0f));
    local_.resize(joints_);
    for (const Taken& t : taken_) t.clip->SampleLater(t.seconds, &pose_[t.first], &offset_[t.first], blends_);
    blends_.Make();
    for (const Taken& t : taken_) {
        const auto& joints = t.animator->live().joints;
        for (size_t j = 0; j < joints.size(); ++j) local_[t.first + j] = joints[j].rest;
    }
    MultiplyNormalizeQuats(local_.data(), pose_.data(), joints_);
    for (const Taken& t : taken_) t.animator->WriteJointsFrom(&local_[t.first], &offset_[t.first]);
    Drop();
}

}  // namespace bb
