/*
 * Checks what app::WireGame connects: the pause menu's sound hooks to the sound player, the
 * player's mute flags and volume to the saved data and options, and the screenshot tool and
 * service placeholders to the engine's services. These connections are static and outlive a test,
 * so the fixture clears them and each test calls WireGame before using them. Frames are stepped by
 * hand between an action and the check of its effect.
 */
#include <gtest/gtest.h>

#include "app/Wiring.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/DisplayAds.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/platform/Services.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/tools/ScreenShotUtility.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "tests/support/TestSupport.h"

namespace {

class WiringTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Settings::Set("audio.backend", "silent");
        engine::Audio::Shutdown();
        RunHooks::Reset();
    }
    void TearDown() override {
        RunHooks::Reset();
        engine::World::Reset();
        engine::Audio::Shutdown();
        AudioManager::ResetStatics();
        // Cleared so that a later test finds these set only if its own WireGame call set them.
        ScreenShotUtility::isBannerShowing = nullptr;
        ScreenShotUtility::hideBanner = nullptr;
    }
};

TEST_F(WiringTest, PauseMenuHooksPauseAndResumeTheSoundPlayer) {
    app::WireGame();
    // No sound player yet: the hooks do nothing rather than fail.
    RunHooks::PauseAllSounds();
    RunHooks::ResumeAllSounds();

    auto* obj = engine::SceneObject::Create("Audio");
    // With play on awake off, a source found playing later was started by the player.
    obj->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
    obj->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
    auto* player = obj->AddComponent<AudioManager>();
    test::StepFrames(1);
    // 16000 samples at 8000 a second last two seconds, far longer than the few frames stepped
    // here.
    auto clip = engine::AudioClip::Create("loop", 1, 8000, std::vector<int16_t>(16000, 1000));
    player->PlaySoundLooping(clip);
    test::StepFrames(2);
    ASSERT_TRUE(player->PoolSource(0)->isPlaying());
    RunHooks::PauseAllSounds();
    // Asks for the paused state itself, since a stopped sound would not be playing either.
    EXPECT_TRUE(player->IsSlotPaused(0));
    RunHooks::ResumeAllSounds();
    EXPECT_TRUE(player->PoolSource(0)->isPlaying());
}

// The sound player reads and saves its mute flags through the wiring; the screenshot tool hides
// the banner advert through it.
TEST_F(WiringTest, SoundSettingsAndTheScreenshotToolsBannerHooks) {
    app::WireGame();
    ASSERT_TRUE(AudioManager::SaveMuteFlag && AudioManager::LoadMuteFlag && AudioManager::SoundVolume);
    AudioManager::SaveMuteFlag(AudioManager::SOUND_MUTED, true);
    EXPECT_TRUE(SaveData::GetBoolSecure(AudioManager::SOUND_MUTED, false));
    // The fallback passed is false, so true can only come from the stored flag.
    EXPECT_TRUE(AudioManager::LoadMuteFlag(AudioManager::SOUND_MUTED, false));
    // Changed after the wiring, so the function must read the option when called, not keep an
    // earlier value.
    TempData::OptionSoundVolume = 0.25f;
    EXPECT_FLOAT_EQ(AudioManager::SoundVolume(), 0.25f);

    ASSERT_TRUE(ScreenShotUtility::isBannerShowing && ScreenShotUtility::hideBanner);
    EXPECT_FALSE(ScreenShotUtility::isBannerShowing()) << "no adverts made yet";
    ScreenShotUtility::hideBanner();  // and nothing to hide
}

TEST_F(WiringTest, TheGamesWiringPutsServicePlaceholdersOnScreenWithoutAWindow) {
    engine::ResetServiceStandIns();
    engine::Settings::Set("services.focus_on_overlay", "false");
    app::WireGame();
    auto ad = engine::DisplayAds::Get().CreateInterstitial("unit/inter");
    ad->Load({});
    test::StepFrames(1);
    ad->Show();
    test::StepFrames(1);
    ASSERT_NE(engine::ServiceOverlayView::root(), nullptr);
    engine::Transform* close = engine::ServiceOverlayView::root()->transform()->Find("Interstitial/Close");
    ASSERT_NE(close, nullptr);
    // Active in the hierarchy means that every parent is active too, so the placeholder around the
    // button is also switched on.
    EXPECT_TRUE(close->sceneObject()->activeInHierarchy());
    engine::Settings::Set("services.focus_on_overlay", "");
    engine::ResetServiceStandIns();
}

}  // namespace
