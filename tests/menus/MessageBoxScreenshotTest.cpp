// The pause menu with the home question over it, in a real window (under Xvfb in the suite): the
// question's text and buttons are on screen in the draw list and on the picture, and the pause
// menu around the box is dimmed. Skipped without a display unless GAME_REQUIRE_GL asks for a
// failure instead. The picture is kept beside the build (pause-box-screenshot.png) for a look.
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
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "menus/MenuPause.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "player/SaveData.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

namespace {

using engine::Color;
using engine::Rect;

bool OnScreen(const Rect& r) {
    return r.width > 1.0f && r.height > 1.0f && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= 640.0f &&
           r.yMax() <= 960.0f;
}

int Count(const engine::Texture2D& shot, const Rect& r, const std::function<bool(Color)>& pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y) + 4; y < static_cast<int>(r.yMax()) - 4; ++y)
        for (int x = static_cast<int>(r.x) + 4; x < static_cast<int>(r.xMax()) - 4; ++x)
            n += pred(shot.GetPixel(x, y));
    return n;
}

TEST(MessageBoxScreenshot, ThePauseMenuWithTheHomeQuestionOverIt) {
    engine::WindowOptions wo;
    wo.title = "message box screenshot test";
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
    ASSERT_TRUE(test::InstallWindowRenderer());
    ASSERT_TRUE(engine::UIRenderGL::Enable());
    app::RegisterScenes();
    SaveData::SetCompletedTutorial(true);  // the pause menu has its home button
    engine::World::LoadSceneImmediate(app::kMainSceneName);

    // The flow's script up to the question (frame 170: home), then the pop-in.
    engine::InputScript script;
    ASSERT_TRUE(
        engine::InputScript::LoadFile(test::SourcePath("tests/menus/scripts/pause_home_flow.txt"), script));
    for (int f = 1; f <= 220; ++f) {
        script.Apply(f);
        engine::Time::SetRealtime(f / 60.0);
        engine::World::Step(1.0f / 60.0f);
        app::AfterFrame(o, f);
    }
    engine::Texture2D shot;
    ASSERT_TRUE(engine::Renderer::ReadPixels(shot));
    std::ofstream(test::SourcePath("build/pause-box-screenshot.png"), std::ios::binary) << shot.EncodeToPNG();

    ASSERT_TRUE(QVMsgBox::IsShowingDialog());
    QVMsgBox* box = QVMsgBox::Instance();
    MenuPause* pause = NMenuManager::Manager->m_MenuPause;
    ASSERT_TRUE(pause->IsPanelShowing());
    const engine::UIDrawList& list = engine::UISystem::FrameDrawList();
    Rect text = list.BoundsOf(box->MainTextLabel.get());
    Rect yes = list.BoundsOf(box->ButtonYes->targetSprite());
    Rect no = list.BoundsOf(box->ButtonNo->targetSprite());
    for (const Rect& r : {text, yes, no}) EXPECT_TRUE(OnScreen(r)) << r.x << ", " << r.y;
    EXPECT_EQ(list.BoundsOf(box->ButtonOk->targetSprite()).width, 0.0f);  // a question has no OK

    // On the picture: dark letters, a green YES and a red NO where the draw list put them.
    EXPECT_GT(Count(shot, text, [](Color c) { return c.r < 0.35f && c.g < 0.35f && c.b < 0.35f; }), 150);
    EXPECT_GT(Count(shot, yes, [](Color c) { return c.g > 0.6f && c.r < 0.5f; }), 2000);
    EXPECT_GT(Count(shot, no, [](Color c) { return c.r > 0.7f && c.g < 0.45f; }), 2000);
    // The pause menu's title above the box is dimmed: no pixel of it as light as the box's own back.
    Rect title = list.BoundsOf(
        pause->mainPanel->transform()->Find("Title")->sceneObject()->GetComponent<engine::UILabel>());
    ASSERT_TRUE(OnScreen(title));
    EXPECT_EQ(Count(shot, title, [](Color c) { return c.r > 0.9f && c.g > 0.9f; }), 0);

    engine::World::SendApplicationQuit();
    engine::UIRenderGL::Disable();
    engine::Renderer::Uninstall();
    engine::Window::Close();
}

}  // namespace
