// The menu base: the banner rule, the top bar, and the HUD's layout under a banner.
#include "engine/core/Log.h"
#include "engine/platform/DisplayAds.h"
#include "menus/IMenu.h"
#include "menus/MenuTopBar.h"
#include "player/SaveData.h"
#include "services/AdmoraAds.h"
#include "tests/menus/MenuTestFixture.h"

namespace {
// The five frames after Create let start-up work that runs in frame updates take place before a
// test shows a menu and reads the banner state.
PluginInterface::AdmoraAds* StartAds() {
    auto* ads = PluginInterface::AdmoraAdsInstance();
    ads->Create();
    test::StepFrames(5);
    return ads;
}
}  // namespace

TEST_F(MenuTest, BannerMenusShowTheBannerAndOthersSwitchTheirAreaOffAndHideIt) {
    auto* ads = StartAds();
    // The flag and both area objects have to be in place before the menu is displayed, because the
    // checks below are about what displaying does with them.
    death->showBanner = true;
    death->AdLabel = engine::SceneObject::Create("AdLabel");
    death->Banner = engine::SceneObject::Create("Banner");
    engine::LogCapture log;
    manager->DisplayLevelEndMenu();
    // The run end's interstitial covers the game until the player closes it.
    ASSERT_TRUE(engine::DisplayAds::StandIn().CloseInterstitial());
    test::StepFrames(1);
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_TRUE(log.Contains("Boom"));
    EXPECT_TRUE(death->AdLabel->activeSelf());  // left as they were
    EXPECT_TRUE(death->Banner->activeSelf());

    // showBanner is not set for this menu, so it takes the other branch. Both objects start
    // active, so the checks can see them being switched off.
    gift->AdLabel = engine::SceneObject::Create("GiftAdLabel");
    gift->Banner = engine::SceneObject::Create("GiftBanner");
    manager->DisplayGiftBoxMenu();
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_FALSE(gift->AdLabel->activeSelf());
    EXPECT_FALSE(gift->Banner->activeSelf());
}

TEST_F(MenuTest, HudMovesDownUnderAShowingBanner) {
    auto* ads = StartAds();
    // The 150 of banner height moves the HUD by 1.5 local units: the notice goes from -2.0 to
    // -3.5, and the pause button drops by the same 1.5.
    RunHooks::PaddedBannerHeight = [] { return 150.0f; };
    RunHooks::PaddedBannerWidth = [] { return 640.0f; };
    play->showBanner = true;
    TempData::GameState = GameState::Playing;
    manager->DisplayPlayMenu();
    test::StepFrames(2);
    ASSERT_TRUE(ads->isBannerShowing);
    EXPECT_FLOAT_EQ(play->NotificationDropDownPos.y, -2.0f - 1.5f);
    EXPECT_FLOAT_EQ(play->NotificationDropDownPosBanner.y, -3.5f);
    EXPECT_FLOAT_EQ(play->PauseButton->transform()->localPosition().y, -1.279631f - 1.5f);

    // The banner is hidden with the HUD still up and no menu shown again, so the old positions can
    // come back only if the layout follows the banner from frame to frame.
    ads->HideBanner();
    test::StepFrames(1);
    EXPECT_FLOAT_EQ(play->NotificationDropDownPos.y, -2.0f);
    EXPECT_FLOAT_EQ(play->PauseButton->transform()->localPosition().y, -1.279631f);
}

TEST_F(MenuTest, TopBarFollowsTheLastMenuShownOrReset) {
    auto* barObject = engine::SceneObject::Create("TopBar");
    auto* bar = barObject->AddComponent<MenuTopBar>();
    bar->panel = engine::SceneObject::Create("TopBarPanel", barObject->transform());
    bar->plusBtns.push_back(engine::SceneObject::Create("Plus", barObject->transform()));
    bar->coinsTxt =
        engine::SceneObject::Create("CoinsText", barObject->transform())->AddComponent<engine::UILabel>();
    // Both menus share one bar and differ in showPlusButtons, so the plus button tells whose
    // settings the bar is using.
    death->topBar = gift->topBar = bar;
    death->showTopBar = true;
    gift->showTopBar = true;
    gift->showPlusButtons = false;

    manager->DisplayLevelEndMenu();
    EXPECT_EQ(bar->menu(), death);
    EXPECT_TRUE(bar->panel->activeSelf());
    EXPECT_TRUE(bar->plusBtns[0]->activeSelf());
    gift->Show();  // an overlay over the run-end menu
    EXPECT_EQ(bar->menu(), gift);
    EXPECT_FALSE(bar->plusBtns[0]->activeSelf());
    death->ResetTopBar();
    EXPECT_EQ(bar->menu(), death);
    EXPECT_TRUE(bar->plusBtns[0]->activeSelf());

    // The two values sit on either side of the limit: 1000000 keeps full scale, one coin more
    // shrinks the text to 0.9.
    for (int coins : {1000000, 1000001}) {
        SetCoins(coins);
        test::StepFrames(1);
        EXPECT_EQ(bar->coinsTxt->text(), std::to_string(coins));
        EXPECT_FLOAT_EQ(bar->coinsTxt->transform()->localScale().x, coins > 1000000 ? 0.9f : 1.0f);
    }
}

TEST_F(MenuTest, RunEndCollectCreditsTheRunsCoinsAndSavesThem) {
    SetCoins(100);
    TempData::CoinsCollectedOnRun = 42;
    death->CollectCoins();
    // The Reset comes before the read so that 142 (100 + 42) has to come from what CollectCoins
    // saved, not from values still in memory.
    SaveData::Reset();
    EXPECT_EQ(SaveData::Coins(), 142);
}
