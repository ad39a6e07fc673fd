// A tutorial run in a real window (under Xvfb in the suite), steered by the bot: the HUD with a
// tutorial prompt, the HUD in the coin sprint that ends the tutorial, and the pause menu, each
// checked in the frame's draw list and kept beside the build for a look (inrun-*.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "menus/MenuPause.h"
#include "menus/MenuPlay.h"
#include "menus/MissionPanel.h"
#include "menus/NMenuManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "tests/support/TestSupport.h"
#include "tools/bot/TrackView.h"
#include "tests/support/WindowRenderer.h"

namespace {

using engine::Rect;

bool OnScreen(const Rect& r) {
    return r.width > 1.0f && r.height > 1.0f && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= 640.0f &&
           r.yMax() <= 960.0f;
}

void Save(const engine::Texture2D& shot, const char* name) {
    std::ofstream(test::SourcePath(std::string("build/") + name), std::ios::binary) << shot.EncodeToPNG();
}

// Every label given is drawn on screen with its text.
void ExpectDrawn(const engine::UIDrawList& list, std::initializer_list<const engine::UIWidget*> items) {
    for (const engine::UIWidget* w : items) {
        ASSERT_NE(w, nullptr);
        Rect r = list.BoundsOf(w);
        EXPECT_TRUE(OnScreen(r)) << w->sceneObject()->name() << " at " << r.x << ", " << r.y << " size "
                                 << r.width << " x " << r.height;
    }
}

TEST(InRunScreenshot, TheTutorialPromptTheCoinSprintAndThePauseMenu) {
    engine::WindowOptions wo;
    wo.title = "in-run screenshot test";
    wo.vsync = false;
    if (!std::getenv("DISPLAY") || !engine::Window::Open(wo)) {
        if (std::getenv("GAME_REQUIRE_GL")) FAIL() << "no display for the OpenGL test";
        GTEST_SKIP() << "no display";
    }
    test::TempDir data;
    app::Options o;
    o.autoplay = true;
    o.bot = true;
    o.dataDir = data.path();
    app::Configure(o);
    engine::Screen::SetSize(640, 960);
    ASSERT_TRUE(test::InstallWindowRenderer());
    ASSERT_TRUE(engine::UIRenderGL::Enable());
    app::RegisterScenes();
    SaveData::SetCompletedTutorial(false);
    SaveData::SetHelmet(2);  // the shield counter shows
    engine::World::LoadSceneImmediate(app::kMainSceneName);
    bot::RunBot* runBot = bot::Attach();
    runBot->source = nullptr;  // the first lesson waits, its prompt up, until the picture is taken

    engine::InputScript script;
    int frame = 0;
    double realtime = 0.0;
    auto step = [&] {
        ++frame;
        script.Apply(frame);
        realtime += 1.0 / 60.0;
        engine::Time::SetRealtime(realtime);
        engine::World::Step(1.0f / 60.0f);
        app::AfterFrame(o, frame);
    };
    auto stepUntil = [&](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) step();
        return done();
    };
    MenuPlay* hud = NMenuManager::Manager->GetPlayMenu();
    ASSERT_TRUE(hud);
    engine::Texture2D shot;

    // 1. A tutorial prompt with its arrow, faded in and settled.
    ASSERT_TRUE(stepUntil([&] { return hud->tutArrow->sceneObject()->activeInHierarchy(); }, 3000));
    for (int i = 0; i < 40 && hud->tutArrow->sceneObject()->activeInHierarchy(); ++i) step();
    ASSERT_TRUE(hud->tutArrow->sceneObject()->activeInHierarchy());
    {
        const engine::UIDrawList& list = engine::UISystem::FrameDrawList();
        ASSERT_TRUE(engine::Renderer::ReadPixels(shot));
        Save(shot, "inrun-tutorial.png");
        EXPECT_FALSE(hud->tutorialText->text().empty());
        // (The lessons carry no coins: the sprint meter is empty until the free running after them.)
        ExpectDrawn(list, {hud->tutorialText, hud->tutArrow, hud->ScoreText, hud->CoinText, hud->shieldTxt});
        EXPECT_EQ(list.BoundsOf(hud->staminaBar).height, 0.0f);
        // The arrow sits under the prompt's text, in the middle of the screen.
        Rect text = list.BoundsOf(hud->tutorialText), arrow = list.BoundsOf(hud->tutArrow);
        EXPECT_LT(arrow.yMax(), text.y + 1.0f);
        EXPECT_NEAR(arrow.x + arrow.width / 2, 320.0f, 140.0f);
    }
    runBot->source = &bot::TrackView;  // the bot answers and plays on

    // 2. The coin sprint that ends the tutorial: the meter, its stars and its label.
    ASSERT_TRUE(stepUntil([] { return TempData::CoinSprintEnabled; }, 20000));
    for (int i = 0; i < 45; ++i) step();
    ASSERT_TRUE(TempData::CoinSprintEnabled);
    {
        const engine::UIDrawList& list = engine::UISystem::FrameDrawList();
        ASSERT_TRUE(engine::Renderer::ReadPixels(shot));
        Save(shot, "inrun-sprint.png");
        auto* sprintText = hud->CoinBoostTxt->GetComponentInChildren<engine::UILabel>();
        ASSERT_TRUE(sprintText);
        EXPECT_EQ(sprintText->text(), "COIN SPRINT!");
        ExpectDrawn(list, {sprintText, hud->staminaBar});
        // The stars ride the top of the meter; some spill past it.
        Rect stars = list.BoundsOf(hud->StarBar), meter = list.BoundsOf(hud->staminaBar);
        EXPECT_GT(stars.width, 1.0f);
        EXPECT_NEAR(stars.y + stars.height / 2, meter.yMax(), 60.0f);
        EXPECT_GT(hud->StarBar->particleCount(), 0);
        // The meter's fill is the sprint time left: part of the meter's full height.
        Rect fill = list.BoundsOf(hud->staminaBar);
        EXPECT_LT(fill.height, 270.0f);
    }

    // 3. The pause menu over the run, once its panels have slid in.
    ASSERT_TRUE(stepUntil(
        [] { return !TempData::CoinSprintEnabled && TempData::GameState == GameState::Playing; }, 3000));
    script = engine::InputScript::Parse(std::to_string(frame + 1) + " tap PauseButton");
    for (int i = 0; i < 40; ++i) step();
    MenuPause* pause = NMenuManager::Manager->m_MenuPause;
    ASSERT_TRUE(pause->IsPanelShowing());
    {
        const engine::UIDrawList& list = engine::UISystem::FrameDrawList();
        ASSERT_TRUE(engine::Renderer::ReadPixels(shot));
        Save(shot, "inrun-pause.png");
        std::vector<const engine::UIWidget*> drawn = {
            pause->ResumeButton->targetSprite(), pause->SettingsButton->targetSprite(),
            pause->missionPanel->CurrentMultiplier, pause->missionPanel->MissionSetText};
        for (auto& row : pause->missionPanel->MissionTabs) {
            EXPECT_FALSE(row.Description->text().empty());
            drawn.push_back(row.Description);
            drawn.push_back(row.Progress);
        }
        for (const engine::UIWidget* w : drawn) ExpectDrawn(list, {w});
        // The three rows stand one under the other.
        Rect a = list.BoundsOf(pause->missionPanel->MissionTabs[0].Description),
             c = list.BoundsOf(pause->missionPanel->MissionTabs[2].Description);
        EXPECT_GT(a.y, c.yMax());
    }

    engine::World::SendApplicationQuit();
    engine::UIRenderGL::Disable();
    engine::Renderer::Uninstall();
    engine::Window::Close();
}

}  // namespace
