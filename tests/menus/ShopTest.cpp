// The shop on the game scene, by taps: the upgrade tracks through every level with their
// prices and texts, consumables, the gift box, the spend-coins mission, and the free
// coins menu's one-time rewards.
#include "engine/prefs/Prefs.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "menus/MenuFreeCoinGem.h"
#include "menus/MenuPurchases.h"
#include "menus/MenuShop.h"
#include "menus/ShopPowerUpPanel.h"
#include "player/Mission.h"
#include "tests/menus/StoreFixture.h"

namespace {

class ShopScene : public StoreScene {
protected:
    void OpenShop() {
        Menus().DisplayShopMenu();
        Step(30);
        ASSERT_EQ(TopName(), "MenuShop");
    }
    static int LitBars(const std::string& panel) {
        int lit = 0;
        for (int i = 1; i <= 5; ++i) lit += Shown(panel + "/bar" + std::to_string(i));
        return lit;
    }
};

TEST_F(ShopScene, EachUpgradeTrackGoesThroughAllLevelsWithItsPricesAndTexts) {
    struct Track {
        const char* panel;
        const char* title;
        const char* parameter;
        int (*level)();
        std::array<int, 6> seconds;
    };
    const Track tracks[] = {
        {"powerUp1", "MAGNET", "Magnet", &SaveData::Magnet, {10, 12, 15, 19, 24, 30}},
        {"powerUp2", "Double Jump", "Double_Jump", &SaveData::DoubleJump, {10, 12, 15, 19, 24, 30}},
        {"powerUp3", "Score Boost", "x2_Score", &SaveData::DoubleScore, {10, 12, 15, 19, 24, 30}},
        {"powerUp4", "COIN BOOST", "Coin_Boost", &SaveData::CoinBoost, {11, 13, 17, 22, 27, 33}},
    };
    const int prices[] = {250, 1000, 3000, 10000, 20000};
    OpenShop();
    for (const Track& t : tracks) {
        SCOPED_TRACE(t.panel);
        std::string p = t.panel;
        EXPECT_EQ(Text(p + "/title"), t.title);
        for (int level = 0; level < 5; ++level) {
            EXPECT_EQ(Text(p + "/costTxt"), std::to_string(prices[level]));
            EXPECT_EQ(Text(p + "/description2"),
                      "Active for " + std::to_string(t.seconds[level]) + " seconds.");
            EXPECT_EQ(LitBars(p), level);
            // One coin short: the store page opens at once, nothing is taken.
            SetCoins(prices[level] - 1);
            Tap(p + "/buyBtn");
            EXPECT_EQ(TopName(), "MenuPurchases");
            EXPECT_EQ(NMenuManager::PrevMenu, "Shop");
            EXPECT_EQ(t.level(), level);
            Menus().PopMenu();
            Step(2);
            // Exactly enough: bought.
            SetCoins(prices[level]);
            Tap(p + "/buyBtn");
            EXPECT_EQ(SaveData::Coins(), 0);
            EXPECT_EQ(t.level(), level + 1);
            EXPECT_EQ(Events("Powerup").back(), std::string(t.parameter) + "=" + std::to_string(level + 1));
        }
        EXPECT_EQ(LitBars(p), 5);
        EXPECT_FALSE(Shown(p + "/costTxt"));
        EXPECT_FALSE(Shown(p + "/buyBtn"));
        EXPECT_FALSE(Shown(p + "/coin"));
        EXPECT_EQ(Text(p + "/description2"), "Active for " + std::to_string(t.seconds[5]) + " seconds.");
    }
    // Shown again: the panels are rebuilt from the saved levels.
    Menus().ClearToMainMenu();
    OpenShop();
    EXPECT_EQ(LitBars("powerUp2"), 5);
    EXPECT_FALSE(Shown("powerUp2/buyBtn"));
}

TEST_F(ShopScene, ConsumablesCostTheirPriceOrOpenTheStore) {
    OpenShop();
    EXPECT_EQ(Text("booster1/title"), "RAINBOW");
    EXPECT_EQ(Text("booster1/costTxt"), "300");
    EXPECT_EQ(Text("booster2/title"), "HEADSTART");
    EXPECT_EQ(Text("booster2/costTxt"), "2000");
    EXPECT_EQ(Text("booster2/amountTxt"), "Owned:0");
    SetCoins(1999);
    Tap("booster2/buyBtn");
    EXPECT_EQ(TopName(), "MenuPurchases");
    EXPECT_EQ(SaveData::Coins(), 1999);
    Menus().PopMenu();
    Step(30);
    SetCoins(2000);
    Tap("booster2/buyBtn");
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 0);
    EXPECT_EQ(SaveData::SuperBoost(), 1);
    EXPECT_EQ(Text("booster2/amountTxt"), "Owned:1");
    EXPECT_EQ(Events("Boost_Bought").back(), "amount_owned=1");
    SetCoins(300);
    Tap("booster1/buyBtn");
    EXPECT_EQ(SaveData::Helmet(), 1);
    EXPECT_EQ(Events("Helmet_Bought").back(), "amount_owned=1");
}

TEST_F(ShopScene, TheShopsOwnBalanceFollowsEveryPurchaseMadeInIt) {
    SetCoins(6000);
    OpenShop();
    EXPECT_EQ(Text("CoinAmount"), "Coins: 6000");
    // The gift box last: it leaves the shop.
    const std::pair<const char*, int> buys[] = {{"booster1/buyBtn", 300},
                                                {"booster2/buyBtn", 2000},
                                                {"powerUp1/buyBtn", 250},
                                                {"powerUp4/buyBtn", 250},
                                                {"PrizeBuyBtn", 750}};
    int coins = 6000;
    for (auto [button, price] : buys) {
        Tap(button);
        coins -= price;
        ASSERT_EQ(SaveData::Coins(), coins) << button;
        EXPECT_EQ(Text("CoinAmount"), "Coins: " + std::to_string(coins)) << "after " << button;
    }
}

TEST_F(ShopScene, AGiftBoxIsSavedBeforeTheShopSlidesAwayAndOpensTheBoxMenu) {
    OpenShop();
    SetCoins(749);
    Tap("PrizeBuyBtn");
    Step(30);
    EXPECT_EQ(TopName(), "MenuPurchases");
    EXPECT_EQ(SaveData::Coins(), 749);
    EXPECT_EQ(SaveData::UnopenedBoxes(), 0);
    Menus().PopMenu();
    Step(30);
    SetCoins(750);
    Tap("PrizeBuyBtn");
    // Paid and on record at once, before the slide: a kill or a back now loses nothing.
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 0);
    EXPECT_EQ(SaveData::UnopenedBoxes(), 1);
    Tap("PrizeBuyBtn");  // during the slide: nothing more
    EXPECT_EQ(SaveData::UnopenedBoxes(), 1);
    Step(30);
    EXPECT_EQ(TopName(), "MenuGiftBox");
    EXPECT_EQ(Menus().MenuStack.size(), 3u);  // box over the shop over the title
}

TEST_F(ShopScene, TheSpendCoinsMissionCompletesThroughTheShop) {
    // Slot A holds "Mission 6": spend 1000 coins.
    SaveData::SetIntSecure("CurrentMissionA", 5);
    Mission::UpdateCurrentMissionSet();
    ASSERT_EQ(Mission::MissionList[5].Type(), MissionType::SpendCoins);
    OpenShop();
    SetCoins(250 + 750);
    Tap("powerUp1/buyBtn");
    EXPECT_FALSE(Mission::MissionList[5].IsComplete());
    EXPECT_EQ(Mission::MissionList[5].Progress(), 250.0f);
    Tap("PrizeBuyBtn");
    EXPECT_TRUE(Mission::MissionList[5].IsComplete());
}

TEST_F(ShopScene, BackLeavesTheShopForTheTitleAndNavigationWaitsForTheSlide) {
    OpenShop();
    Tap("FreeCoins");
    Tap("MoreCoins");  // ignored: the first slide is under way
    Step(30);
    EXPECT_EQ(TopName(), "MenuFreeCoinGem");
    Tap("MenuFreeCoinGem/MenuFreeCoinGemPanel/BottomPanel/Home");
    Step(30);
    EXPECT_EQ(TopName(), "MenuShop");
    Tap("PrizeViewBtn");
    Step(30);
    EXPECT_EQ(TopName(), "MenuPrizes");
    Tap("MenuPrizes/MenuPrizesPanel/MainPanel/Back");
    Tap("MenuPrizes/MenuPrizesPanel/MainPanel/Back");
    Step(30);
    EXPECT_EQ(TopName(), "MenuShop");
    Tap("MenuShop/MenuShopPanel/BottomPanel/Back");
    Step(30);
    EXPECT_EQ(TopName(), "MenuMain2");
    EXPECT_EQ(Menus().MenuStack.size(), 1u);
}

TEST_F(ShopScene, LikeAndFollowRewardsArePaidOnceAndSavedAtOnce) {
    engine::Settings::Set("publisher.facebook_page", "https://example.com/publisher");
    SetCoins(0);
    Menus().DisplayFreeCoinsGemsMenu();
    Step(30);
    EXPECT_TRUE(Shown("facebookGet"));
    EXPECT_FALSE(Shown("facebookComplete"));
    Tap("LikeFacebook");  // the scene runs offline
    EXPECT_EQ(SaveData::Coins(), 0);
    Step(20);
    Tap("ButtonOk");
    engine::Settings::Set("net.offline", "false");
    engine::Settings::Set("net.reachability", "lan");
    Tap("LikeFacebook");
    EXPECT_EQ(SaveData::Coins(), 1000);
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 1000);  // with the flag, not waiting for a later save
    EXPECT_TRUE(SaveData::Facebooked());
    EXPECT_TRUE(Shown("facebookComplete"));
    Tap("LikeFacebook");
    EXPECT_EQ(SaveData::Coins(), 1000);
    Tap("LikeTwitter");
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 1500);
    EXPECT_TRUE(SaveData::Tweeted());
}

}  // namespace

namespace {

TEST_F(ShopScene, TheFreeGemsPanelGivesItsGiftOnceAndTheStoreBackClosesBoxesFirst) {
    auto* info = engine::FindObjectOfType<MenuFreeGemsInfoPanel>();
    ASSERT_NE(info, nullptr);
    SaveData::SetGems(0);
    Menus().MenuStack.push_back(info);
    info->Show();
    Tap("ButtonGetFreeGems");  // during the pop-in: nothing
    EXPECT_EQ(SaveData::Gems(), 0);
    Step(50);
    Tap("ButtonGetFreeGems");
    EXPECT_EQ(SaveData::Gems(), 5);
    EXPECT_EQ(engine::Prefs::GetInt("AwardedSaveMe"), 1);
    EXPECT_EQ(TopName(), "MenuMain2");
    Menus().MenuStack.push_back(info);
    info->Show();
    Step(50);
    Tap("ButtonGetFreeGems");
    EXPECT_EQ(SaveData::Gems(), 5);
    Menus().PopMenu();
    Step(2);

    // The store page's back: the video result box, then the message panel, then the page.
    Menus().DisplayPurchaseMenu("Main Menu");
    Step(30);
    MenuPurchases* store = Menus().m_MenuPurchases;
    ASSERT_NE(store->videoWatchedObject, nullptr);
    store->videoWatchedObject->SetActive(true);
    store->messageBox->SetActive(true);
    Tap("MenuPurchases/MenuPurchasesPanel/BottomPanel/Back");
    EXPECT_FALSE(store->videoWatchedObject->activeSelf());
    EXPECT_TRUE(store->messageBox->activeSelf());
    Tap("MenuPurchases/MenuPurchasesPanel/BottomPanel/Back");
    EXPECT_FALSE(store->messageBox->activeSelf());
    Step(30);
    EXPECT_EQ(TopName(), "MenuPurchases");
    Tap("MenuPurchases/MenuPurchasesPanel/BottomPanel/Back");
    Step(30);
    EXPECT_EQ(TopName(), "MenuMain2");
}

// The list runs below its view: the rows at its foot are out of reach until scrolled to, and the
// arrow brings them within reach of a finger (their centre on screen, nothing over it).
TEST_F(ShopScene, TheDownArrowScrollsTheGiftBoxRowWithinReach) {
    OpenShop();
    const auto reachable = [](const std::string& name) {
        engine::UIItem* item = engine::UISystem::FindItem(name);
        engine::Vector2 at;
        if (!item || !item->isTouchable() || !engine::UISystem::ItemScreenPoint(*item, at)) return false;
        return engine::UISystem::HitTest(engine::UICamera::ScreenToLogical(at)) == item;
    };
    EXPECT_FALSE(reachable("PrizeBuyBtn")) << "below the view at first";
    EXPECT_TRUE(reachable("booster1/buyBtn"));
    for (int i = 0; i < 10 && !reachable("PrizeBuyBtn"); ++i) Tap("DownArrow");
    EXPECT_TRUE(reachable("PrizeBuyBtn"));
    EXPECT_TRUE(reachable("powerUp4/buyBtn"));
    for (int i = 0; i < 10; ++i) Tap("UpArrow");
    EXPECT_TRUE(reachable("booster1/buyBtn")) << "and back up";
    // Shown again scrolled to the foot, the list keeps its length: the gift box is still in reach.
    for (int i = 0; i < 10; ++i) Tap("DownArrow");
    Menus().PopMenu();
    Step(30);
    OpenShop();
    for (int i = 0; i < 10 && !reachable("PrizeBuyBtn"); ++i) Tap("DownArrow");
    EXPECT_TRUE(reachable("PrizeBuyBtn")) << "on the next show";
}

}  // namespace
