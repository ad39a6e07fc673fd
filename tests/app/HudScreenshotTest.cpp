// A run of the game scene in a real window (under Xvfb in the suite): the HUD's score, coins and
// pause button are in the frame's draw list, on screen, and on the picture. Skipped without a
// display unless GAME_REQUIRE_GL asks for a failure instead. The picture is kept beside the build
// (hud-screenshot.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "menus/MenuPlay.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Rect;

bool OnScreen(const Rect& r) {
    return r.width > 1.0f && r.height > 1.0f && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= 640.0f &&
           r.yMax() <= 960.0f;
}

TEST(HudScreenshot, ARunShowsItsScoreCoinsAndPauseButton) {
    engine::WindowOptions wo;
    wo.title = "hud screenshot test";
    wo.vsync = false;
    if (!std::getenv("DISPLAY") || !engine::Window::Open(wo)) {
        if (std::getenv("GAME_REQUIRE_GL")) FAIL() << "no display for the OpenGL test";
        GTEST_SKIP() << "no display";
    }
    test::TempDir data;
    app::Options o;
    o.autoplay = true;
    o.dataDir = data.path();
    app::Configure(o);
    engine::Screen::SetSize(640, 960);
    auto gl = std::make_unique<engine::GLBackend>();
    ASSERT_TRUE(gl->ok());
    engine::GLBackend* backend = gl.get();
    backend->SetFramebuffer(engine::Window::drawableWidth(), engine::Window::drawableHeight(),
                            engine::Window::viewport());
    engine::Renderer::Install(std::move(gl));
    ASSERT_TRUE(engine::UIRenderGL::Enable());
    app::RegisterScenes();
    SaveData::SetCompletedTutorial(true);  // past the tutorial: the run moves and scores
    engine::World::LoadSceneImmediate(app::kMainSceneName);

    for (int f = 1; f <= 90; ++f) {
        engine::World::Step(1.0f / 60.0f);
        app::AfterFrame(o, f);
    }
    TempData::CoinsCollectedOnRun = 42;  // a figure to look for
    NMenuManager::Manager->UpdateCoinDisplay();
    engine::World::Step(1.0f / 60.0f);
    engine::Texture2D shot;
    ASSERT_TRUE(engine::Renderer::ReadPixels(shot));
    std::string bytes = shot.EncodeToPNG();
    std::ofstream(test::SourcePath("build/hud-screenshot.png"), std::ios::binary) << bytes;

    MenuPlay* hud = NMenuManager::Manager->GetPlayMenu();
    ASSERT_TRUE(hud && hud->IsPanelShowing());
    const engine::UIDrawList& list = engine::UISystem::FrameDrawList();
    EXPECT_NE(hud->ScoreText->text(), "0") << "the run scores";
    EXPECT_EQ(hud->CoinText->text(), "42");
    const engine::UIWidget* pause = hud->PauseButton->targetSprite();
    for (const engine::UIWidget* w : {static_cast<const engine::UIWidget*>(hud->ScoreText),
                                      static_cast<const engine::UIWidget*>(hud->CoinText), pause}) {
        Rect r = list.BoundsOf(w);
        EXPECT_TRUE(OnScreen(r)) << w->sceneObject()->name() << " at " << r.x << ", " << r.y;
    }
    // On the picture: the pause button's blue body and white bars where the draw list put it.
    Rect pb = list.BoundsOf(pause);
    int blue = 0, white = 0;
    for (int y = static_cast<int>(pb.y) + 8; y < static_cast<int>(pb.yMax()) - 8; ++y)
        for (int x = static_cast<int>(pb.x) + 8; x < static_cast<int>(pb.xMax()) - 8; ++x) {
            engine::Color c = shot.GetPixel(x, y);
            blue += c.b > 0.7f && c.r < 0.5f;
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_GT(blue, 1000);
    EXPECT_GT(white, 100);
    // The score's digits: light text on the dark score panel.
    Rect sb = list.BoundsOf(hud->ScoreText);
    int light = 0;
    for (int y = static_cast<int>(sb.y); y < static_cast<int>(sb.yMax()); ++y)
        for (int x = static_cast<int>(sb.x); x < static_cast<int>(sb.xMax()); ++x) {
            engine::Color c = shot.GetPixel(x, y);
            light += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
        }
    EXPECT_GT(light, 40);

    engine::World::SendApplicationQuit();
    engine::UIRenderGL::Disable();
    engine::Renderer::Uninstall();
    engine::Window::Close();
}

}  // namespace
