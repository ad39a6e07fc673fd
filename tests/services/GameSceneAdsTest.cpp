// The game scene starts the display adverts itself: a menu that asks for the banner
// gets it once the banner has loaded, at the top of the screen.
#include "engine/core/World.h"
#include "engine/platform/DisplayAds.h"
#include "menus/MenuMain2.h"
#include "services/AdmoraAds.h"
#include "tests/run/controller/ControllerScene.h"

namespace {

class GameSceneAdsTest : public ControllerScene {};

TEST_F(GameSceneAdsTest, TheTitleAskingForTheBannerGetsItAtTheTopOnceItHasLoaded) {
    engine::World::LoadSceneImmediate(app::kMainSceneName);
    ASSERT_TRUE(NMenuManager::Manager && NMenuManager::Manager->m_MenuMain2);
    NMenuManager::Manager->m_MenuMain2->showBanner = true;
    test::StepFrames(1);  // the title shows before the service has started
    EXPECT_FALSE(engine::DisplayAds::StandIn().bannerVisible());
    test::StepFrames(4);
    EXPECT_TRUE(PluginInterface::AdmoraAds::AdsCreated);
    ASSERT_TRUE(engine::DisplayAds::StandIn().bannerVisible());
    EXPECT_EQ(engine::DisplayAds::StandIn().bannerRect().y, 0.0f);
    EXPECT_EQ(engine::World::Find("BannerForFirstMenu"), nullptr);  // its work is done
}

TEST_F(GameSceneAdsTest, AMenuWithoutTheBannerLeavesItHidden) {
    Load();
    test::StepFrames(5);
    EXPECT_TRUE(PluginInterface::AdmoraAds::AdsCreated);
    EXPECT_FALSE(engine::DisplayAds::StandIn().bannerVisible());
}

}  // namespace
