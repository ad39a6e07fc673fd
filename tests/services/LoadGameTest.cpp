/*
 * Runs two loading screens in a scene named Loader and checks their timing, their progress display
 * and the scene they end in. The fixture registers the target scene of each loader, and a Loader
 * scene whose builder picks the layout by the web flag and keeps the built component in the
 * fixture. So web must be set before Loader is loaded, and the component pointers are usable only
 * after that. The tests then step frames until the active scene's name changes. The background
 * scale is checked separately, with no scene at all.
 */
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/VideoAds.h"
#include "engine/ui/UIWidgets.h"
#include "services/AdmoraAds.h"
#include "services/LoadGame.h"
#include "services/QVHouseAdManager.h"
#include "services/layout/LoadingLayouts.h"
#include "tests/support/TestSupport.h"

namespace {

class LoaderTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {LoadGame::NextScene, LoadWebGame::NextScene})
            engine::World::RegisterScene(name,
                                         [](engine::Scene&) { engine::SceneObject::Create("Arrived"); });
        engine::World::RegisterScene("Loader", [this](engine::Scene&) {
            auto* root = engine::SceneObject::Create("UI Root");
            if (web)
                webLoader = services::BuildLoadWebGameLayout(root);
            else
                loader = services::BuildLoadGameLayout(root);
        });
    }
    // Follows the engine's clock instead of counting frames, so it holds for any frame length. The
    // small margin keeps float rounding in the clock from costing an extra frame.
    void StepSeconds(float s) {
        float end = engine::Time::time() + s;
        while (engine::Time::time() < end - 1e-4f) test::StepFrames(1);
    }
    std::string Scene() const { return engine::World::ActiveScene().name(); }

    bool web = false;
    // Null until Loader is built with web false; webLoader is the one filled when web is true.
    LoadGame* loader = nullptr;
    LoadWebGame* webLoader = nullptr;
};

TEST_F(LoaderTest, LoadGameStartsTheServicesSpinsAndLoadsTheGameAfterThreeAndAHalfSeconds) {
    // A list host that refuses: only the asking is checked here.
    engine::Settings::Set(PluginInterface::QVHouseAdManager::LinkSetting, "http://127.0.0.1:9/list");
    engine::World::LoadSceneImmediate("Loader");
    test::StepFrames(1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    const auto& events = engine::Analytics::StandIn().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].login);
    EXPECT_TRUE(PluginInterface::HouseAdInstance()->isDownloadingList())
        << "the list is fetched at every launch";
    EXPECT_FALSE(engine::VideoAds::StandIn().initializeCalls().empty());
    // The calls checked above are in place after one frame; the ads object is looked for after a
    // second.
    test::StepFrames(1);
    EXPECT_TRUE(PluginInterface::AdmoraAds::AdsCreated);

    // Ten degrees a frame, whatever the frame time.
    float before = loader->loadingBar->localEulerAngles().z;
    // A frame of 0.1 s is as long as six ordinary ones, so a spin scaled by time would turn about
    // sixty degrees here instead of ten.
    test::StepFrames(1, 0.1f);
    // The remainder folds the difference into -180 to 180. A turn from 5 to 355 degrees then reads
    // as -10 and not as 350.
    float turned = std::remainder(loader->loadingBar->localEulerAngles().z - before, 360.0f);
    EXPECT_NEAR(turned, -10.0f, 0.01f);

    // Two ordinary frames and one of 0.1 s have passed, about 0.13 s. This brings the clock to
    // about 3.33 s, short of the 3.5 s wait, and the 0.2 s below takes it to about 3.53 s.
    StepSeconds(3.2f);
    EXPECT_EQ(Scene(), "Loader");
    EXPECT_FALSE(loader->progressFill->sceneObject()->activeSelf());
    StepSeconds(0.2f);
    ASSERT_NE(loader->op, nullptr);
    EXPECT_TRUE(loader->progressFill->sceneObject()->activeSelf()) << "the load's progress is drawn";
    float seen = loader->progressFill->fillAmount();
    test::StepFrames(1);
    EXPECT_GE(loader->progressFill->fillAmount(), seen);
    // The cap of ten frames makes a load that does not finish fail at the next check instead of
    // hanging the run.
    for (int i = 0; i < 10 && Scene() == "Loader"; ++i) test::StepFrames(1);
    EXPECT_EQ(Scene(), LoadGame::NextScene);
    EXPECT_NE(engine::World::Find("Arrived"), nullptr);
}

TEST_F(LoaderTest, LoadWebGameGrowsFillsForSixSecondsThenLoadsTheDemo) {
    web = true;
    engine::World::LoadSceneImmediate("Loader");
    test::StepFrames(1);
    EXPECT_EQ(webLoader->loadingBar->fillAmount(), 0.0f);
    EXPECT_FALSE(webLoader->loadingLabel->sceneObject()->activeSelf());
    EXPECT_FALSE(webLoader->loadingRotationSpriteOne->sceneObject()->activeSelf());
    // The tolerance is a hundredth of the expected scale, so a start at exactly zero would fail.
    EXPECT_NEAR(webLoader->LoaderParent->transform()->localScale().x, 0.0001f, 1e-6f);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);

    StepSeconds(1.1f);
    EXPECT_NEAR(webLoader->LoaderParent->transform()->localScale().x, 1.0f, 1e-3f);
    StepSeconds(3.0f);
    // About 4.12 s have passed. With the filling begun near the one-second mark and lasting six,
    // that is 3.12 / 6 = 0.52, inside the tolerance.
    EXPECT_NEAR(webLoader->loadingBar->fillAmount(), 0.5f, 0.05f);
    EXPECT_FALSE(webLoader->loadingLabel->sceneObject()->activeSelf());
    // Stops on the first frame that shows the label, so the checks below see the full bar before
    // the scene changes. About three seconds of filling are left, and 300 frames allow five.
    for (int i = 0; i < 300 && !webLoader->loadingLabel->sceneObject()->activeSelf(); ++i)
        test::StepFrames(1);
    EXPECT_GE(engine::Time::time(), 7.0f - 0.02f)
        << "a quarter second, the grow, then six seconds of filling";
    ASSERT_EQ(Scene(), "Loader");
    EXPECT_EQ(webLoader->loadingBar->fillAmount(), 1.0f);
    EXPECT_TRUE(webLoader->loadingLabel->sceneObject()->activeSelf());
    EXPECT_TRUE(webLoader->loadingRotationSpriteTwo->sceneObject()->activeSelf());
    for (int i = 0; i < 10 && Scene() == "Loader"; ++i) test::StepFrames(1);
    EXPECT_EQ(Scene(), LoadWebGame::NextScene);
}

TEST_F(LoaderTest, TheWebBackgroundFollowsTheScreenWidthUnlessThatLeavesItTooShort) {
    struct Case {
        int w, h;
        float x, y;
    };
    // From the first case to the second the width doubles at the same height, and both scales
    // double with it. The third returns to the first width but doubles the height, and the larger
    // scale is expected again, so there the height decides.
    const Case cases[] = {
        {640, 960, 650.0f, 570.0f}, {1280, 960, 1300.0f, 1140.0f}, {640, 1920, 1300.0f, 1140.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::SetSize(c.w, c.h);
        engine::Vector3 s = LoadWebGame::BackgroundScale();
        EXPECT_FLOAT_EQ(s.x, c.x);
        EXPECT_FLOAT_EQ(s.y, c.y);
    }
}

}  // namespace
