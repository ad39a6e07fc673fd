/*
 * Checks that each game sound cue reaches the right clip and audio source, and that muting,
 * adverts and missing clips are handled. The static cues act on the controller the fixture
 * creates, which plays through AudioManager's pool of sources, a separate pitch source for rising
 * coins, or the camera's source for music. Tests find a sound by looking for its clip object in
 * the pool, so the fixture gives each field clips of its own. The audio backend, mute flags and
 * controller are shared state, so they are set up afresh for each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/Wiring.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/VideoAds.h"
#include "engine/render/Camera.h"
#include "foundation/audio/AudioManager.h"
#include "player/SaveData.h"
#include "run/GameAudioController.h"
#include "services/PluginInterface.h"
#include "services/VendraAdsManager.h"
#include "tests/support/TestSupport.h"

using engine::AudioClip;
using engine::AudioSource;
using GAC = GameAudioController;
using HitSound = KDObstacleDefinition::HitSound;

namespace {

// One second of sound: 8000 samples at 8000 a second. Each call makes a new object, so two tones
// with the same name still compare as different clips.
std::shared_ptr<AudioClip> Tone(const std::string& name) {
    return AudioClip::Create(name, 1, 8000, std::vector<int16_t>(8000, 1000));
}

class GameAudioControllerTest : public testing::Test {
protected:
    // The silent output follows game time, so clips end as frames are stepped.
    void TearDown() override {
        // The world goes first, so that the objects holding audio sources are gone before the
        // audio output is shut down.
        engine::World::Reset();
        engine::Audio::Shutdown();
    }
    void SetUp() override {
        engine::Settings::Set("audio.backend", "silent");
        // The shutdown follows the setting so that audio started from here on uses the silent
        // backend, not one left running with another choice.
        engine::Audio::Shutdown();
        auto* camera = engine::SceneObject::Create("Main Camera");
        camera->setTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        music = camera->AddComponent<AudioSource>();
        // Nothing may start by itself, or the checks that music begins only with its cue would
        // prove nothing.
        music->setPlayOnAwake(false);
        app::WireGame();  // the saved mute flags, as in the game

        auto* obj = engine::SceneObject::Create("Audio");
        obj->AddComponent<AudioSource>()->setPlayOnAwake(false);
        obj->AddComponent<AudioSource>()->setPlayOnAwake(false);
        player = obj->AddComponent<AudioManager>();
        cues = obj->AddComponent<GAC>();
        // The clips are in place before the first frame is stepped, so the controller never runs a
        // frame with empty fields.
        Fill(*cues);
        test::StepFrames(1);
    }
    // Every field a distinct clip; arrays of two, so a scripted draw shows which one played.
    static void Fill(GAC& c) {
        // Two clips per array are enough to tell a draw from a fixed choice: a scripted draw of 1
        // must give the second. The same arrays serve as the range for countdown numbers, where
        // only 0 and 1 are valid.
        for (GAC::Clips* a :
             {&c.MoneyChings, &c.Countdown, &c.Jumps, &c.Slides, &c.Lands, &c.Dodges, &c.PondHits,
              &c.BirdHits, &c.WaterHits, &c.StandardHits, &c.MetalHits, &c.WoodHits})
            *a = {Tone("first"), Tone("second")};
        for (GAC::Clip* f :
             {&c.MenuForward, &c.MenuBack, &c.ShopUpgrade, &c.CountdownGo, &c.ScoreTally, &c.StandardUIClick,
              &c.Magnet, &c.Shield, &c.PickupLetter, &c.MissionComplete, &c.HeadStart, &c.MainMusic,
              &c.AmbientNoise, &c.Equip, &c.SaveMeCountdown, &c.Resurrect, &c.OpenGiftBox, &c.BuyIAP})
            *f = Tone("single");
    }
    // Returns the first pool slot holding this very clip, or -1. A stopped source keeps its clip,
    // so a slot can be found after its sound has ended. Pass a real clip: a null one would match
    // the first source that has none.
    int SlotOf(const std::shared_ptr<AudioClip>& clip) const {
        for (int i = 0; i < player->PoolSize(); ++i)
            if (player->PoolSource(i)->clip() == clip) return i;
        return -1;
    }
    // Looks at the pool alone, so a sound on the pitch source or the camera's music source counts
    // as not playing here.
    bool Playing(const std::shared_ptr<AudioClip>& clip) const {
        int slot = SlotOf(clip);
        return slot >= 0 && player->PoolSource(slot)->isPlaying();
    }
    bool AnyPlaying() const {
        for (int i = 0; i < player->PoolSize(); ++i)
            if (player->PoolSource(i)->isPlaying()) return true;
        return false;
    }

    AudioSource* music = nullptr;
    AudioManager* player = nullptr;
    GAC* cues = nullptr;
};

TEST_F(GameAudioControllerTest, EachCuePlaysItsClip) {
    using Field = std::function<std::shared_ptr<AudioClip>(GAC&)>;
    // These turn a pointer to a field into a function that reads the clip from a controller. The
    // table can then name fields without holding clips, and an empty function is left to mean that
    // silence is expected.
    auto second = [](GAC::Clips GAC::*f) { return Field([f](GAC& c) { return (c.*f)[1]; }); };
    auto single = [](GAC::Clip GAC::*f) { return Field([f](GAC& c) { return c.*f; }); };
    struct Case {
        const char* name;
        std::function<void()> cue;
        Field clip;  // none: nothing plays
        bool loops = false;
    } cases[] = {
        {"PlayCoin(false)", [] { GAC::PlayCoin(false); }, [](GAC& c) { return c.MoneyChings[0]; }},
        {"PlayJump", GAC::PlayJump, second(&GAC::Jumps)},
        {"PlaySlide", GAC::PlaySlide, second(&GAC::Slides)},
        {"PlayLand(0.99)", [] { GAC::PlayLand(0.99f); }, second(&GAC::Lands)},
        {"PlayLand(1.0)", [] { GAC::PlayLand(1.0f); }, nullptr},
        {"PlayDodge", GAC::PlayDodge, second(&GAC::Dodges)},
        {"hit DEFAULT", [] { GAC::PlayObstacleHit(HitSound::DEFAULT); }, second(&GAC::StandardHits)},
        {"hit STANDARD", [] { GAC::PlayObstacleHit(HitSound::STANDARD); }, second(&GAC::StandardHits)},
        {"hit POND", [] { GAC::PlayObstacleHit(HitSound::POND); }, second(&GAC::PondHits)},
        {"hit BIRDS", [] { GAC::PlayObstacleHit(HitSound::BIRDS); }, second(&GAC::BirdHits)},
        {"hit WATER", [] { GAC::PlayObstacleHit(HitSound::WATER); }, second(&GAC::WaterHits)},
        {"hit METAL", [] { GAC::PlayObstacleHit(HitSound::METAL); }, second(&GAC::MetalHits)},
        {"hit WOOD", [] { GAC::PlayObstacleHit(HitSound::WOOD); }, second(&GAC::WoodHits)},
        {"hit 7", [] { GAC::PlayObstacleHit(static_cast<HitSound>(7)); }, nullptr},
        {"PlayMagnet", GAC::PlayMagnet, single(&GAC::Magnet), true},
        {"PlayShield", GAC::PlayShield, single(&GAC::Shield), true},
        {"PlayHeadStart", GAC::PlayHeadStart, single(&GAC::HeadStart), true},
        {"PlayPickupLetter", GAC::PlayPickupLetter, single(&GAC::PickupLetter)},
        {"PlayResurrect", GAC::PlayResurrect, single(&GAC::Resurrect)},
        {"PlaySaveMeCountdown", GAC::PlaySaveMeCountdown, single(&GAC::SaveMeCountdown)},
        {"PlayCountdown(1)", [] { GAC::PlayCountdown(1); }, second(&GAC::Countdown)},
        {"PlayCountdownGo", GAC::PlayCountdownGo, single(&GAC::CountdownGo)},
        {"PlayMissionComplete", GAC::PlayMissionComplete, single(&GAC::MissionComplete)},
        {"PlayScoreTally", GAC::PlayScoreTally, single(&GAC::ScoreTally)},
        {"PlayOpenGiftBox", GAC::PlayOpenGiftBox, single(&GAC::OpenGiftBox)},
        {"PlayEquip", GAC::PlayEquip, single(&GAC::Equip)},
        {"PlayBuyIAP", GAC::PlayBuyIAP, single(&GAC::BuyIAP)},
        {"PlayShopUpgrade", GAC::PlayShopUpgrade, single(&GAC::ShopUpgrade)},
        {"PlayMenuForward", GAC::PlayMenuForward, single(&GAC::MenuForward)},
        {"PlayMenuBack", GAC::PlayMenuBack, single(&GAC::MenuBack)},
        {"PlayStandardUIClick", GAC::PlayStandardUIClick, single(&GAC::StandardUIClick)},
        {"PlayPowerUp", GAC::PlayPowerUp, nullptr},
        {"PlayCarSkid", GAC::PlayCarSkid, nullptr},
    };
    for (const Case& c : cases) {
        // Sounds of the previous case are stopped first. Otherwise a cue that should be silent
        // would fail on a clip still running from the case before.
        player->StopAll();
        // The next draw is fixed at 1, which selects the second clip of an array. PlayCoin(false)
        // is still expected to play the first, so it does not follow the draw. Clearing afterwards
        // keeps an unused value from reaching the next case, since many cues draw nothing.
        engine::Random::ScriptInts({1});
        c.cue();
        engine::Random::ClearScript();
        if (!c.clip) {
            EXPECT_FALSE(AnyPlaying()) << c.name;
            continue;
        }
        auto clip = c.clip(*cues);
        EXPECT_TRUE(Playing(clip)) << c.name;
        // The condition guards the lookup: when the clip is not in the pool, SlotOf gives -1,
        // which is no valid source index.
        if (Playing(clip)) {
            EXPECT_EQ(player->PoolSource(SlotOf(clip))->loop(), c.loops) << c.name;
        }
    }
}

TEST_F(GameAudioControllerTest, StopCuesEndTheirLoops) {
    struct Case {
        const char* name;
        void (*play)();
        void (*stop)();
        GAC::Clip GAC::*clip;
    } cases[] = {
        {"magnet", GAC::PlayMagnet, GAC::StopMagnet, &GAC::Magnet},
        {"shield", GAC::PlayShield, GAC::StopShield, &GAC::Shield},
        {"head start", GAC::PlayHeadStart, GAC::StopHeadStart, &GAC::HeadStart},
        {"save me", GAC::PlaySaveMeCountdown, GAC::StopSaveMeCountdown, &GAC::SaveMeCountdown},
        {"tally", GAC::PlayScoreTally, GAC::StopScoreTally, &GAC::ScoreTally},
    };
    for (const Case& c : cases) {
        c.play();
        c.stop();
        // The slot is looked up after the stop, which works because the source keeps its clip. The
        // loop flag must be cleared too, or the next sound on that source could repeat. The
        // save-me and tally clips do not loop, so for them only the stop is tested.
        int slot = SlotOf(cues->*c.clip);
        ASSERT_GE(slot, 0) << c.name;
        EXPECT_FALSE(player->PoolSource(slot)->isPlaying()) << c.name;
        EXPECT_FALSE(player->PoolSource(slot)->loop()) << c.name;
    }
}

TEST_F(GameAudioControllerTest, ASecondShieldRestartsTheSameSource) {
    GAC::PlayShield();
    int slot = SlotOf(cues->Shield);
    test::StepFrames(10);
    GAC::PlayShield();
    int holding = 0;
    // Adds one for each source holding the clip. Two would mean that a second shield started a
    // second loop, and a single stop might then leave one sounding.
    for (int i = 0; i < player->PoolSize(); ++i) holding += player->PoolSource(i)->clip() == cues->Shield;
    EXPECT_EQ(holding, 1);
    EXPECT_EQ(SlotOf(cues->Shield), slot);
    EXPECT_TRUE(player->PoolSource(slot)->isPlaying());
}

TEST_F(GameAudioControllerTest, CoinWithRisingPitchPlaysOnThePitchSource) {
    // Moves the clock off zero, so that the time check below compares against a real moment.
    // Despite its name, the field holds the time of the last increase, not the time passed since.
    test::StepFrames(30);
    GAC::PlayCoin(true);
    EXPECT_TRUE(player->PitchSource()->isPlaying());
    EXPECT_EQ(SlotOf(cues->MoneyChings[0]), -1);
    EXPECT_FLOAT_EQ(cues->timeSinceLastCoinIncrease, engine::Time::time());
}

TEST_F(GameAudioControllerTest, MissingClips) {
    // An empty array is a missing clip: the sound player logs it, nothing is drawn.
    cues->Jumps.clear();
    cues->Magnet = nullptr;
    cues->MenuForward = nullptr;
    engine::LogCapture log;
    uint64_t draws = engine::Random::Draws();
    GAC::PlayJump();
    GAC::PlayCountdown(5);
    GAC::PlayCountdown(-1);
    GAC::PlayMagnet();
    GAC::StopMagnet();
    // Five calls give four lines. Countdown numbers 5 and -1 lie outside the two clips and are
    // treated as missing instead of being used as an index. The unchanged draw count shows that an
    // empty array uses up no random number, which would shift later draws.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(engine::Random::Draws(), draws);
    log.Clear();
    GAC::PlayMenuForward();  // checks the clip itself, silently
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(AnyPlaying());

    // Without a controller the cues do nothing.
    engine::World::DestroyImmediate(cues->sceneObject());
    // The cues are static and can be called at any time, even once the controller is gone.
    // Returning without a crash is the whole test here.
    GAC::PlayDodge();
    GAC::PlayMainMusic();
    GAC::PlayMenuBack();
}

TEST_F(GameAudioControllerTest, MainMusicIsSetOnceOnTheCameraSource) {
    GAC::PlayMainMusic();
    EXPECT_EQ(music->clip(), cues->MainMusic);
    EXPECT_TRUE(music->isPlaying());
    // Stopping leaves the clip on the source. The next PlayMainMusic finds its own clip already
    // there and does nothing, so a stopped track stays stopped until another clip has been set.
    music->Stop();
    GAC::PlayMainMusic();
    EXPECT_FALSE(music->isPlaying());  // already set: not restarted
    GAC::PlayAmbientStreet();
    EXPECT_EQ(music->clip(), cues->AmbientNoise);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(GameAudioControllerTest, ResumeMusicFollowsTheSavedEffectsFlag) {
    GAC::PauseMusic();
    EXPECT_TRUE(music->mute());
    // The flag read on resuming is the one for effects, not music. While it is set, ResumeMusic
    // leaves the source muted, and it is read again on each call.
    SaveData::SetBoolSecure("SoundMuted", true);
    GAC::ResumeMusic();
    EXPECT_TRUE(music->mute());
    SaveData::SetBoolSecure("SoundMuted", false);
    GAC::ResumeMusic();
    EXPECT_FALSE(music->mute());
}

TEST_F(GameAudioControllerTest, AnAdvertVideoSilencesTheGameUntilItsResult) {
    auto& ads = engine::VideoAds::StandIn();
    ads.SetReady(true);
    // The player muted the music before.
    player->MuteMusic(true, false);
    PluginInterface::VendraAdsInstance()->ShowVideo(RewardType::Coins);
    test::StepFrames(2);
    // The mute checks mean something only while the video is really up, so the test ends here if
    // it is not.
    ASSERT_TRUE(ads.showing());
    EXPECT_TRUE(AudioManager::SFXMuted);
    EXPECT_FLOAT_EQ(player->MainSource()->volume(), 0.0f);
    // The silence during the video is temporary and must not be saved, or the player would find
    // the effects off in the next session.
    EXPECT_FALSE(SaveData::GetBoolSecure("SoundMuted", false));

    ASSERT_TRUE(ads.Skip());  // not watched to the end: the sound comes back all the same
    test::StepFrames(2);
    EXPECT_FALSE(AudioManager::SFXMuted);
    EXPECT_FLOAT_EQ(player->MainSource()->volume(), 1.0f);
    // Only what the video silenced comes back. The music was muted beforehand, so it keeps volume
    // 0 and its flag.
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(AudioManager::MusicMuted);

    // The handlers go with the controller.
    engine::World::DestroyImmediate(cues->sceneObject());
    EXPECT_TRUE(PluginInterface::VendraAdsManager::OnVideoShown.empty());
}

TEST_F(GameAudioControllerTest, LoadClipsFillsTheFieldsFromTheContent) {
    // This controller belongs to no scene object and gets no frames, so its fields hold just what
    // LoadClips puts there. The capture has to exist before that call to see a resource that was
    // not found.
    GAC loaded;
    engine::LogCapture log;
    loaded.LoadClips();
    EXPECT_FALSE(log.Contains("no resource at")) << "every clip the controller asks for exists";
    EXPECT_EQ(loaded.MoneyChings.size(), 1u);
    EXPECT_EQ(loaded.Jumps.size(), 2u);
    EXPECT_EQ(loaded.Countdown.size(), 3u);
    for (const GAC::Clip* f : {&loaded.MainMusic, &loaded.Magnet, &loaded.Shield, &loaded.HeadStart,
                               &loaded.MenuForward, &loaded.BuyIAP, &loaded.AmbientNoise})
        EXPECT_TRUE(*f);
    for (const GAC::Clips* a :
         {&loaded.Slides, &loaded.Lands, &loaded.Dodges, &loaded.PondHits, &loaded.BirdHits,
          &loaded.WaterHits, &loaded.StandardHits, &loaded.MetalHits, &loaded.WoodHits,
          &loaded.MoneyChingsNoPitch, &loaded.DogBarks, &loaded.CatMeows, &loaded.RabbitSqueek,
          &loaded.ReindeerSounds, &loaded.DogSad, &loaded.CatSad, &loaded.RabbitSad, &loaded.ReindeerSad})
        EXPECT_FALSE(a->empty());
}

}  // namespace
