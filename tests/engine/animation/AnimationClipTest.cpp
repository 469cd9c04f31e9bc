#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/math/QuatBatch.h"
#include "engine/core/objects/Transform.h"

namespace bb {
namespace {

bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A compiled clip turning a rig's rests straight must give, once normalised,
// glm's own rest times the unnormalised sample, to the bit.
void ExpectTurnedRestsMatchTheSample(const AnimationClip& clip, float at, int joints, const std::string& what) {
    std::vector<glm::quat> rests, turned, sampled(size_t(joints), glm::quat(1, 0, 0, 0));
    for (int j = 0; j < joints; ++j) rests.push_back(glm::normalize(QuatFromEuler({float(j * 29), 40.0f, float(-j)})));
    std::vector<glm::vec3> off(size_t(joints), glm::vec3(7.0f)), sampledOff = off;
    clip.Sample(at, sampled.data(), sampledOff.data(), AnimationClip::Blends::Unnormalized);
    for (int j = 0; j < joints; ++j) turned.push_back(rests[size_t(j)] * glm::quat(1, 0, 0, 0));
    clip.TurnRests(at, rests.data(), turned.data(), off.data());
    NormalizeQuats(turned.data(), turned.size());
    for (size_t j = 0; j < size_t(joints); ++j) {
        EXPECT_TRUE(SameBits(turned[j], glm::normalize(rests[j] * sampled[j])))
            << what << ": turned rest of joint " << j << " at " << at;
        EXPECT_TRUE(SameBits(off[j], sampledOff[j])) << what << ": offset of joint " << j << " at " << at;
    }
}

// Every track of a clip sampled at once must give each track's own value, to
// the bit: poses feed the ragdolls and the traces.
void ExpectSampleMatchesTrackByTrack(const AnimationClip& clip, const std::string& what) {
    int joints = 0;
    std::vector<float> times = {-1.0f, 0.0f, clip.length, clip.length + 0.5f};
    for (const JointTrack& t : clip.tracks) {
        joints = std::max(joints, t.joint + 1);
        for (const std::vector<float>* keys : {&t.rotationTimes, &t.offsetTimes})
            for (float k : *keys) times.insert(times.end(), {k, std::nextafter(k, -1.0f), std::nextafter(k, 1e9f)});
    }
    for (int i = 0; i <= 97; ++i) times.push_back(clip.length * float(i) / 97.0f);
    for (float at : times) {
        if (!clip.keyTimes.empty()) ExpectTurnedRestsMatchTheSample(clip, at, joints, what);
        std::vector<glm::quat> rot(size_t(joints), glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
        std::vector<glm::vec3> off(size_t(joints), glm::vec3(7.0f));
        clip.Sample(at, rot.data(), off.data());
        for (const JointTrack& t : clip.tracks) {
            const size_t j = size_t(t.joint);
            if (!t.rotations.empty()) {
                EXPECT_TRUE(SameBits(rot[j], AnimationClip::SampleRotation(t, at)))
                    << what << ": rotation of joint " << j << " at " << at;
            }
            if (!t.offsets.empty()) {
                EXPECT_TRUE(SameBits(off[j], AnimationClip::SampleOffset(t, at)))
                    << what << ": offset of joint " << j << " at " << at;
            }
        }
    }
}

TEST(AnimationClip, SamplingEveryTrackAtOnceGivesEachTracksOwnBits) {
    for (const char* path : {"animation/crowd", "animation/player", "animation/finalNPC"}) {
        const auto controller = AnimatorController::Load(path);
        for (const AnimationClip& clip : controller->clips)
            ExpectSampleMatchesTrackByTrack(clip, path + (" " + clip.name));
    }
}

// Tracks with their own times, shared times, one key, two keys at one time,
// offsets only, and more key lists and blends than one sampling batches.
TEST(AnimationClip, SamplingOddTracksAtOnceGivesEachTracksOwnBits) {
    AnimationClip clip;
    clip.length = 2.0f;
    for (int j = 0; j < 40; ++j) {
        JointTrack t;
        t.joint = (j * 7) % 40;
        const float shift = j % 3 == 0 ? 0.0f : 0.01f * float(j);
        t.rotationTimes = {0.0f, 0.5f + shift, 1.0f + shift, 2.0f};
        if (j % 5 == 1) t.rotationTimes = {0.7f};
        if (j % 5 == 2) t.rotationTimes = {0.0f, 1.0f, 1.0f, 2.0f};
        for (size_t k = 0; k < t.rotationTimes.size(); ++k)
            t.rotations.push_back(QuatFromEuler({float(j * 11 + k * 37), float(k * 90), float(j) - 20.0f}));
        if (j % 4 == 3) {
            t.rotations.clear();
            t.rotationTimes.clear();
        }
        if (j % 2 == 0) {
            t.offsetTimes = {0.25f, 1.5f + shift};
            t.offsets = {{0.1f * float(j), 0, 0}, {0, -0.3f, 0.01f * float(j)}};
        }
        clip.tracks.push_back(t);
    }
    ExpectSampleMatchesTrackByTrack(clip, "uncompiled");
    clip.Compile();
    ASSERT_GT(clip.keyTimes.size(), 16u);
    ExpectSampleMatchesTrackByTrack(clip, "compiled");
}

// A looping clip's time is the library's fmod to the bit however many loops
// have passed, on the multiples of the length and either side of them too.
TEST(AnimationClip, ALoopingClipWrapsItsTimeExactlyAsFmod) {
    for (float length : {0.55f, 0.6f, 1.0f, 1.3f, 2.4f, 3.0f, 0.001f, 3600.0f}) {
        AnimationClip clip;
        clip.length = length;
        std::vector<float> times = {0.0f, -0.0f, length, 1e-30f, 1e30f, 16777216.0f, -1.0f};
        for (int k : {1, 2, 3, 7, 100, 4095, 65536, 1 << 20, 1 << 29, 1 << 30})
            for (float f : {0.0f, 0.5f, 0.999999f}) {
                const float at = (float(k) + f) * length;
                times.insert(times.end(), {at, std::nextafter(at, 0.0f), std::nextafter(at, 1e38f)});
            }
        for (int i = 0; i < 5000; ++i) times.push_back(float(i) * (1.0f / 60.0f) * 7.3f);
        // A guess at the loops completed, carried from call to call as a
        // frame's animator does, or plainly wrong, gives the same time.
        double carried = 0;
        for (float at : times) {
            const float want = std::fmod(at, length), got = clip.ClipTime(at);
            EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << at << " in a clip of " << length << ": " << got;
            const double right = std::floor(double(at) / double(length));
            for (double guess : {carried, -1.0, 0.0, right - 1, right, right + 1, 1e12}) {
                const float hinted = clip.ClipTime(at, guess);
                EXPECT_EQ(std::memcmp(&want, &hinted, sizeof want), 0)
                    << at << " in a clip of " << length << " with a guess: " << hinted;
            }
            clip.ClipTime(at, carried);
        }
    }
    AnimationClip once;
    once.length = 0.5f;
    once.loop = false;
    EXPECT_EQ(once.ClipTime(0.25f), 0.25f);
    EXPECT_EQ(once.ClipTime(7.0f), 0.5f);
}

}  // namespace
}  // namespace bb
