// The game scene's display adverts: a menu shown before the service has started gets no
// banner, and none appears later by itself; the next menu shown after it does.
#include "engine/core/World.h"
#include "engine/platform/DisplayAds.h"
#include "menus/MenuMain2.h"
#include "services/AdmoraAds.h"
#include "tests/run/controller/ControllerScene.h"

namespace {

class GameSceneAdsTest : public ControllerScene {};

TEST_F(GameSceneAdsTest, ABannerAskedForBeforeTheServiceStartedComesWithTheNextMenuOnly) {
    engine::World::LoadSceneImmediate(app::kMainSceneName);
    ASSERT_TRUE(NMenuManager::Manager && NMenuManager::Manager->m_MenuMain2);
    NMenuManager::Manager->m_MenuMain2->showBanner = true;
    test::StepFrames(1);  // the title shows before the service has started
    EXPECT_FALSE(engine::DisplayAds::StandIn().bannerVisible());
    test::StepFrames(30);
    ASSERT_TRUE(PluginInterface::AdmoraAds::AdsCreated);
    ASSERT_TRUE(PluginInterface::AdmoraAdsInstance()->bannerLoaded());
    EXPECT_FALSE(engine::DisplayAds::StandIn().bannerVisible()) << "no banner later by itself";
    NMenuManager::Manager->m_MenuMain2->Show();
    test::StepFrames(1);
    ASSERT_TRUE(engine::DisplayAds::StandIn().bannerVisible());
    EXPECT_EQ(engine::DisplayAds::StandIn().bannerRect().y, 0.0f);
    EXPECT_TRUE(OstrelAdManager::_instance) << "the scene's OstrelAdManager";
}

TEST_F(GameSceneAdsTest, AMenuWithoutTheBannerLeavesItHidden) {
    Load();
    test::StepFrames(5);
    EXPECT_TRUE(PluginInterface::AdmoraAds::AdsCreated);
    EXPECT_FALSE(engine::DisplayAds::StandIn().bannerVisible());
}

}  // namespace
