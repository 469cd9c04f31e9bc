/*
 * Checks audio sources by the engine's clock instead of by what is heard: a test plays, pauses or
 * delays a source, runs frames of fixed length and reads IsPlaying and Time. The fixture's clip is
 * a generated tone of exactly one second, so its end falls on a known frame. Further tests cover
 * the WAV parser, clips loaded from files and shared by path, the shipped effects, a source
 * authored in a blueprint, and cloning.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Wav.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Log.h"

namespace bb::test {

namespace {
// Builds a square wave with a period of 40 samples, which is 200 Hz at this rate. The length
// follows from the sample count: 0.5 s gives 4000 samples. It is encoded and read back as a WAV,
// so no file is needed.
std::shared_ptr<AudioClip> Tone(double seconds) {
    const int rate = 8000;
    std::vector<int16_t> samples(size_t(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i % 40) < 20 ? 3000 : -3000);
    return AudioClip::FromWav("tone", EncodeWav16(samples, rate));
}
}  // namespace

// Runs under the dummy driver (the test environment sets it); every check
// must also hold when no device opens at all, since the state follows the clock.
class AudioSources : public ::testing::Test {
protected:
    void SetUp() override {
        LogCapture quiet;  // a machine without any device warns once
        InstallAudio(Ctx());
    }
    // Makes a new object on each call, all sharing the fixture's clip, so one test can hold
    // several independent sources.
    AudioSource& Source(const char* name = "Sound") {
        AudioSource& s = EngineWorld().CreateObject(name).AddComponent<AudioSource>();
        s.SetClip(clip);
        return s;
    }
    // Advances by whole frames of 1/50 s, so that times land exactly.
    void Wait(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a product that lands just under a whole
        // number does not lose a frame.
        for (int i = 0, n = int(seconds * 50 + 0.5); i < n; ++i) RunFrame(Ctx(), 0.02);
    }
    std::shared_ptr<AudioClip> clip = Tone(1.0);
};

// 0.98 s is 49 frames, and the 50th reaches the clip's length and ends the one-shot. The loop is
// still going after 4 s and stops only when told to, which also returns its time to 0.
TEST_F(AudioSources, AOneShotPlaysForItsLengthAndALoopUntilStopped) {
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 1.0, 1e-9);
    AudioSource& once = Source("once");
    AudioSource& loop = Source("loop");
    loop.SetLoop(true);
    EXPECT_FALSE(once.IsPlaying());
    once.Play();
    loop.Play();
    Wait(0.98);
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_NEAR(once.Time(), 0.98, 1e-6);
    Wait(0.02);
    EXPECT_FALSE(once.IsPlaying()) << "ends when its length has played";
    Wait(3.0);
    EXPECT_TRUE(loop.IsPlaying());
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(loop.Time(), 0.0);
}

// Time spent paused does not count: 0.4 s before the pause and 0.5 s after it leave 0.1 s of the
// clip, although more than 5 s have passed.
TEST_F(AudioSources, PauseKeepsThePlaceAndUnPauseGoesOn) {
    AudioSource& s = Source();
    s.Play();
    Wait(0.4);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying()) << "a paused source is not playing";
    EXPECT_TRUE(s.IsPaused());
    Wait(5.0);
    EXPECT_NEAR(s.Time(), 0.4, 1e-6);
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    Wait(0.5);
    EXPECT_TRUE(s.IsPlaying());
    Wait(0.1);
    EXPECT_FALSE(s.IsPlaying());

    s.UnPause();  // nothing to resume
    EXPECT_FALSE(s.IsPlaying());
}

// A waiting source reports itself as playing but its time stays at 0 until the delay is over. The
// clip then runs its full second, so the delay is not taken out of its length. A negative delay
// acts as none.
TEST_F(AudioSources, ADelayedPlayIsBusyAtOnceAndSoundsLater) {
    struct Case {
        float delay;
        double soundsAfter;
    };
    for (const Case k : {Case{0.5f, 0.5}, Case{0.0f, 0.0}, Case{-2.0f, 0.0}}) {
        AudioSource& s = Source();
        s.PlayDelayed(k.delay);
        EXPECT_TRUE(s.IsPlaying()) << "delay " << k.delay << ": counts as busy while waiting";
        Wait(k.soundsAfter);
        EXPECT_NEAR(s.Time(), 0.0, 1e-6) << "delay " << k.delay;
        Wait(0.2);
        EXPECT_NEAR(s.Time(), 0.2, 1e-6) << "delay " << k.delay;
        Wait(0.8);
        EXPECT_FALSE(s.IsPlaying()) << "delay " << k.delay;
    }
}

// 0.4 s of the 1 s delay pass before the pause, leaving 0.6 s. After 0.58 s more the clip has not
// begun, and another 0.1 s uses up the last 0.02 s of delay and plays 0.08 s.
TEST_F(AudioSources, PausingDuringTheDelayKeepsTheRestOfIt) {
    AudioSource& s = Source();
    s.PlayDelayed(1.0f);
    Wait(0.4);
    s.Pause();
    Wait(2.0);
    s.UnPause();
    Wait(0.58);
    EXPECT_NEAR(s.Time(), 0.0, 1e-6);
    Wait(0.1);
    EXPECT_NEAR(s.Time(), 0.08, 1e-6);
}

TEST_F(AudioSources, PlayingAPausedSourceStartsTheNewClipFromTheTop) {
    AudioSource& s = Source();
    s.SetLoop(true);
    s.Play();
    Wait(0.3);
    s.Pause();
    s.SetLoop(false);
    s.SetClip(Tone(0.5));
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    // If the old one-second clip or its looping were still in effect, the source would be playing
    // at this point.
    Wait(0.5);
    EXPECT_FALSE(s.IsPlaying()) << "the new, shorter clip has ended";
}

// No source may be dropped or cut off because many others are already playing.
TEST_F(AudioSources, ManySoundAtOnce) {
    std::vector<AudioSource*> all;
    for (int i = 0; i < 70; ++i) {
        all.push_back(&Source());
        all.back()->SetLoop(true);
        all.back()->Play();
    }
    Wait(0.1);
    for (AudioSource* s : all) EXPECT_TRUE(s->IsPlaying());
    // The channel count is checked only when a device has opened; the playing states above must
    // hold without one.
    if (AudioMixer::Get().IsOpen()) {
        EXPECT_GE(AudioMixer::Get().ChannelCount(), 70);
    }
}

TEST_F(AudioSources, DeactivatingOrDestroyingStopsTheSound) {
    AudioSource& s = Source();
    s.SetLoop(true);
    s.Play();
    // Deactivating stops the sound for good: making the object active again does not resume it.
    s.Object().SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    s.Object().SetActive(true);
    {
        LogCapture log;
        s.Object().SetActive(false);
        // The refused call is not remembered either, so the source is still stopped after the
        // object becomes active.
        s.Play();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not active")) << "an inactive source cannot play";
        s.Object().SetActive(true);
    }
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSources, PlayingWithoutAClipWarnsAndStaysStopped) {
    AudioSource& s = Source("Silent");
    s.SetClip(nullptr);
    LogCapture log;
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    // The warning has to carry the object's name, so that the source lacking a clip can be found.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Silent"));
}

TEST(AudioClipLoad, SharedPerPathAndBadFilesAreNamed) {
    const std::string dir = ::testing::TempDir();
    const std::string good = dir + "clip_good.wav", bad = dir + "clip_bad.wav";
    // 4410 samples at 44100 Hz are 0.1 s, the length expected below.
    const std::vector<uint8_t> wav = EncodeWav16(std::vector<int16_t>(4410), 44100);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before it is loaded.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), long(wav.size()));
    std::ofstream(bad, std::ios::binary) << "RIFX nonsense";

    auto a = AudioClip::Load(good), b = AudioClip::Load(good);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b) << "loaded once per path";
    EXPECT_NEAR(a->Length(), 0.1, 1e-9);

    LogCapture log;
    // A file that cannot be loaded gives a null clip and a logged error naming it; nothing is
    // thrown.
    EXPECT_EQ(AudioClip::Load(bad), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad + ": not a RIFF WAVE file"));
    EXPECT_EQ(AudioClip::Load(dir + "missing.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.wav"));
}

TEST(WavParse, RejectsWhatTheMixerCannotPlay) {
    // Four samples in two channels are two frames. At 2 bytes a sample they make the 8 bytes of
    // pcm expected below.
    std::vector<uint8_t> wav = EncodeWav16({1, 2, 3, 4}, 8000, 2);
    WavData d;
    std::string error;
    ASSERT_TRUE(ParseWav(wav, d, error)) << error;
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.pcm.size(), 8u);

    struct Case {
        const char* what;
        size_t offset;  // byte to change
        uint8_t value;
        size_t truncate;
        const char* error;
    };
    // The offsets rely on the plain 44-byte header: byte 20 holds the format tag and byte 34 the
    // bits per sample. With 8 bytes of data the file has 52 bytes, so cutting it to 46 leaves a
    // data chunk that promises more than is there, and cutting it to 36 removes that chunk's
    // header.
    const Case cases[] = {
        {"float samples", 20, 3, 0, "unsupported format"},
        {"24-bit", 34, 24, 0, "unsupported format"},
        {"data past the end", 0, 0, 46, "runs past the end"},
        {"no data chunk", 0, 0, 36, "no data chunk"},
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> v = wav;
        // A truncate of 0 means the case changes one byte instead of shortening the file.
        if (k.truncate)
            v.resize(k.truncate);
        else
            v[k.offset] = k.value;
        EXPECT_FALSE(ParseWav(v, d, error)) << k.what;
        EXPECT_NE(error.find(k.error), std::string::npos) << k.what << ": " << error;
    }
}

}  // namespace bb::test

namespace bb::test {

// The sounds the game ships are Ogg files in the content folder, and load with their length.
TEST(AudioContent, EverySoundEffectLoads) {
    for (const char* name : {"pop1", "bump6", "hit", "death", "coin", "punch", "win", "lose", "click"}) {
        const auto clip = AudioClip::Load(std::string("audio/") + name + ".ogg");
        ASSERT_NE(clip, nullptr) << name;
        // The lower bound catches a file that opens but decodes to next to nothing.
        EXPECT_GT(clip->Length(), 0.02) << name;
        EXPECT_LT(clip->Length(), 6.0) << name;  // the win and lose stings ring for a few seconds
    }
}

}  // namespace bb::test

#include <nlohmann/json.hpp>

#include "engine/scene/Blueprint.h"

namespace bb::test {

TEST_F(AudioSources, AnAuthoredSourceLoadsItsClipAndPlaysOnStart) {
    // The authored volume of 3 is outside the range and must come out as 1.
    const nlohmann::json doc = {
        {"objects",
         {{{"id", 1},
           {"name", "Music"},
           {"components",
            {{{"type", "AudioSource"},
              {"fields", {{"clip", "audio/win.ogg"}, {"loop", true}, {"volume", 3}, {"playOnStart", true}}}}}}}}}};
    std::vector<std::string> templates;
    SceneObject& o = Blueprint::Compile(doc, "music", templates).Instantiate();
    AudioSource& s = *o.GetComponent<AudioSource>();
    ASSERT_NE(s.Clip(), nullptr);
    EXPECT_EQ(s.Clip(), AudioClip::Load("audio/win.ogg")) << "shared with every other user of the path";
    EXPECT_FLOAT_EQ(s.Volume(), 1.0f);
    // Instantiating alone plays nothing; playOnStart takes effect once frames run and the
    // component starts.
    EXPECT_FALSE(s.IsPlaying());
    Wait(5.0);
    EXPECT_TRUE(s.IsPlaying()) << "started, and looping past the clip's length";
}

}  // namespace bb::test

namespace bb::test {

// A clone takes the settings and none of the sound: destroying it must not cut
// the original's sound short, and the original's sound is not the clone's.
TEST_F(AudioSources, ACloneOfAPlayingSourceStartsStoppedAndLeavesTheOriginalPlaying) {
    AudioSource& original = Source("original");
    original.SetLoop(true);
    original.SetVolume(0.5f);
    original.Play();
    Wait(0.2);
    SceneObject& copyObject = EngineWorld().Clone(original.Object());
    AudioSource* copy = copyObject.GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_FALSE(copy->IsPaused());
    EXPECT_TRUE(copy->Loop());
    EXPECT_FLOAT_EQ(copy->Volume(), 0.5f);
    EXPECT_EQ(copy->Clip(), clip);
    // Destroying the copy must not reach the original's playback, whose time goes on from 0.2 to
    // 0.4 s.
    EngineWorld().Destroy(copyObject);
    Wait(0.2);
    EXPECT_TRUE(original.IsPlaying());
    EXPECT_NEAR(original.Time(), 0.4, 1e-6);
}

}  // namespace bb::test
