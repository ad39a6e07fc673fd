// The store page, the shop and both not-enough prompts in a real window (under Xvfb in the
// suite): their texts and buttons are on screen in the draw list, and the pictures are kept
// beside the build (store-*.png) for a look.
#include <set>
#include <string>

#include "engine/platform/Store.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/MenuPurchases.h"
#include "menus/MenuShop.h"
#include "menus/NMenuManager.h"
#include "menus/ShopPowerUpPanel.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Rect;
using test::OnScreen;

class StoreScreens : public test::GameScreenshot {
protected:
    StoreScreens() { options.autoplay = true; }
    void BeforeScene() override {
        engine::Settings::Set("services.store_dialog", "viewer");
        SaveData::SetCompletedTutorial(true);
    }
    // Every label given is drawn inside the screen with its text.
    static void ExpectOnScreen(std::initializer_list<engine::UILabel*> labels) {
        for (engine::UILabel* l : labels) {
            ASSERT_NE(l, nullptr);
            Rect r = Bounds(l);
            EXPECT_TRUE(OnScreen(r)) << l->sceneObject()->name() << " \"" << l->text() << "\" at " << r.x
                                     << ", " << r.y << " " << r.width << " x " << r.height;
            EXPECT_FALSE(l->text().empty()) << l->sceneObject()->name();
        }
    }
};

TEST_F(StoreScreens, TheStorePageThePromptsAndTheShopAreOnScreen) {
    NMenuManager& menus = *NMenuManager::Manager;

    menus.DisplayPurchaseMenu("Main Menu");
    Step(40);
    MenuPurchases* store = menus.m_MenuPurchases;
    Shot("store-page");
    ExpectOnScreen({store->title, store->coinTxt[0], store->coinTxt[5], store->gemTxt[0]});
    EXPECT_EQ(store->title->text(), "GET COINS");
    // The store stand-in sells from the game's catalogue: every pack has a price of its own.
    std::set<std::string> prices;
    for (engine::UILabel* l : store->coinTxt) prices.insert(l->text());
    for (engine::UILabel* l : store->gemTxt) prices.insert(l->text());
    prices.insert(store->resourceTxt->text());
    EXPECT_EQ(prices.size(), 11u);
    EXPECT_EQ(store->coinTxt[0]->text(), "$1.29");
    EXPECT_EQ(store->coinTxt[5]->text(), "$99.99");
    EXPECT_EQ(store->gemTxt[3]->text(), "$89.99");
    ExpectOnScreen({store->coinTxt[1], store->coinTxt[2], store->coinTxt[3]});

    // A pack's purchase dialog names it by its title, with its price. (This game is in a run
    // under its menus: without the focus rule the dialog stays over the page, not a pause menu.)
    engine::Settings::Set("services.focus_on_overlay", "false");
    store->coinBtn[1]->onClick.Invoke();
    Step(3);
    auto* message = engine::World::Find("ServiceOverlays")
                        ? engine::World::Find("ServiceOverlays")->transform()->Find("StoreDialog/Message")
                        : nullptr;
    ASSERT_NE(message, nullptr);
    auto* dialogText = message->sceneObject()->GetComponent<engine::UILabel>();
    EXPECT_EQ(dialogText->text(), "Purchase (stand-in) Pile of Coins for $4.99");
    Shot("store-dialog");
    ExpectOnScreen({dialogText});
    ASSERT_TRUE(engine::Store::StandIn().CancelPurchase());
    Step(3);
    engine::Settings::Set("services.focus_on_overlay", "true");

    menus.PopMenu();
    menus.DisplayShopMenu();
    Step(40);
    MenuShop* shop = menus.m_MenuShop;
    Shot("store-shop");
    ExpectOnScreen({shop->CoinAmount, shop->booster1->title, shop->booster1->costTxt, shop->booster2->title,
                    shop->powerUp1->title, shop->powerUp1->description2});
    EXPECT_EQ(shop->booster1->title->text(), "RAINBOW");

    menus.DisplayNotEnoughCoinsMenu(500);
    Step(30);
    auto* coins = menus.m_MenuNotEnoughCoins;
    Shot("store-coins-prompt");
    ExpectOnScreen({coins->title, coins->needAmountTxt, coins->cost1, coins->cost2, coins->cost3});
    EXPECT_EQ(coins->needAmountTxt->text(), "you need 500 more coins");
    menus.HideNotEnoughCoinsMenu();

    SaveData::SetGems(0);
    menus.DisplayNotEnoughGemsMenu(4);
    Step(30);
    auto* gems = menus.m_MenuNotEnoughGems;
    Shot("store-gems-prompt");
    ExpectOnScreen({gems->title, gems->needAmountTxt, gems->cost1, gems->cost2, gems->cost3});
    EXPECT_EQ(gems->needAmountTxt->text(), "you need 4 more gems");
}

}  // namespace
