/*
 * Drives AudioManager on the silent backend and checks which pool slot holds which clip, how
 * pausing, muting and rising pitch behave, and that the foundation's includes stay within its
 * layer. SetUp makes a camera with the music source and points the mute flags at a map; Make then
 * builds the manager and steps a frame so that it starts. From there a test calls the manager,
 * steps frames to let clips run, and reads the sources. The mute flags and their load and save
 * functions are static, while the map is new for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "foundation/audio/AudioManager.h"
#include "tests/support/TestSupport.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

// Makes a mono clip at 8000 samples a second with one constant value; only its length matters,
// since that decides when a slot falls free. For 0.05 s it holds 400 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds = 1.0f) {
    return AudioClip::Create(name, 1, 8000, std::vector<int16_t>(static_cast<size_t>(8000 * seconds), 1000));
}

class AudioManagerTest : public testing::Test {
protected:
    // The silent output follows game time, so clips end as frames are stepped.
    void TearDown() override {
        // The scene goes first, so that its sources are gone before the output they play on is
        // shut down.
        engine::World::Reset();
        engine::Audio::Shutdown();
    }
    void SetUp() override {
        // The backend is set before Shutdown so that audio finds the silent one chosen when it
        // next starts.
        engine::Settings::Set("audio.backend", "silent");
        engine::Audio::Shutdown();
        auto* camera = engine::SceneObject::Create("Main Camera");
        camera->setTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        music = camera->AddComponent<AudioSource>();
        // With play-on-awake off, a source that plays was started by a call under test.
        music->setPlayOnAwake(false);
        // The saved flags, as the game's wiring gives them.
        AudioManager::LoadMuteFlag = [this](const std::string& key, bool fallback) {
            return Saved(key, fallback);
        };
        AudioManager::SaveMuteFlag = [this](const std::string& key, bool muted) { Save(key, muted); };
    }
    // The fallback lets a test prove that a flag was written: it passes the opposite of the value
    // it expects, and a missing entry then fails.
    bool Saved(const std::string& key, bool fallback) const {
        auto it = saved.find(key);
        return it == saved.end() ? fallback : it->second;
    }
    void Save(const std::string& key, bool muted) { saved[key] = muted; }
    std::map<std::string, bool> saved;
    // The sound player with its main and pitch sources, started.
    AudioManager* Make() {
        // Both sources must exist before the manager starts, because it takes them in component
        // order, the first as main and the second for pitch. The stepped frame runs that start,
        // which adds the pool sources behind them.
        auto* obj = engine::SceneObject::Create("Audio");
        obj->AddComponent<AudioSource>()->setPlayOnAwake(false);
        obj->AddComponent<AudioSource>()->setPlayOnAwake(false);
        auto* m = obj->AddComponent<AudioManager>();
        test::StepFrames(1);
        return m;
    }
    // Slot holding the clip, or -1.
    static int SlotOf(AudioManager& m, const std::shared_ptr<AudioClip>& clip) {
        // Finds the lowest slot with the clip. A slot keeps its clip after it has ended, so a
        // match does not mean that it is playing.
        for (int i = 0; i < m.PoolSize(); ++i)
            if (m.PoolSource(i)->clip() == clip) return i;
        return -1;
    }
    // Covers the main, pitch and pool sources, which share one effects volume; the music source is
    // separate.
    static void ExpectEffectsVolume(AudioManager& m, float v) {
        EXPECT_FLOAT_EQ(m.MainSource()->volume(), v);
        EXPECT_FLOAT_EQ(m.PitchSource()->volume(), v);
        for (int i = 0; i < m.PoolSize(); ++i) EXPECT_FLOAT_EQ(m.PoolSource(i)->volume(), v) << "slot " << i;
    }
    AudioSource* music = nullptr;
};

TEST_F(AudioManagerTest, StartRegistersTakesItsSourcesAndBuildsThePool) {
    engine::LogCapture log;
    AudioManager* m = Make();
    EXPECT_EQ(AudioManager::Manager.get(), m);
    EXPECT_TRUE(log.Contains("START YER ENGINES"));
    auto own = m->sceneObject()->GetComponents<AudioSource>();
    // Two sources from Make plus ten pool slots, so slot i is component i + 2.
    ASSERT_EQ(own.size(), 12u);
    EXPECT_EQ(m->MainSource(), own[0]);
    EXPECT_EQ(m->PitchSource(), own[1]);
    ASSERT_EQ(m->PoolSize(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(m->PoolSource(i), own[static_cast<size_t>(i) + 2]);
}

TEST_F(AudioManagerTest, PlaySoundTakesTheLowestFreeSlotAndDropsWhenFull) {
    AudioManager* m = Make();
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 11; ++i) clips.push_back(Tone("c" + std::to_string(i)));
    for (int i = 0; i < 10; ++i) m->PlaySound(clips[static_cast<size_t>(i)]);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(m->PoolSource(i)->clip(), clips[static_cast<size_t>(i)]);
        EXPECT_TRUE(m->PoolSource(i)->isPlaying());
    }
    // All ten slots are playing, so the eleventh clip is dropped without a log line and without
    // cutting off another sound.
    engine::LogCapture log;
    m->PlaySound(clips[10]);
    EXPECT_EQ(SlotOf(*m, clips[10]), -1);
    EXPECT_TRUE(log.lines().empty());

    // A stopped slot is free again; a slot paused here is not.
    m->PauseSound(clips[1]);
    m->StopSound(clips[3]);
    m->PlaySound(clips[10]);
    // Slot 1 is silent too and comes earlier, but its pause keeps it reserved, so slot 3 is the
    // lowest free one.
    EXPECT_EQ(SlotOf(*m, clips[10]), 3);
    EXPECT_EQ(m->PoolSource(1)->clip(), clips[1]);
    EXPECT_TRUE(m->IsSlotPaused(1));

    // Finished clips free their slots.
    auto shortClip = Tone("short", 0.1f);
    // Seventy frames outlast the one-second clips, so several slots are free and the lowest, 0, is
    // taken.
    test::StepFrames(70);
    m->PlaySound(shortClip);
    EXPECT_EQ(SlotOf(*m, shortClip), 0);
}

TEST_F(AudioManagerTest, PlaySoundLoopingRestartsTheSlotThatHoldsTheClip) {
    AudioManager* m = Make();
    auto loop = Tone("loop", 2.0f);
    auto other = Tone("other");
    m->PlaySound(other);
    m->PlaySoundLooping(loop);
    ASSERT_EQ(SlotOf(*m, loop), 1);
    test::StepFrames(30);
    m->PauseSound(loop);
    ASSERT_TRUE(m->IsSlotPaused(1));

    // The same call must find the paused slot, clear its pause mark and play from the beginning,
    // not take a new slot.
    m->PlaySoundLooping(loop);
    AudioSource* s = m->PoolSource(1);
    EXPECT_FALSE(m->IsSlotPaused(1));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop());
    // Thirty frames had run before the pause, so a time this small shows a restart and not a
    // resume.
    EXPECT_LT(s->time(), 0.1f);
    int holding = 0;
    // Adds one for each slot with the clip; 1 means that no second copy was started.
    for (int i = 0; i < m->PoolSize(); ++i) holding += m->PoolSource(i)->clip() == loop;
    EXPECT_EQ(holding, 1);

    // A finished slot that still holds the clip is the one reused too.
    auto once = Tone("once", 0.1f);
    m->PlaySound(once);
    // Slots 0 and 1 are still in use, so the clip lands in slot 2.
    int slot = SlotOf(*m, once);
    test::StepFrames(20);
    ASSERT_FALSE(m->PoolSource(slot)->isPlaying());
    m->PlaySoundLooping(once);
    EXPECT_EQ(SlotOf(*m, once), slot);
    EXPECT_TRUE(m->PoolSource(slot)->isPlaying());

    m->StopSound(loop);
    EXPECT_FALSE(s->isPlaying());
    // Stopping also clears the loop flag, so the slot does not stay looping for its next clip.
    EXPECT_FALSE(s->loop());
}

TEST_F(AudioManagerTest, NullClips) {
    AudioManager* m = Make();
    const std::string line = "AudioManager: PlaySound() - * AudioClip == null *";
    struct Case {
        const char* name;
        void (AudioManager::*op)(const std::shared_ptr<AudioClip>&);
        bool logs;
    } cases[] = {
        {"PlaySound", &AudioManager::PlaySound, true},
        {"PlaySoundLooping", &AudioManager::PlaySoundLooping, true},
        {"PlaySoundOneShot", &AudioManager::PlaySoundOneShot, true},
        {"PauseSound", &AudioManager::PauseSound, true},
        {"StopSound", &AudioManager::StopSound, false},
        {"ResumeSound", &AudioManager::ResumeSound, false},
        {"PlaySoundWithIncreasingPitch", &AudioManager::PlaySoundWithIncreasingPitch, false},
    };
    // A new capture for each case keeps the counts apart. The line count also shows that the
    // silent calls log nothing at all.
    for (const Case& c : cases) {
        engine::LogCapture log;
        (m->*c.op)(nullptr);
        EXPECT_EQ(log.Contains(line, engine::LogType::Log), c.logs) << c.name;
        EXPECT_EQ(log.lines().size(), c.logs ? 1u : 0u) << c.name;
    }
    for (int i = 0; i < m->PoolSize(); ++i) EXPECT_FALSE(m->PoolSource(i)->clip());
}

TEST_F(AudioManagerTest, RisingPitchStepsAndResetsAfterAPause) {
    AudioManager* m = Make();
    auto coin = Tone("coin", 0.05f);
    test::StepFrames(60);  // well past the first reset window

    // Lets the gap pass in 0.05 s frames, so 0.3 s is 6 frames, then plays the coin and returns
    // its pitch. Rounding matters because the float quotient can fall just below the whole number.
    auto pitchAfter = [&](float gap) {
        test::StepFrames(static_cast<int>(std::lround(gap / 0.05f)), 0.05f);  // frames are capped at 1/3 s
        m->PlaySoundWithIncreasingPitch(coin);
        return m->PitchSource()->pitch();
    };
    EXPECT_FLOAT_EQ(pitchAfter(0.5f), 1.0f);
    EXPECT_TRUE(m->PitchSource()->isPlaying());
    // A gap of 0.3 s keeps the run going and raises the pitch by one semitone, to about 1.059; the
    // 0.5 s gap that follows starts over at 1.
    EXPECT_FLOAT_EQ(pitchAfter(0.3f), std::pow(2.0f, 1.0f / 12.0f));
    EXPECT_FLOAT_EQ(pitchAfter(0.5f), 1.0f);
    EXPECT_EQ(m->pitchCount, 1);

    // A quick run climbs a semitone per coin up to step 10 and stays there.
    for (int step = 2; step <= 11; ++step) {
        // Coin 2 gives 2^(1/12). From coin 10 on the exponent stays at 9/12, about 1.682, so coin
        // 11 sounds the same as coin 10.
        float expected = std::pow(2.0f, static_cast<float>(std::min(step, 10) - 1) / 12.0f);
        EXPECT_NEAR(pitchAfter(0.1f), expected, 1e-5f) << "coin " << step;
    }
    EXPECT_EQ(m->pitchCount, 10);
    EXPECT_NEAR(pitchAfter(0.1f), 1.6817928f, 1e-5f);

    // A one-shot resets the main source's pitch.
    m->MainSource()->setPitch(2.0f);
    m->PlaySoundOneShot(coin);
    EXPECT_FLOAT_EQ(m->MainSource()->pitch(), 1.0f);
}

// The tone is 2^((n - 1) / 12) and starts at 1: n = 13 is one octave up, and n = 49 is four
// octaves, 2^4 = 16. No upper limit applies here, unlike in the coin run.
TEST_F(AudioManagerTest, GetSoundToneIsASemitoneScale) {
    EXPECT_FLOAT_EQ(AudioManager::GetSoundTone(1), 1.0f);
    EXPECT_FLOAT_EQ(AudioManager::GetSoundTone(13), 2.0f);
    EXPECT_FLOAT_EQ(AudioManager::GetSoundTone(49), 16.0f);
}

TEST_F(AudioManagerTest, EffectsMuteIsSavedAndTheTemporaryMuteIsNot) {
    AudioManager* m = Make();
    std::vector<bool> obstacleCalls;
    AudioManager::MuteObstaclesHook = [&](bool muted) { obstacleCalls.push_back(muted); };
    auto clip = Tone("fx");

    engine::LogCapture log;
    // The second argument marks the mute as temporary: volumes and SFXMuted change, but the saved
    // flag does not.
    m->MuteSFX(true, true);
    EXPECT_TRUE(log.Contains("MuteSFX + True"));
    EXPECT_TRUE(AudioManager::SFXMuted);
    ExpectEffectsVolume(*m, 0.0f);
    EXPECT_EQ(obstacleCalls, std::vector<bool>{true});
    EXPECT_FALSE(Saved("SoundMuted", false));

    // Muted effects still take slots, silently.
    m->PlaySound(clip);
    EXPECT_EQ(SlotOf(*m, clip), 0);
    EXPECT_TRUE(m->PoolSource(0)->isPlaying());
    EXPECT_FLOAT_EQ(m->PoolSource(0)->volume(), 0.0f);

    // The saved flag is clear, so the temporary unmute restores the effects.
    m->UnMuteSFX(true);
    EXPECT_FALSE(AudioManager::SFXMuted);
    ExpectEffectsVolume(*m, 1.0f);

    m->MuteSFX(true, false);
    EXPECT_TRUE(Saved("SoundMuted", false));
    // A temporary unmute looks at the saved flag first and does nothing while that is set.
    m->UnMuteSFX(true);  // the player's own mute holds
    EXPECT_TRUE(AudioManager::SFXMuted);
    ExpectEffectsVolume(*m, 0.0f);
    m->MuteSFX(false, true);  // an unmute always saves
    EXPECT_FALSE(AudioManager::SFXMuted);
    ExpectEffectsVolume(*m, 1.0f);
    // The fallback is true, so false can only come from a value that was really written.
    EXPECT_FALSE(Saved("SoundMuted", true));
    // Five mute and unmute calls ran but the hook only twice, so it cannot be relied on to follow
    // each change of SFXMuted.
    EXPECT_EQ(obstacleCalls.size(), 2u);
}

TEST_F(AudioManagerTest, MusicMuteIsSavedAndTheTemporaryMuteIsNot) {
    AudioManager* m = Make();
    engine::LogCapture log;
    m->MuteMusic(true, true);
    EXPECT_TRUE(log.Contains("Muteings + True"));
    // Nobody hands this source to the manager; it sits on the object tagged MainCamera.
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(AudioManager::MusicMuted);
    EXPECT_FALSE(Saved("MusicMuted", false));
    m->UnMuteMusic(true);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);

    m->MuteMusic(true, false);
    EXPECT_TRUE(Saved("MusicMuted", false));
    m->UnMuteMusic(true);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    // Passing false makes the unmute permanent: it ignores the saved mute, restores the volume and
    // saves the cleared flag.
    m->UnMuteMusic(false);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    EXPECT_FALSE(AudioManager::MusicMuted);
    EXPECT_FALSE(Saved("MusicMuted", true));
}

TEST_F(AudioManagerTest, StartAppliesTheSavedMutes) {
    // The flags must be in the map before Make, since the manager reads them when it starts. No
    // mute call follows, so the silence comes from that start alone.
    Save("MusicMuted", true);
    Save("SoundMuted", true);
    AudioManager* m = Make();
    EXPECT_TRUE(AudioManager::MusicMuted);
    EXPECT_TRUE(AudioManager::SFXMuted);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    ExpectEffectsVolume(*m, 0.0f);
}

TEST_F(AudioManagerTest, PauseAndResume) {
    AudioManager* m = Make();
    auto a = Tone("a", 2.0f), b = Tone("b", 2.0f), c = Tone("c", 2.0f);
    m->PlaySound(a);
    m->PlaySoundLooping(b);
    m->PlaySound(c);
    // Slot 2 keeps its clip but is stopped, so PauseAll must not mark it and ResumeAll must not
    // bring it back.
    m->StopSound(c);
    test::StepFrames(30);

    m->PauseAll();
    EXPECT_TRUE(m->IsSlotPaused(0));
    EXPECT_TRUE(m->IsSlotPaused(1));
    EXPECT_FALSE(m->IsSlotPaused(2));  // was not playing
    float at = m->PoolSource(0)->time();
    test::StepFrames(30);
    EXPECT_FALSE(m->PoolSource(0)->isPlaying());
    // Thirty frames passed and the position did not move, so a resumed clip goes on from where it
    // was.
    EXPECT_FLOAT_EQ(m->PoolSource(0)->time(), at);

    m->ResumeAll();
    for (int i : {0, 1}) {
        EXPECT_TRUE(m->PoolSource(i)->isPlaying()) << i;
        EXPECT_FALSE(m->IsSlotPaused(i)) << i;
    }
    EXPECT_NEAR(m->PoolSource(0)->time(), at, 1e-4f);
    EXPECT_FALSE(m->PoolSource(2)->isPlaying());

    // By clip.
    m->PauseSound(b);
    EXPECT_TRUE(m->IsSlotPaused(1));
    EXPECT_TRUE(m->PoolSource(0)->isPlaying());
    m->ResumeSound(a);  // not paused: nothing
    m->ResumeSound(b);
    EXPECT_TRUE(m->PoolSource(1)->isPlaying());
    EXPECT_FALSE(m->IsSlotPaused(1));

    m->PauseAll();
    // StopAll has to clear the pause marks as well; otherwise the ResumeAll below would start
    // stopped sounds again.
    m->StopAll();
    for (int i = 0; i < m->PoolSize(); ++i) {
        EXPECT_FALSE(m->PoolSource(i)->isPlaying()) << i;
        EXPECT_FALSE(m->PoolSource(i)->loop()) << i;
        EXPECT_FALSE(m->IsSlotPaused(i)) << i;
    }
    m->ResumeAll();
    EXPECT_FALSE(m->PoolSource(0)->isPlaying());
}

// The sound player, like all of the foundation, builds on the engine alone.
TEST(FoundationLayering, FoundationIncludesOnlyTheEngineAndItself) {
    // Captures the first folder of a quoted include, such as "engine" from "engine/core/Log.h".
    // Angle-bracket includes and quoted names without a folder do not match and are passed over.
    const std::regex include(R"re(#include\s+"([a-z_]+)/)re");
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(test::SourcePath("foundation"))) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            EXPECT_TRUE(m[1] == "engine" || m[1] == "foundation") << e.path().string() << ": " << line;
        }
    }
    // Without this lower bound, a scan that found no source files would pass without checking
    // anything.
    EXPECT_GT(files, 10);
}

}  // namespace
