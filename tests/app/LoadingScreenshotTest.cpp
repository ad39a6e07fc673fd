// The two loaders and the consent form in a real window (under Xvfb in the suite): what the draw
// list (built again after the picture, from the same state) puts on screen is on the picture. Skipped without
// a display unless GAME_REQUIRE_GL asks for a failure instead. The pictures are kept beside the build
// (loading-*.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/Game.h"
#include "app/LoadingScene.h"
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
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "services/LoadGame.h"
#include "services/QVConsentForm.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

namespace {

using engine::Rect;

bool OnScreen(const Rect& r) {
    return r.width > 1.0f && r.height > 1.0f && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= 640.0f &&
           r.yMax() <= 960.0f;
}

// Pixels inside a widget's drawn box that pass the test.
int Count(const engine::Texture2D& shot, const Rect& r,
          const std::function<bool(const engine::Color&)>& want) {
    int n = 0;
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.yMax()) - 2; ++y)
        for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.xMax()) - 2; ++x)
            n += want(shot.GetPixel(x, y));
    return n;
}

bool Green(const engine::Color& c) {
    return c.g > 0.6f && c.r < 0.45f && c.b < 0.45f;
}
bool Red(const engine::Color& c) {
    return c.r > 0.7f && c.g < 0.45f && c.b < 0.45f;
}
bool Yellow(const engine::Color& c) {
    return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f;
}

engine::Texture2D Shot(const char* file) {
    engine::Texture2D shot;
    EXPECT_TRUE(engine::Renderer::ReadPixels(shot));
    std::ofstream(test::SourcePath(std::string("build/") + file), std::ios::binary) << shot.EncodeToPNG();
    return shot;
}

void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Step(1.0f / 60.0f);
}

// A real window with the GL renderer and the UI pass, and the game's scenes registered; false
// (the test skipped or failed) without a display.
class LoadingScreenshot : public testing::Test {
protected:
    bool Open() {
        engine::WindowOptions wo;
        wo.title = "loading screenshot test";
        wo.vsync = false;
        if (!std::getenv("DISPLAY") || !engine::Window::Open(wo)) return false;
        opened_ = true;
        app::Options o;
        o.dataDir = data_.path();
        app::Configure(o);
        engine::Settings::Set("net.offline", "true");
        engine::Screen::SetSize(640, 960);
        if (!test::InstallWindowRenderer()) return false;
        if (!engine::UIRenderGL::Enable()) return false;
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
        return true;
    }
    void TearDown() override {
        if (!opened_) return;
        engine::World::SendApplicationQuit();
        engine::UIRenderGL::Disable();
        engine::Renderer::Uninstall();
        engine::Window::Close();
    }

    test::TempDir data_;
    bool opened_ = false;
};

#define OPEN_OR_SKIP()                                                                  \
    if (!Open()) {                                                                      \
        if (std::getenv("GAME_REQUIRE_GL")) FAIL() << "no display for the OpenGL test"; \
        GTEST_SKIP() << "no display";                                                   \
    }

TEST_F(LoadingScreenshot, TheFirstLoaderShowsItsSpinningRing) {
    OPEN_OR_SKIP();
    engine::World::LoadSceneImmediate(app::kLoadingSceneName);
    Frames(10);
    auto* loader = engine::World::FindObjectOfType<LoadGame>();
    ASSERT_TRUE(loader);
    engine::Texture2D shot = Shot("loading-game.png");
    Rect ring = engine::UISystem::BuildDrawList().BoundsOf(
        loader->loadingBar->sceneObject()->GetComponent<engine::UISprite>());
    ASSERT_TRUE(OnScreen(ring));
    EXPECT_GT(Count(shot, ring, Green), 500);
}

TEST_F(LoadingScreenshot, TheWebLoaderShowsItsFullBarAndCaption) {
    OPEN_OR_SKIP();
    engine::World::LoadSceneImmediate(app::kWebLoadingSceneName);
    auto* web = engine::World::FindObjectOfType<LoadWebGame>();
    ASSERT_TRUE(web);
    Frames(2);  // its start hides the caption until the bar is full
    for (int i = 0; i < 600 && !web->loadingLabel->sceneObject()->activeSelf(); ++i) Frames(1);
    Frames(1);  // shown at the end of that frame: drawn from the next
    engine::Texture2D shot = Shot("loading-web.png");
    const engine::UIDrawList& list = engine::UISystem::BuildDrawList();
    Rect bar = list.BoundsOf(web->loadingBar);
    ASSERT_TRUE(OnScreen(bar));
    EXPECT_GT(Count(shot, bar, Yellow), 2000);
    Rect caption = list.BoundsOf(web->loadingLabel);
    ASSERT_TRUE(OnScreen(caption));
    EXPECT_GT(Count(shot, caption,
                    [](const engine::Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }),
              40);
}

TEST_F(LoadingScreenshot, TheConsentFormShowsItsAnswersOverTheTitle) {
    OPEN_OR_SKIP();
    engine::World::LoadSceneImmediate(app::kMainSceneName);
    Frames(3);
    NMenuManager::Manager->DisplayConsentForm();
    Frames(2);
    auto* form = dynamic_cast<QVConsentForm*>(NMenuManager::Manager->m_ConsentForm);
    ASSERT_TRUE(form);
    engine::Texture2D shot = Shot("loading-consent.png");
    const engine::UIDrawList& list = engine::UISystem::BuildDrawList();
    Rect yes = list.BoundsOf(form->YesButton->targetSprite());
    Rect no = list.BoundsOf(form->NoButton->targetSprite());
    ASSERT_TRUE(OnScreen(yes));
    ASSERT_TRUE(OnScreen(no));
    EXPECT_GT(Count(shot, yes, Green), 3000);
    EXPECT_GT(Count(shot, no, Red), 3000);
}

}  // namespace
