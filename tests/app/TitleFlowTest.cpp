// The title and options menus in the whole game: the sound choice made in the options of one
// process is what the next process starts with, and, in a real window (under Xvfb in the suite),
// the title shows its cat over the track and the options menu its controls, checked against the
// frame's draw list and the picture. The pictures are kept beside the build for a look
// (title-screenshot.png, options-screenshot.png).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "foundation/audio/AudioManager.h"
#include "menus/MenuMain2.h"
#include "menus/MenuOptions.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

namespace {

using engine::Rect;

bool OnScreen(const Rect& r) {
    return r.width > 1.0f && r.height > 1.0f && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= 640.0f &&
           r.yMax() <= 960.0f;
}

void Step(int frames) {
    for (int f = 0; f < frames; ++f) engine::World::Step(1.0f / 60.0f);
}

#ifdef GAME_PATH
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

class TitleScreenshot : public testing::Test {
protected:
    void SetUp() override {
        engine::WindowOptions wo;
        wo.title = "title screenshot test";
        wo.vsync = false;
        if (!std::getenv("DISPLAY") || !engine::Window::Open(wo)) {
            if (std::getenv("GAME_REQUIRE_GL")) FAIL() << "no display for the OpenGL test";
            GTEST_SKIP() << "no display";
        }
        open_ = true;
        app::Options o;
        o.dataDir = data_.path();
        app::Configure(o);
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Screen::SetSize(640, 960);
        ASSERT_TRUE(test::InstallWindowRenderer());
        ASSERT_TRUE(engine::UIRenderGL::Enable());
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCurrentCharacter(2);  // Oscar, the ginger cat
        engine::World::LoadSceneImmediate(app::kMainSceneName);
    }
    void TearDown() override {
        if (!open_) return;
        engine::World::SendApplicationQuit();
        engine::UIRenderGL::Disable();
        engine::Renderer::Uninstall();
        engine::Window::Close();
    }
    engine::Texture2D Shot(const char* keep) {
        engine::Texture2D shot;
        EXPECT_TRUE(engine::Renderer::ReadPixels(shot));
        std::ofstream(test::SourcePath(std::string("build/") + keep), std::ios::binary) << shot.EncodeToPNG();
        return shot;
    }
    static void ExpectDrawn(const engine::UIWidget* w) {
        ASSERT_NE(w, nullptr);
        Rect r = engine::UISystem::FrameDrawList().BoundsOf(w);
        EXPECT_TRUE(OnScreen(r)) << w->sceneObject()->name() << " at " << r.x << ", " << r.y << " size "
                                 << r.width << " x " << r.height;
    }

    test::TempDir data_;
    bool open_ = false;
};

TEST_F(TitleScreenshot, TheTitleShowsTheSelectedCatOverTheTrackUnderItsButtons) {
    Step(40);
    engine::Texture2D shot = Shot("title-screenshot.png");
    MenuMain2* title = NMenuManager::Manager->m_MenuMain2;
    ASSERT_TRUE(title && title->IsPanelShowing());
    ASSERT_NE(title->titleModel(), nullptr);

    // The cat's picture fills the screen under the controls; the controls are on screen.
    ExpectDrawn(title->titleModelImage);
    ExpectDrawn(title->TapToPlayObject->GetComponentInChildren<engine::UILabel>());
    for (engine::UIButton* b : {title->Settings, title->Daily, title->Characters, title->Shop,
                                title->shieldBtn, title->eventBtn, title->moreGamesButton})
        ExpectDrawn(b->targetSprite());

    // On the picture: the ginger cat stands in the middle of the screen, above tap-to-play.
    int ginger = 0;
    for (int y = 300; y < 600; ++y)
        for (int x = 80; x < 560; ++x) {
            engine::Color c = shot.GetPixel(x, y);
            ginger += c.r > 0.6f && c.g > 0.3f && c.g < 0.75f && c.b < 0.3f;
        }
    EXPECT_GT(ginger, 20000) << "the cat";
}

TEST_F(TitleScreenshot, TheOptionsMenuShowsItsControls) {
    Step(5);
    NMenuManager::Manager->DisplaySettingsMenu();
    Step(40);
    Shot("options-screenshot.png");
    MenuOptions* options = NMenuManager::Manager->m_MenuSettings;
    ASSERT_TRUE(options && options->IsPanelShowing());
    EXPECT_EQ(options->versionText->text(), "v " + engine::Application::version());
    ExpectDrawn(options->versionText);
    for (engine::UIButton* b :
         {options->TermsBtn, options->PrivacyBtn, options->EmailBtn, options->CloseButton})
        ExpectDrawn(b->targetSprite());
    ASSERT_TRUE(options->SoundToggle->isOn());
    ExpectDrawn(options->SoundToggle->onObject->GetComponentInChildren<engine::UILabel>());
    EXPECT_FALSE(options->ConsentBtn->sceneObject()->activeSelf()) << "no consent form in this scene";
}

}  // namespace
