#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/NotCopied.h"

namespace bb {

class SceneObject;

// Plays an AnimatorController on the joints below its object (found by name
// once, when the controller is set or at the first evaluation). The animation
// system evaluates every enabled animator once per frame; a disabled one
// leaves the joints where they are. Clip events call operations on the
// components of this animator's object; when none of them has the operation,
// on those of the nearest ancestor that has it.
class Animator : public Component {
public:
    // The most loops of one clip whose events fire in one frame.
    static constexpr int kMaxEventPasses = 4;

    // The controller's content path, loaded at creation when no controller is set.
    std::string controllerPath;

    void OnCreate() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Switches a layer to a state at once (no fade), from a normalised time.
    // An unknown state or layer is logged and changes nothing.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    // Sets a boolean parameter; an unknown name is logged once.
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;
    // Weight 0..1 of a layer above the first (the first always shows fully).
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // The state a layer is in (the target of a running fade), "" when none.
    const std::string& CurrentStateName(int layer = 0) const;
    // Normalised time of the layer's current state: passes completed plus the fraction.
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    int LayerCount() const { return int(layers_.size()); }

    // Finds the controller's joints again, below rig (this object when null), for
    // a rig built, rebuilt or taken away while the animator runs. Joints found
    // only now take the pose of the last evaluation at once, as though they had
    // been there all along: a character may animate without a body far away and
    // get one when it comes near, or when it is knocked while held.
    void Rebind(SceneObject* rig = nullptr);
    // Puts the joints found back in the rest pose they had when found (the
    // rotations, and the positions the clips offset): a rig handed on to
    // another animator is found as it was built.
    void RestoreRest();

    // Advances by dt seconds and writes the pose; the animation system calls this.
    void Evaluate(float dt);
    // Hints for a walk over many animators, in this order: ask for this
    // animator, then for its joint tables, then for its joints' transforms.
    void PrefetchSelf() const;
    void PrefetchTable() const;
    void PrefetchJoints() const;

private:
    struct LayerState {
        int state = -1;
        float time = 0.0f;  // seconds into the state (speed applied)
        int previous = -1;  // the state fading out, or -1
        float previousTime = 0.0f;
        float fade = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
        // The loops of the current state's clip completed, as last worked out: a guess for the next frame.
        mutable double passes = 0.0;
    };
    struct Joint {
        Handle<SceneObject> object;
        glm::quat rest{1, 0, 0, 0};
        glm::vec3 restPosition{0.0f};
    };
    struct PendingEvent {
        int clip;
        int index;
    };

    // Loads controllerPath when no controller is set yet; false when there is none.
    // Throws AnimationContentError when the controller file is missing or bad.
    bool Ready();
    void Reset();
    void Bind();
    void Warn(const std::string& what);
    void Enter(LayerState& layer, int state, float seconds);
    void Transition(int layerIndex);
    void Advance(int layerIndex, float dt, std::vector<PendingEvent>& events);
    // Whether a layer adds to the pose (it has a state, and weight above the first).
    bool Poses(int layerIndex) const;
    // Adds a layer to the pose; `last` when no layer above it poses.
    void Pose(int layerIndex, bool last);
    float ClipSeconds(int state, int layerIndex, float time, double& passes) const;
    void Fire(const PendingEvent& e);
    // Poses the layers and writes the pose to the joints found.
    void WriteJoints();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<uint8_t> params_;  // the boolean parameters, a byte each
    std::vector<LayerState> layers_;
    // What this animator found in its own hierarchy: a copy (a clone) binds its own joints afresh.
    struct Live {
        std::vector<Joint> joints;
        // Each joint's object, while the world has freed nothing since (null:
        // gone or not found); side by side, as every pose walks them.
        std::vector<SceneObject*> objects;
        // The joints' rest rotations side by side.
        std::vector<glm::quat> rests;
        // The world's free count when the joints were last resolved; none yet.
        uint64_t resolvedAt = ~uint64_t(0);
        uint32_t resolvedCount = 0;  // joints found then
        bool bound = false;
        bool evaluated = false;
        // What was warned about, once each; rare, so kept apart.
        std::unique_ptr<std::vector<std::string>> warned;
        Handle<SceneObject> rig;  // where the joints are looked for, when not this object
        // The layers as the last evaluation left them: the pose it wrote, or would have.
        std::vector<LayerState> posed;
    };
    Live& live() { return live_.value; }
    const Live& live() const { return live_.value; }
    NotCopied<Live> live_;
};

}  // namespace bb
