#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/math/QuatLane.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

// One joint's keys in a clip. Rotations are applied on top of the joint's
// rest rotation and offsets are added to its rest position, so a clip fits
// any rig with the same joint names whatever its proportions.
struct JointTrack {
    int joint = -1;  // index into the controller's joint names
    std::vector<float> rotationTimes;
    std::vector<glm::quat> rotations;
    std::vector<float> offsetTimes;
    std::vector<glm::vec3> offsets;
    // Where the clip's Compile put these times in its keyTimes; -1 until then.
    int rotationKeys = -1;
    int offsetKeys = -1;
};

// An operation called by name on the components of the animator's object
// when the clip's normalised time passes `time`, once per pass.
struct ClipEvent {
    float time = 0.0f;  // normalised, 0..1
    std::string function;
    OpArg arg;
};

// A procedural clip: joint rotations (and a few offsets) keyed over time.
// Between two keys the value eases in and out, which suits keys placed at the
// extremes of a swing.
struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = true;
    std::vector<JointTrack> tracks;
    std::vector<ClipEvent> events;  // sorted by time
    // The distinct key times of the tracks. A clip's tracks mostly share
    // theirs, so where a time falls among them is found once for all.
    std::vector<std::vector<float>> keyTimes;
    // Compile's flat copy of the tracks, read by TurnRests: each keyed joint,
    // its key times (an index into keyTimes) and its first key in the values.
    struct Keyed {
        uint32_t joint, times, first;
    };
    std::vector<Keyed> keyedRotations, keyedOffsets;
    std::vector<glm::quat> rotationValues;
    // Beside each rotation key, the next one on its side (OnSideOf): the
    // shorter arc between two keys is chosen once, not every frame.
    std::vector<glm::quat> rotationTowards;
    std::vector<glm::vec3> offsetValues;
    // The joints of its controller that no rotation track keys; the
    // controller lists them once it has read every clip.
    std::vector<uint32_t> unkeyedJoints;

    // Gathers keyTimes and points the tracks at them; call once the tracks are in.
    void Compile();
    // Seconds into the clip at `seconds` of play: wrapped into the clip when
    // it loops (exactly std::fmod), held at its end when it does not.
    float ClipTime(float seconds) const;
    // The same, given a guess at the loops completed (the last frame's), which
    // it brings up to date: a right guess spares a division. Any guess gives
    // the same time.
    float ClipTime(float seconds, double& passes) const;

    // The rotation of a track at `seconds` (clamped into the clip).
    static glm::quat SampleRotation(const JointTrack& track, float seconds);
    static glm::vec3 SampleOffset(const JointTrack& track, float seconds);
    // Every track at `seconds`, into rotations and offsets indexed by joint
    // (the joints no track keys are left alone); the same values, bit for
    // bit, as SampleRotation and SampleOffset track by track. Unnormalised,
    // a rotation between two keys is left as the blend before its
    // normalisation, for a caller that turns and normalises it anyway.
    enum class Blends { Normalized, Unnormalized };
    void Sample(float seconds, glm::quat* rotations, glm::vec3* offsets, Blends blends = Blends::Normalized) const;
    // The clip shown alone, straight onto a rig: turned[j] = rests[j] * the
    // rotation of joint j at `seconds`, unnormalised, for each joint a track
    // keys, and its offset as Sample gives it; the joints no track keys are
    // left alone. Normalised (NormalizeQuats), bit for bit what Sample,
    // unnormalised, and MultiplyNormalizeQuats give, without the copies.
    void TurnRests(float seconds, const glm::quat* rests, glm::quat* turned, glm::vec3* offsets) const;
};

}  // namespace bb
