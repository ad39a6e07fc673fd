/*
 * Checks which sound cues the runner asks for by looking at the audio sources that are playing.
 * The fixture adds a sound player and a cue table to the runner scene, with clips named after
 * their cues, and Heard turns the playing sources into a count per name. A test usually brings the
 * run to a quiet state with Fresh or StopAll, performs one action and compares the counts. Clips
 * last far longer than the frames stepped, so a missing cue was either not asked for or was
 * stopped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "foundation/audio/AudioManager.h"
#include "player/SaveData.h"
#include "run/GameAudioController.h"
#include "run/NoJumpZone.h"
#include "run/runner/PlayerPowerups.h"
#include "tests/run/runner/RunnerScene.h"

using Dir = Swipe::SwipeDirection;

namespace {

// Cue name -> number of sources playing i
using Cues = std::map<std::string, int>;

// The runner's scene with a sound player and cues whose clips carry the cue's name,
// so the sources that are playing tell which cues were asked for.
class RunnerSoundTest : public runnertest::RunnerScene {
protected:
    void SetUp() override {
        // The backend is chosen and any running audio shut down before the scene is built, so that
        // audio used from then on comes up with the silent setting.
        engine::Settings::Set("audio.backend", "silent");
        engine::Audio::Shutdown();
        RunnerScene::SetUp();
        auto* obj = engine::SceneObject::Create("Audio");
        obj->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
        obj->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
        sound = obj->AddComponent<AudioManager>();
        auto* cues = obj->AddComponent<GameAudioController>();
        // Both jump clips carry the same name, so whichever one is picked is counted as "jump".
        cues->Jumps = {Clip("jump"), Clip("jump")};
        cues->Slides = {Clip("slide")};
        cues->Lands = {Clip("land")};
        cues->Dodges = {Clip("dodge")};
        cues->HeadStart = Clip("headstart");
        Fresh();
    }
    // A new run, running on the ground, in silence.
    void Fresh() {
        StartRun();
        // Ends the opening camera move at once, since the cat makes no progress while it lasts.
        // Half a second of frames then settles the cat, and StopAll comes last to drop whatever
        // those frames or the run's start set off.
        TempData::InCutscene = false;
        Frames(30, 1.0f / 60.0f);
        sound->StopAll();
    }
    void TearDown() override {
        // The world goes first, taking the objects that hold audio sources with it, before the
        // audio system itself is shut down.
        engine::World::Reset();
        engine::Audio::Shutdown();
    }
    // Long enough to outlast any stretch of frames a test steps.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        // 8000 * 60 samples at a rate of 8000 last one minute.
        return engine::AudioClip::Create(name, 1, 8000, std::vector<int16_t>(8000 * 60, 1000));
    }
    Cues Heard() const {
        Cues heard;
        // Goes through the whole pool, so the same cue on two sources counts as 2. A cue that is
        // not playing gets no entry at all, which lets an empty map stand for silence.
        for (int i = 0; i < sound->PoolSize(); ++i) {
            engine::AudioSource* s = sound->PoolSource(i);
            if (s->isPlaying() && s->clip()) ++heard[s->clip()->name()];
        }
        return heard;
    }
    AudioManager* sound = nullptr;
};

TEST_F(RunnerSoundTest, EachSwipeAsksForItsCue) {
    struct Case {
        const char* name;
        std::function<void()> act;
        Cues expected;
    };
    const Case cases[] = {
        // The swipe asks once and the jump force once more.
        {"jump", [this] { Swipe(Dir::Up); }, {{"jump", 2}}},
        {"slide", [this] { Swipe(Dir::Down); }, {{"slide", 1}}},
        {"left", [this] { Swipe(Dir::Left); }, {{"dodge", 1}}},
        {"right", [this] { Swipe(Dir::Right); }, {{"dodge", 1}}},
        {"slide while sliding",
         [this] {
             Swipe(Dir::Down);
             // Clears the first slide's cue, so that only the second swipe, made while the slide
             // still runs, could be heard.
             sound->StopAll();
             Swipe(Dir::Down);
         },
         {}},
        {"jump in the air without the double jump",
         [this] {
             Swipe(Dir::Up);
             // Three frames take the cat off the ground, so the second swipe is judged as one made
             // in the air.
             Frames(3, 1.0f / 60.0f);
             sound->StopAll();
             Swipe(Dir::Up);
         },
         {}},
        {"double jump",
         [this] {
             TempData::DoubleJumpTimeRemaining = 10.0f;
             player->playerPowerups->CanDoubleJump = true;
             Swipe(Dir::Up);
             Frames(3, 1.0f / 60.0f);
             sound->StopAll();
             Swipe(Dir::Up);
         },
         {{"jump", 2}}},
        {"lane change during a head start",
         [this] {
             player->playerAnim->StartBoost();
             Swipe(Dir::Left);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so each begins a new run to clear the slide, jump or boost
        // left by the one before.
        Fresh();
        c.act();
        EXPECT_EQ(Heard(), c.expected);
    }
}

TEST_F(RunnerSoundTest, AJumpInANoJumpZoneStillSoundsOnce) {
    auto* zone = engine::SceneObject::Create("Zone");
    zone->transform()->setPosition(cat());
    zone->AddComponent<NoJumpZone>()->Radius = 3.0f;
    // One frame runs with the zone in place before the swipe. The count is then 1 and not the
    // usual 2, because the swipe still asks for its cue but the jump force adds none.
    Frames(1, 1.0f / 60.0f);
    Swipe(Dir::Up);
    EXPECT_EQ(Heard(), (Cues{{"jump", 1}}));
}

TEST_F(RunnerSoundTest, AHighJumpLandsWithOneLandingSound) {
    TempData::DoubleJumpTimeRemaining = 10.0f;
    player->playerPowerups->CanDoubleJump = true;
    Swipe(Dir::Up);
    Frames(10, 1.0f / 60.0f);
    Swipe(Dir::Up);  // high enough to be heard landing
    // The landing sound is armed only once the cat is high enough, so the test waits for that
    // before clearing the jump cues. Without the check that follows, running into the 120 frame
    // limit would look like a silent landing.
    RunUntil([&] { return player->canJumpLand; }, 1.0f / 60.0f, 120);
    ASSERT_TRUE(player->canJumpLand);
    sound->StopAll();
    RunUntil([&] { return player->IsOnGround() && mv().m_PlayerJumpVelocity <= 0.0f; }, 1.0f / 60.0f, 300);
    Frames(10, 1.0f / 60.0f);  // standing on: no more landings
    EXPECT_EQ(Heard(), (Cues{{"land", 1}}));
}

TEST_F(RunnerSoundTest, ALandingSoundsOnlyWhenArmedAliveAndNotDrowning) {
    struct Case {
        const char* name;
        PlayerState state;
        bool armed;
        const char* groundTag;
        Cues expected;
    };
    const Case cases[] = {
        {"armed", PlayerState::Running, true, "", {{"land", 1}}},
        {"not armed", PlayerState::Running, false, "", {}},
        {"dead", PlayerState::Dead, true, "", {}},
        {"water drowns", PlayerState::Running, true, "Water", {}},
        {"water during a head start", PlayerState::SuperBoost, true, "Water", {{"land", 1}}},
        {"spring launches", PlayerState::Running, true, "Spring", {{"jump", 1}}},
    };
    // Water silences the landing for a running cat but not during a head start, and a spring plays
    // the jump cue in place of the landing one. The armed flag ends up cleared in every case,
    // whether or not a sound was played.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The box is 1 high and centred 0.5 below the cat, so its top is level with the feet.
        auto* ground = runnertest::Box(cat() + engine::Vector3(0, -0.5f, 0), {4, 1, 4}, 0, c.groundTag);
        player->currentPlayerState = c.state;
        player->canJumpLand = c.armed;
        player->OnJumpLanded(ground->transform(), engine::RaycastHit());
        EXPECT_EQ(Heard(), c.expected);
        EXPECT_FALSE(player->canJumpLand);
        engine::World::DestroyImmediate(ground);
    }
}

TEST_F(RunnerSoundTest, TheHeadStartSoundStopsWhenTheBoostWindsDown) {
    TempData::SuperBoostLevel = 1;
    TempData::IsSuperBoosting = true;
    GameAudioController::PlayHeadStart();
    Frames(1, 1.0f / 60.0f);
    ASSERT_EQ(player->currentPlayerState, PlayerState::SuperBoost);
    // The two waits bracket the wind-down: the cue must still play once the time left is at or
    // just under 2.5 and be gone by 1.5, which leaves the exact moment open. Steps of 0.1 s cannot
    // jump over that span.
    RunUntil([] { return TempData::SuperBoostTime <= 2.5f; }, 1.0f / 10.0f, 400);
    EXPECT_EQ(Heard().count("headstart"), 1u) << "still boosting";
    RunUntil([] { return TempData::SuperBoostTime <= 1.5f; }, 1.0f / 10.0f, 400);
    EXPECT_EQ(Heard().count("headstart"), 0u);
}

TEST_F(RunnerSoundTest, ANewRunSilencesEverySound) {
    GameAudioController::PlayHeadStart();
    Swipe(Dir::Left);
    ASSERT_FALSE(Heard().empty());
    // Calls CreatePlayer alone, without stepping a frame, so the silence has to come from the
    // creation itself.
    player->CreatePlayer();
    EXPECT_TRUE(Heard().empty());
}

TEST_F(RunnerSoundTest, TheRunsCatIsTheSavedOneFromTheCatalogueAloneLoaded) {
    SaveData::SetCurrentCharacter(ZibCharacterBikeIds::CHARACTER_THREE);
    player->CreatePlayer();
    ASSERT_TRUE(player->m_PlayerObject);
    ZibCharacterAssetData* third = cats->GetCharacter(ZibCharacterBikeIds::CHARACTER_THREE, 0);
    ASSERT_TRUE(third->IsLoaded());
    EXPECT_FALSE(cats->GetCharacter(ZibCharacterBikeIds::CHARACTER_ONE, 0)->IsLoaded());
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // cat's name begins with the asset's name and allows for anything added after it.
    EXPECT_EQ(player->m_PlayerObject->name().rfind(third->ObjectData()->name(), 0), 0u)
        << player->m_PlayerObject->name();
    EXPECT_EQ(TempData::CharacterUsedOnRun, ZibCharacterBikeIds::CHARACTER_THREE);

    // A saved value outside the catalogue makes the first ca
    SaveData::SetCurrentCharacter(40);
    // The change must also unload the cat of the run before, which the last check reads through
    // the catalogue entry fetched earlier.
    player->CreatePlayer();
    ASSERT_TRUE(player->m_PlayerObject);
    EXPECT_TRUE(cats->GetCharacter(ZibCharacterBikeIds::CHARACTER_ONE, 0)->IsLoaded());
    EXPECT_FALSE(third->IsLoaded());
}

}  // namespace
