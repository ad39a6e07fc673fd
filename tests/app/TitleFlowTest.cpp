// The title and options menus in the whole game: the sound choice made in the options of one
// process is what the next process starts with, and, in a real window (under Xvfb in the suite),
// the title shows its cat over the track and the options menu its controls, checked against the
// frame's draw list and the picture. The pictures are kept beside the build for a look
// (title-screenshot.png, options-screenshot.png).
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "foundation/audio/AudioManager.h"
#include "menus/MenuMain2.h"
#include "menus/MenuOptions.h"
#include "menus/NMenuManager.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Rect;

#ifdef GAME_PATH
void Step(int frames) {
    for (int f = 0; f < frames; ++f) engine::World::Step(1.0f / 60.0f);
}

int RunGame(const std::string& args) {
    std::string command = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(GAME_PATH) +
                          " --headless " + args + " > /dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(TitleFlow, SoundTurnedOffInTheOptionsStaysOffInTheNextProcess) {
    test::TempDir data;
    std::string script = data.File("options.txt");
    // The buttons slide in first; the options slide in after the tap.
    std::ofstream(script) << "40 tap Settings\n100 tap SoundToggle\n";
    ASSERT_EQ(RunGame("--frames 130 --script " + script + " --resources " + test::SourcePath("resources") +
                      " --data-dir " + data.path()),
              0);

    // The next start, on the same data folder.
    app::Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.resourcesDir = test::SourcePath("resources");
    app::Configure(o);
    EXPECT_TRUE(SaveData::GetBoolSecure(AudioManager::MUSIC_MUTED)) << "MusicMuted in prefs.db";
    EXPECT_TRUE(SaveData::GetBoolSecure(AudioManager::SOUND_MUTED)) << "SoundMuted in prefs.db";
    app::RegisterScenes();
    engine::World::LoadSceneImmediate(app::kMainSceneName);
    Step(2);
    EXPECT_TRUE(AudioManager::MusicMuted);
    EXPECT_TRUE(AudioManager::SFXMuted);
    // The options menu's start sets the music volume too; the saved mute still wins.
    engine::AudioSource* music = AudioManager::MusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->volume(), 0.0f);
    NMenuManager::Manager->DisplaySettingsMenu();
    Step(1);
    MenuOptions* options = NMenuManager::Manager->m_MenuSettings;
    ASSERT_TRUE(options && options->IsPanelShowing());
    EXPECT_FALSE(options->SoundToggle->isOn());
    engine::World::SendApplicationQuit();
    engine::World::Reset();
    AudioManager::ResetStatics();
}
#endif

class TitleScreenshot : public test::GameScreenshot {
protected:
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCurrentCharacter(2);  // Oscar, the ginger cat
    }
};

TEST_F(TitleScreenshot, TheTitleShowsTheSelectedCatOverTheTrackUnderItsButtons) {
    Step(35);  // 40 frames in all
    engine::Texture2D shot = Shot("title-screenshot");
    MenuMain2* title = NMenuManager::Manager->m_MenuMain2;
    ASSERT_TRUE(title && title->IsPanelShowing());
    ASSERT_NE(title->titleModel(), nullptr);

    // The cat's picture fills the screen under the controls; the controls are on screen.
    ExpectDrawn({title->titleModelImage, title->TapToPlayObject->GetComponentInChildren<engine::UILabel>()});
    for (engine::UIButton* b : {title->Settings, title->Daily, title->Characters, title->Shop,
                                title->shieldBtn, title->eventBtn, title->moreGamesButton})
        ExpectDrawn({b->targetSprite()});

    // On the picture: the ginger cat stands in the middle of the screen, above tap-to-play.
    auto ginger = [](engine::Color c) { return c.r > 0.6f && c.g > 0.3f && c.g < 0.75f && c.b < 0.3f; };
    EXPECT_GT(test::CountPixels(shot, Rect(80, 300, 480, 300), ginger, 0), 20000) << "the cat";
}

TEST_F(TitleScreenshot, TheOptionsMenuShowsItsControls) {
    NMenuManager::Manager->DisplaySettingsMenu();
    Step(40);
    Shot("options-screenshot");
    MenuOptions* options = NMenuManager::Manager->m_MenuSettings;
    ASSERT_TRUE(options && options->IsPanelShowing());
    EXPECT_EQ(options->versionText->text(), "v " + engine::Application::version());
    ExpectDrawn({options->versionText});
    for (engine::UIButton* b :
         {options->TermsBtn, options->PrivacyBtn, options->EmailBtn, options->CloseButton})
        ExpectDrawn({b->targetSprite()});
    ASSERT_TRUE(options->SoundToggle->isOn());
    ExpectDrawn({options->SoundToggle->onObject->GetComponentInChildren<engine::UILabel>()});
    EXPECT_FALSE(options->ConsentBtn->sceneObject()->activeSelf()) << "no consent form in this scene";
}

}  // namespace
