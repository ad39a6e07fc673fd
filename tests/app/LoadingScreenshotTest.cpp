// The two loaders and the consent form in a real window (under Xvfb in the suite): what the draw
// list (built again after the picture, from the same state) puts on screen is on the picture. Skipped without
// a display unless GAME_REQUIRE_GL asks for a failure instead. The pictures are kept beside the build
// (loading-*.png) for a look.
#include <fstream>
#include <functional>

#include "app/Game.h"
#include "app/LoadingScene.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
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
#include "tests/support/Pixels.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

namespace {

using engine::Rect;
using test::CountPixels;
using test::OnScreen;

bool Green(engine::Color c) {
    return c.g > 0.6f && c.r < 0.45f && c.b < 0.45f;
}
bool Red(engine::Color c) {
    return c.r > 0.7f && c.g < 0.45f && c.b < 0.45f;
}
bool Yellow(engine::Color c) {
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

// A real window with the GL renderer and the UI pass, and the game's scenes registered: each test
// loads the scene it looks at (the game scene's fixture would load the game scene first).
class LoadingScreenshot : public testing::Test {
protected:
    void SetUp() override {
        if (!test::OpenWindow()) return;
        opened_ = true;
        app::Options o;
        o.dataDir = data_.path();
        app::Configure(o);
        engine::Settings::Set("net.offline", "true");
        engine::Screen::SetSize(640, 960);
        ASSERT_TRUE(test::InstallWindowRenderer());
        ASSERT_TRUE(engine::UIRenderGL::Enable());
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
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

TEST_F(LoadingScreenshot, TheFirstLoaderShowsItsSpinningRing) {
    engine::World::LoadSceneImmediate(app::kLoadingSceneName);
    Frames(10);
    auto* loader = engine::World::FindObjectOfType<LoadGame>();
    ASSERT_TRUE(loader);
    engine::Texture2D shot = Shot("loading-game.png");
    Rect ring = engine::UISystem::BuildDrawList().BoundsOf(
        loader->loadingBar->sceneObject()->GetComponent<engine::UISprite>());
    ASSERT_TRUE(OnScreen(ring));
    EXPECT_GT(CountPixels(shot, ring, Green), 500);
}

TEST_F(LoadingScreenshot, TheWebLoaderShowsItsFullBarAndCaption) {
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
    EXPECT_GT(CountPixels(shot, bar, Yellow), 2000);
    Rect caption = list.BoundsOf(web->loadingLabel);
    ASSERT_TRUE(OnScreen(caption));
    EXPECT_GT(CountPixels(shot, caption, test::LightPixel), 40);
}

TEST_F(LoadingScreenshot, TheConsentFormShowsItsAnswersOverTheTitle) {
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
    EXPECT_GT(CountPixels(shot, yes, Green), 3000);
    EXPECT_GT(CountPixels(shot, no, Red), 3000);
}

}  // namespace
