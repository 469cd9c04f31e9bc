/*
 * Runs the sound manager as a pool of audio sources inside an engine context. The fixture builds
 * the manager over two usable child sources; the tests play clips, run frames of a sixtieth of a
 * second to let time pass, and look at which source was taken and what state it is in. Sound cues
 * and sound sets are given no manager, yet their sounds come out of the same pool. Settings travel
 * another way: they are written to the stored preferences and checked on the mixer. Objects that
 * are destroyed need a flush before their absence can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Wav.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Log.h"
#include "engine/storage/PrefsStore.h"
#include "src/sound/SoundCue.h"
#include "src/sound/SoundManager.h"
#include "src/sound/SoundSet.h"

#include <fstream>

#include "engine/core/runtime/Trace.h"

namespace bb::game {
namespace {

// The length comes from the sample count: 0.25 seconds at 8000 samples a second is 2000 samples.
// The name "tone" is what the trace test later finds as the clip.
std::shared_ptr<AudioClip> Tone(double seconds) {
    std::vector<int16_t> samples(size_t(seconds * 8000), 1000);
    return AudioClip::FromWav("tone", EncodeWav16(samples, 8000));
}

// A manager object with three children, the first and last carrying sources.
class Sounds : public ::testing::Test {
protected:
    // The children are made before the manager is added, because it gathers its pool at that
    // moment. The object without a source and the grandchild are there to be left out.
    void SetUp() override {
        SceneObject& root = EngineWorld().CreateObject("Sound Manager");
        EngineWorld().CreateObject("Music", &root).AddComponent<AudioSource>();
        EngineWorld().CreateObject("Not a source", &root);
        SceneObject& fx = EngineWorld().CreateObject("Effects", &root);
        fx.AddComponent<AudioSource>();
        EngineWorld().CreateObject("Grandchild", &fx).AddComponent<AudioSource>();
        manager = &root.AddComponent<SoundManager>();
    }
    // Each frame advances a fixed step, so 30 frames are half a second however fast the test runs.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
    }
    std::vector<std::string> PoolNames() const {
        std::vector<std::string> out;
        for (const auto& h : manager->Sources()) out.push_back(h.Get()->Object().Name());
        return out;
    }
    SoundManager* manager = nullptr;
    // The short clip ends within 16 frames; the long one outlasts the frames run in the tests that
    // play it.
    std::shared_ptr<AudioClip> shortClip = Tone(0.25), longClip = Tone(5.0);
};

TEST_F(Sounds, ThePoolStartsWithTheDirectChildrensSourcesAndReusesTheFirstFreeOne) {
    EXPECT_EQ(SoundManager::Instance(), manager);
    EXPECT_TRUE(manager->Object().SurvivesLoads());
    EXPECT_EQ(PoolNames(), (std::vector<std::string>{"Music", "Effects"}));
    // The pool holds handles, and the references returned here are to the sources themselves, so
    // they can still be used after the pool has grown.
    AudioSource& a = manager->PlaySound(shortClip, 0.5f, false, 0.0f);
    AudioSource& b = manager->PlaySound(longClip, 1.0f, false, 0.0f);
    AudioSource& c = manager->PlaySound(longClip, 1.0f, true, 0.0f);  // all busy: the pool grows
    EXPECT_EQ(&a, manager->Sources()[0].Get());
    EXPECT_EQ(&b, manager->Sources()[1].Get());
    ASSERT_EQ(manager->Sources().size(), 3u);
    EXPECT_EQ(c.Object().Parent(), &manager->Object());
    EXPECT_TRUE(c.Loop());
    EXPECT_FLOAT_EQ(a.Volume(), 0.5f);
    AudioSource& d = manager->PlaySound(longClip, 1.0f, false, 0.0f);
    EXPECT_EQ(manager->Sources().size(), 4u);
    EXPECT_EQ(&d, manager->Sources()[3].Get());
    // Once the short sound is over, the next one goes to the first free source, not the newest.
    Frames(16);
    // 16 frames are about 0.267 seconds, just past the short clip's 0.25. Only the first source is
    // free by then, so the pool stays at four.
    EXPECT_EQ(&manager->PlaySound(shortClip, 1.0f, false, 0.0f), &a);
    EXPECT_EQ(manager->Sources().size(), 4u);
}

TEST_F(Sounds, ASourceThatCannotPlayIsPassedOver) {
    // The two ways a source can be unable to play: its object is inactive, or the source itself is
    // disabled. With both passed over, a third has to be made.
    manager->Sources()[0].Get()->Object().SetActive(false);
    manager->Sources()[1].Get()->SetEnabled(false);
    AudioSource& s = manager->PlaySound(shortClip, 1.0f, false, 0.0f);
    EXPECT_EQ(manager->Sources().size(), 3u);
    EXPECT_EQ(&s, manager->Sources()[2].Get());
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(Sounds, DelaysOfZeroOrLessStartAtOnceAndAPositiveOneLater) {
    const struct {
        float delay;
        int framesSilent;  // frames before the sound is heard
    } cases[] = {{0.0f, 0}, {-1.0f, 0}, {0.5f, 30}};
    for (const auto& c : cases) {
        // Frees the source of the case before; the long clip would otherwise still hold it.
        manager->StopAllSounds();
        AudioSource& s = manager->PlaySound(longClip, 1.0f, false, c.delay);
        EXPECT_TRUE(s.IsPlaying()) << c.delay;  // scheduled counts as playing: the source is taken
        // For the half-second delay this runs 29 frames, about 0.483 seconds, so the sound is
        // still waiting. The two frames after it pass the 0.5 mark. Without a delay no frame runs
        // here, and the time is still 0.
        Frames(c.framesSilent > 0 ? c.framesSilent - 1 : 0);
        EXPECT_EQ(s.Time(), 0.0) << c.delay;
        Frames(2);
        EXPECT_GT(s.Time(), 0.0) << c.delay;
    }
}

TEST_F(Sounds, APlayAfterPauseAllTakesTheFirstPausedSource) {
    AudioSource& a = manager->PlaySound(longClip, 1.0f, false, 0.0f);
    manager->PlaySound(longClip, 1.0f, false, 0.0f);
    manager->PauseAllSounds();
    // A paused source counts as free, so the new clip replaces the paused one for good. Resuming
    // afterwards brings back only the second sound, while the first source goes on with its new
    // clip.
    AudioSource& next = manager->PlaySound(shortClip, 1.0f, false, 0.0f);
    EXPECT_EQ(&next, &a);
    EXPECT_EQ(a.Clip(), shortClip);
    EXPECT_TRUE(a.IsPlaying());
    manager->UnPauseAllSounds();
    EXPECT_TRUE(manager->Sources()[1].Get()->IsPlaying());
}

TEST_F(Sounds, StoppingByLoopFlagLeavesTheOtherKindPlaying) {
    AudioSource& music = manager->PlaySound(longClip, 1.0f, true, 0.0f);
    AudioSource& shot = manager->PlaySound(longClip, 1.0f, false, 0.0f);
    manager->StopLoopingSounds();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(shot.IsPlaying());
    manager->PlaySound(longClip, 1.0f, true, 0.0f);
    manager->StopNonLoopingSounds();
    EXPECT_TRUE(music.IsPlaying());  // the looping sound took the first free source again
    EXPECT_FALSE(shot.IsPlaying());
}

TEST_F(Sounds, ASecondManagerLogsItsObjectAndRemovesItselfAndANewOneMayComeLater) {
    // The capture has to exist before the second manager is added, since the error is logged while
    // that happens.
    LogCapture log;
    SceneObject& other = EngineWorld().CreateObject("Level Sounds");
    EngineWorld().CreateObject("Pre-made", &other).AddComponent<AudioSource>();
    other.AddComponent<SoundManager>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "there was an anaother sound manager on Level Sounds"));
    // Removal is deferred, so the world is flushed before looking for the component. Only the
    // duplicate component goes; its object stays and is used again below.
    EngineWorld().FlushDestroyed();
    EXPECT_EQ(SoundManager::Instance(), manager);
    EXPECT_EQ(other.GetComponent<SoundManager>(), nullptr);
    EXPECT_FALSE(other.SurvivesLoads());
    EngineWorld().Destroy(manager->Object());
    EngineWorld().FlushDestroyed();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    // With no manager left, the same object may now hold one. Its pool is the single source made
    // under it earlier.
    SoundManager& later = other.AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), &later);
    EXPECT_EQ(later.Sources().size(), 1u);
}

TEST_F(Sounds, TheSoundSettingIsStoredAndMutesTheMixerWithoutStoppingSounds) {
    AudioSource& music = manager->PlaySound(longClip, 1.0f, true, 0.0f);
    EXPECT_TRUE(SoundManager::IsSoundOn());
    manager->ToggleSound();
    EXPECT_FALSE(SoundManager::IsSoundOn());
    // The stored flag is the reverse of the setting: 1 means the sound is off.
    EXPECT_EQ(Prefs().GetInt(SoundManager::PREFS_SOUND_OFF), 1);
    EXPECT_EQ(AudioMixer::Get().MasterVolume(), 0.0f);
    EXPECT_TRUE(music.IsPlaying());
    // A manager made on a later start reads the stored setting.
    AudioMixer::Get().SetMasterVolume(1.0f);
    // The volume was put back to 1 above, so the 0 seen below must come from the new manager
    // reading the stored flag. The old manager has to be gone first, or the new one would remove
    // itself as a duplicate.
    EngineWorld().Destroy(manager->Object());
    EngineWorld().FlushDestroyed();
    EngineWorld().CreateObject("Sound Manager").AddComponent<SoundManager>();
    EXPECT_EQ(AudioMixer::Get().MasterVolume(), 0.0f);
    SoundManager::SetSoundOn(true);
    EXPECT_EQ(AudioMixer::Get().MasterVolume(), 1.0f);
}

TEST_F(Sounds, ACueGoesThroughTheManagerAndALoopingCueStopsWithItsScene) {
    SceneObject& level = EngineWorld().CreateObject("Level");
    auto& cue = level.AddComponent<SoundCue>();
    cue.clip = "audio/coin.ogg";
    cue.loop = true;
    cue.OnCreate();  // the clip field is set after creation here
    cue.Play();
    AudioSource* src = cue.Source();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src, manager->Sources()[0].Get());
    EXPECT_TRUE(src->IsPlaying());
    // The source belongs to the manager's pool and not to the level, so it outlives the level and
    // can still be asked whether it plays.
    EngineWorld().Destroy(level);
    EngineWorld().FlushDestroyed();
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(Sounds, TheStoredVolumesSetTheMusicAndEffectsBusesWithinAFrame) {
    // Written as the settings panel writes them; out-of-range values are held to 0..100.
    const struct {
        int music, effects;
        float musicBus, effectsBus;
    } cases[] = {{40, 100, 0.4f, 1.0f}, {0, 55, 0.0f, 0.55f}, {250, -3, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        Prefs().SetInt(SoundManager::PREFS_MUSIC_VOLUME, c.music);
        Prefs().SetInt(SoundManager::PREFS_EFFECTS_VOLUME, c.effects);
        // The stored values reach the buses during a frame, not when they are written. Stored 40
        // becomes 0.4; 250 is held to 100 and gives 1, and -3 is held to 0.
        Frames(1);
        EXPECT_FLOAT_EQ(AudioMixer::Get().BusVolume(AudioBus::Music), c.musicBus) << c.music;
        EXPECT_FLOAT_EQ(AudioMixer::Get().BusVolume(AudioBus::Effects), c.effectsBus) << c.effects;
    }
    // Without the keys, the defaults: music a little under the effects.
    Prefs().DeleteKey(SoundManager::PREFS_MUSIC_VOLUME);
    Prefs().DeleteKey(SoundManager::PREFS_EFFECTS_VOLUME);
    Frames(1);
    EXPECT_FLOAT_EQ(AudioMixer::Get().BusVolume(AudioBus::Music), 0.8f);
    EXPECT_FLOAT_EQ(AudioMixer::Get().BusVolume(AudioBus::Effects), 1.0f);
}

TEST_F(Sounds, AMusicCuePlaysOnTheMusicBusAndStopsWithItsScreen) {
    SceneObject& screen = EngineWorld().CreateObject("Home Screen");
    auto& cue = screen.AddComponent<SoundCue>();
    cue.clip = "audio/menu.ogg";
    cue.loop = true;
    cue.music = true;
    cue.OnCreate();
    cue.Play();
    AudioSource* src = cue.Source();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->Bus(), AudioBus::Music);
    // Deactivating the screen is enough: the cue stops its sound at once, with no frame or flush
    // between.
    screen.SetActive(false);
    EXPECT_FALSE(src->IsPlaying());
    // The source goes back to the pool and takes the bus of its next sound.
    EXPECT_EQ(manager->PlaySound(shortClip, 1.0f, false, 0.0f).Bus(), AudioBus::Effects);
}

TEST_F(Sounds, EverySoundAskedForAndStoppedIsTraced) {
    const std::string path = ::testing::TempDir() + "/bb_sound_trace.jsonl";
    ASSERT_TRUE(EngineTrace().Open(path));
    auto coin = AudioClip::Load("audio/coin.ogg");
    manager->PlaySound(coin, 1.0f, false, 0.0f);
    // The half-second delay keeps this sound waiting, so the first stop below meets one that has
    // not been heard yet.
    AudioSource& loop = manager->PlaySound(longClip, 1.0f, true, 0.5f);
    manager->StopSound(&loop);  // still waiting: a stop
    manager->StopSound(&loop);  // already stopped: nothing
    Frames(30);                 // the coin has ended by itself: no stop
    manager->StopAllSounds();
    // The trace is closed before it is read, so that its lines are in the file.
    EngineTrace().Close();
    std::ifstream in(path);
    // Keeps only the sound lines and cuts each one down to the part from "op" on, so whatever
    // stands before it need not match.
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (l.find("\"kind\":\"sound\"") != std::string::npos) lines.push_back(l.substr(l.find("\"op\"")));
    // Five calls leave three lines: two plays and one stop. The repeated stop and the final stop
    // of everything find nothing playing or waiting.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"\"op\":\"play\",\"clip\":\"audio/coin.ogg\"}",
                                        "\"op\":\"play\",\"clip\":\"tone\"}", "\"op\":\"stop\",\"clip\":\"tone\"}"}));
}

// A player object whose child holds a sound set, as the player's template has it.
class SoundSets : public Sounds {
protected:
    // The fields are filled in after the component was added, so creation is run again by hand to
    // make it read them. The set sits on a child because the scale is taken from the body above
    // it.
    SoundSet& Make(const std::string& choose, int count) {
        SceneObject& body = EngineWorld().CreateObject("Player");
        SceneObject& child = EngineWorld().CreateObject("Knock Sounds", &body);
        SoundSet& set = child.AddComponent<SoundSet>();
        set.clips = "audio/pop#.ogg";
        set.count = count;
        set.choose = choose;
        set.OnCreate();
        return set;
    }
    // Gives the last busy source in pool order, which is the newest sound only while no later
    // source is still busy with an older one.
    static std::string PlayedClip(SoundManager& m) {
        std::string last;
        for (const auto& h : m.Sources())
            if (h.Get()->IsPlaying() && h.Get()->Clip()) last = h.Get()->Clip()->Path();
        return last;
    }
};

TEST_F(SoundSets, KnocksInQuickSuccessionClimbAndAPauseStartsAgain) {
    SoundSet& set = Make("streak", 8);
    // Gaps of up to 0.9 seconds below stay inside this window and climb; the gap of 1.5 goes past
    // it and starts again at variant 0.
    set.streakWindow = 1.0f;
    // Seconds waited before each play, and the variant it takes.
    const struct {
        double wait;
        int variant;
    } steps[] = {{0, 0}, {0.3, 1}, {0.9, 2}, {0.1, 3}, {1.5, 0}, {0.2, 1}};
    for (const auto& st : steps) {
        // Adding a half rounds to the nearest frame, so a product that falls just under a whole
        // number does not lose one: 0.3 seconds gives 18.
        Frames(int(st.wait * 60 + 0.5));
        // Asking for the next variant does not use it up: the play that follows must take the same
        // one.
        EXPECT_EQ(set.NextVariant(), st.variant) << st.wait;
        set.Play();
        EXPECT_EQ(PlayedClip(*manager), set.VariantPath(st.variant));
    }
    // A long streak stays on the top note.
    for (int i = 0; i < 10; ++i) set.Play();
    // The steps above end on variant 1, so six plays climb from 2 to 7 and the other four stay at
    // 7, the last of eight.
    EXPECT_EQ(set.NextVariant(), 7);
}

TEST_F(SoundSets, ABiggerBodyTakesAHeavierVariant) {
    SoundSet& set = Make("scale", 6);
    // The cases fit one variant for each half unit of scale above 1: 1.5 gives 1, 2.5 gives 3 and
    // 3.5 gives 5. Smaller bodies are held to 0 and larger ones to the last variant.
    const struct {
        float scale;
        int variant;
    } cases[] = {{0.5f, 0}, {1.0f, 0}, {1.2f, 0}, {1.5f, 1}, {2.5f, 3}, {3.5f, 5}, {9.0f, 5}};
    for (const auto& c : cases) {
        set.Object().Parent()->GetTransform().SetLocalScale(glm::vec3(c.scale));
        EXPECT_EQ(set.NextVariant(), c.variant) << c.scale;
    }
}

}  // namespace
}  // namespace bb::game
