#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/content/ContentError.h"

namespace bb {

// An animation content file that is not valid; the message names the file and the field.
class AnimationContentError : public ContentError {
public:
    using ContentError::ContentError;
};

// One condition of a transition: a boolean parameter must hold a value.
struct TransitionCondition {
    int parameter = 0;
    bool value = true;
};

// A move from one state (or from any state) to another when every condition
// holds, cross-fading over `duration` seconds. With an exit time it waits
// until the source state's normalised time has reached it.
struct AnimatorTransition {
    int from = -1;  // -1: from any state except `to` itself
    int to = 0;
    std::vector<TransitionCondition> conditions;
    float duration = 0.1f;
    float exitTime = -1.0f;  // < 0: none
};

// A state of a layer: a clip (or none, which leaves the layers below showing) at a speed.
struct AnimatorState {
    std::string name;
    int clip = -1;
    float speed = 1.0f;
};

// A layer: its states, the one it starts in, its transitions in priority
// order and its weight when an animator starts. Layers above the first blend
// over the ones below, only on the joints their current clips key.
struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;
    float weight = 1.0f;

    // The index of a state by name, or -1.
    int FindState(std::string_view stateName) const;
};

// An authored controller: boolean parameters, clips and layers of states.
// Immutable once loaded and shared by every animator that plays it.
class AnimatorController {
public:
    std::string name;  // the source it came from
    std::vector<std::string> parameters;
    std::vector<bool> parameterDefaults;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;
    // Every joint some clip keys; tracks refer to these by index.
    std::vector<std::string> joints;
    std::vector<uint32_t> offsetJoints;  // the joints some clip offsets, in joint order

    int FindParameter(std::string_view parameter) const;

    // Builds a controller from its JSON form; throws AnimationContentError
    // naming sourceName and the field for anything malformed. The format:
    //   {"parameters": {"Running": false, ...},
    //    "clips": {"run": {"length": 0.7, "loop": true,
    //                      "tracks": {"UpperLeg.L": {"rotation": [[t, x, y, z], ...],
    //                                                "offset": [[t, x, y, z], ...]}},
    //                      "events": [{"time": 0.5, "function": "Op", "arg": 1}]}},
    //    "layers": [{"name": "Base", "weight": 1, "default": "Idle",
    //                "states": [{"name": "Idle", "clip": "idle", "speed": 1}],
    //                "transitions": [{"from": "*", "to": "Running", "when": {"Running": true},
    //                                 "duration": 0.15, "exitTime": 0.9}]}]}
    // Times are seconds, rotations Euler degrees (x, y, z) on top of the rest pose.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& doc, const std::string& sourceName);
    // Loads "animation/player" (or with ".json") from the content folder,
    // once per context. A missing or bad file is bad content like any other:
    // it throws AnimationContentError naming the file and the field.
    static std::shared_ptr<const AnimatorController> Load(const std::string& contentPath);
};

}  // namespace bb
