// The adverts as the player sees them in the game scene, in a real window (under Xvfb
// in the test suite; skipped without a display unless GAME_REQUIRE_GL asks for a
// failure): the banner at the top of the title, and the rewarded video's placeholder,
// whose "Skip" tapped by name gives the skipped result box. The pictures are kept beside the
// build, or in the folder ADVERT_SHOT_DIR names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/MainScene.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DisplayAds.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "menus/MenuMain2.h"
#include "menus/NMenuManager.h"
#include "services/AdmoraAds.h"
#include "services/VideoRewardHelper.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

namespace {

using namespace engine;

class AdvertScreenshot : public testing::Test {
protected:
    void SetUp() override {
        if (!test::OpenWindow()) return;
        open_ = true;
        previous_ = Application::resourcesPath();
        Application::setResourcesPath(GAME_RESOURCES_DIR);
        Application::setInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        Screen::SetSize(640, 960);
        ASSERT_TRUE(test::InstallWindowRenderer());
        ASSERT_TRUE(UIRenderGL::Enable());
        Settings::Set("services.focus_on_overlay", "false");
        World::RegisterScene(app::kMainSceneName, app::BuildMainScene);
        World::LoadSceneImmediate(app::kMainSceneName);
        ASSERT_TRUE(NMenuManager::Manager && NMenuManager::Manager->m_MenuMain2);
    }
    void TearDown() override {
        if (!open_) return;
        Settings::Set("services.focus_on_overlay", "");
        Application::setResourcesPath(previous_);
        UIRenderGL::Disable();
        Renderer::Uninstall();
        Window::Close();
    }

    void Shot(const std::string& name) {
        ASSERT_TRUE(Renderer::ReadPixels(shot_));
        const char* dir = std::getenv("ADVERT_SHOT_DIR");
        std::ofstream((dir ? std::string(dir) : test::SourcePath("build")) + "/" + name, std::ios::binary)
            << shot_.EncodeToPNG();
    }
    static SceneObject* Overlay(const std::string& path) {
        SceneObject* root = ServiceOverlayView::root();
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t && t->sceneObject()->activeInHierarchy() ? t->sceneObject() : nullptr;
    }
    // White letter pixels inside a drawn label.
    int LetterPixels(const UILabel* label) const {
        auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
        return test::CountPixels(shot_, UISystem::FrameDrawList().BoundsOf(label), white, 0);
    }
    // Presses and releases the centre of a UI item, found by its object, as "tap <name>" does.
    static void Tap(SceneObject* obj) {
        auto* item = obj->GetComponent<UIItem>();
        ASSERT_NE(item, nullptr);
        Rect r = UISystem::FrameDrawList().BoundsOf(obj->GetComponent<UISprite>());
        Vector2 at = r.center();
        Input::TouchDown(0, at);
        test::StepFrames(1);
        Input::TouchUp(0, at);
        test::StepFrames(1);
    }

    bool open_ = false;
    std::string previous_;
    Texture2D shot_;
};

TEST_F(AdvertScreenshot, TheBannerStandsAtTheTopOfTheTitle) {
    NMenuManager::Manager->m_MenuMain2->showBanner = true;
    test::StepFrames(8);  // the display adverts start; the title shown before them has no banner
    ASSERT_EQ(Overlay("Banner"), nullptr);
    NMenuManager::Manager->m_MenuMain2->Show();  // the title shown again, with the service up
    test::StepFrames(2);
    Shot("banner-title.png");
    SceneObject* banner = Overlay("Banner");
    ASSERT_NE(banner, nullptr);
    Rect strip = UISystem::FrameDrawList().BoundsOf(
        banner->transform()->Find("Blocker")->sceneObject()->GetComponent<UISprite>());
    EXPECT_FLOAT_EQ(strip.yMax(), 960.0f);  // the top edge of the screen
    EXPECT_FLOAT_EQ(strip.width, 640.0f);
    EXPECT_NEAR(strip.height, PluginInterface::AdmoraAdsInstance()->GetBannerHeight(), 1.0f);
    // The strip's own colour fills it: the banner is drawn over the game.
    Color c = shot_.GetPixel(20, static_cast<int>(strip.y + strip.height * 0.5f));
    EXPECT_NEAR(c.r, 0.22f, 0.05f);
    EXPECT_NEAR(c.b, 0.26f, 0.05f);
    auto* message = banner->transform()->Find("Message")->sceneObject()->GetComponent<UILabel>();
    EXPECT_EQ(message->text(), "Banner advert (stand-in) npa=1");
    EXPECT_GT(LetterPixels(message), 100);
}

TEST_F(AdvertScreenshot, TheVideoPlaceholderCoversTheGameAndSkipGivesTheSkippedBox) {
    test::StepFrames(3);  // the video service is ready
    VideoRewardHelper* helper = VideoRewardHelper::Instance();
    ASSERT_NE(helper, nullptr);
    helper->WatchVideoCoins();
    test::StepFrames(3);
    Shot("video-placeholder.png");
    SceneObject* video = Overlay("Video");
    ASSERT_NE(video, nullptr);
    auto* message = video->transform()->Find("Message")->sceneObject()->GetComponent<UILabel>();
    EXPECT_EQ(message->text().rfind("Rewarded video (stand-in) ", 0), 0u);
    EXPECT_GT(LetterPixels(message), 100);
    Rect cover = UISystem::FrameDrawList().BoundsOf(
        video->transform()->Find("Blocker")->sceneObject()->GetComponent<UISprite>());
    EXPECT_FLOAT_EQ(cover.width, 640.0f);
    EXPECT_FLOAT_EQ(cover.height, 960.0f);

    SceneObject* skip = Overlay("Video/Skip");
    ASSERT_NE(skip, nullptr);
    Tap(skip);
    test::StepFrames(2);
    Shot("video-skipped.png");
    EXPECT_EQ(Overlay("Video"), nullptr);
    EXPECT_TRUE(helper->videoWatchedObject->activeInHierarchy());
    EXPECT_EQ(helper->rewardText->text(), "Advert Skipped!");
    EXPECT_FALSE(UISystem::FrameDrawList().QuadsOf(helper->rewardText.get()).empty());
    EXPECT_FALSE(UISystem::FrameDrawList().QuadsOf(helper->moreText.get()).empty());
}

}  // namespace
