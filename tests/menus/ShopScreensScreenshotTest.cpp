// The shop's states and the pages it leads to, in a real window (under Xvfb in the suite), reached
// from the title by taps on names: a power-up upgraded part way and to its top, the prizes page,
// the free-coins page, the store's purchase dialog and the free-gems gift panel. Each is checked
// in the draw list and kept beside the build (shop-*.png, free-*.png, store-dialog.png).
#include <cmath>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/platform/Store.h"
#include "engine/platform/VideoAds.h"
#include "menus/ButtonComponents.h"
#include "menus/MenuFreeCoinGem.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuPrizes.h"
#include "menus/MenuPurchases.h"
#include "menus/MenuShop.h"
#include "menus/MenuTopBar.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "menus/ShopPowerUpPanel.h"
#include "services/VideoRewardHelper.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Rect;
using test::OnScreen;

// The menu fields hold the QVtk2dButton, while the drawing and tapping checks want the UIButton
// beside it on the same scene object. A null button gives null.
engine::UIButton* ButtonOf(QVtk2dButton* b) {
    return b ? b->sceneObject()->GetComponent<engine::UIButton>() : nullptr;
}

// Holds the saved state that the shop starts from and the steps that several tests share. A
// derived fixture picks other coins or another magnet level in its constructor, which must happen
// there because BeforeScene writes both values into the save data before the title comes up.
class ShopScreens : public test::GameScreenshot {
protected:
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(true);
        engine::Settings::Set("services.store_dialog", "viewer");
        SaveData::Coins();  // read before the write, as the game does
        SaveData::SetCoins(coins);
        SaveData::SetMagnet(magnetLevel);
    }
    // Title -> Shop, the shop slid in.
    MenuShop* OpenShop() {
        // The title gets 40 frames to settle before the tap, and the tap is followed by 40 more
        // for the slide.
        Step(40);
        Tap("Shop", 40);
        MenuShop* shop = NMenuManager::Manager->m_MenuShop;
        EXPECT_EQ(NMenuManager::Manager->Top(), shop);
        return shop;
    }
    // The magnet's row: its bars lit up to the level, the price and time of the next one.
    static void ExpectMagnetRow(ShopPowerUpPanel* row, int level) {
        ExpectText(row->title, "MAGNET");
        ExpectDrawn({row->description, row->icon});
        // The seconds come from MagnetLengths at the level passed in, cut to a whole number. The
        // price is left to the callers, since a row at the top level has none.
        ExpectText(
            row->description2,
            "Active for " + std::to_string(static_cast<int>(SaveData::MagnetLengths[level])) + " seconds.");
        // A bar that is not lit draws nothing and so has no width. At level 2, bars[0] and bars[1]
        // must have a width and the rest must not.
        for (int i = 0; i < static_cast<int>(row->bars.size()); ++i)
            EXPECT_EQ(Bounds(row->bars[i]).width > 0.0f, i < level) << "bar " << i + 1;
        // Starting at -1 lets the first bar begin at the very left edge; each later bar must begin
        // at or beyond the right edge of the one before.
        float lastRight = -1.0f;
        for (int i = 0; i < level; ++i) {
            const Rect r = Bounds(row->bars[i]);
            EXPECT_TRUE(OnScreen(r));
            EXPECT_GE(r.x, lastRight) << "bars side by side";
            lastRight = r.xMax();
        }
    }
    // The gift-box row is at the foot of the list: the down arrow scrolls it into view.
    void ScrollToTheGiftBox() {
        // Stops at the first frame count where the button can be tapped, after twelve taps at
        // most, so a list that does not scroll fails the check below instead of looping on. That
        // check leaves only this helper, and the calling test goes on.
        for (int i = 0; i < 12 && !Tappable("PrizeViewBtn"); ++i) Tap("DownArrow", 20);
        ASSERT_TRUE(Tappable("PrizeViewBtn"));
    }
    // The first quad a widget drew, in drawing order; -1 when it drew nothing.
    static int FirstQuad(const engine::UIWidget* w) {
        // The list is in drawing order, so a lower index is painted earlier and lies beneath. One
        // widget lies wholly under another when its last quad comes before the other's first.
        const auto& quads = List().quads;
        for (size_t i = 0; i < quads.size(); ++i)
            if (quads[i].widget == w) return static_cast<int>(i);
        return -1;
    }
    static int LastQuad(const engine::UIWidget* w) {
        const auto& quads = List().quads;
        // The index is unsigned: testing it before the decrement lets the loop visit entry 0 and
        // then stop without wrapping round.
        for (size_t i = quads.size(); i-- > 0;)
            if (quads[i].widget == w) return static_cast<int>(i);
        return -1;
    }
    // The defaults for the plain fixture: enough coins for two magnet upgrades and for a gift box,
    // and no upgrade bought yet.
    int coins = 20000;
    int magnetLevel = 0;
};

TEST_F(ShopScreens, TwoMagnetUpgradesLightTwoBarsAndPriceTheThird) {
    MenuShop* shop = OpenShop();
    Tap("powerUp1/buyBtn", 20);
    Tap("powerUp1/buyBtn", 20);
    Shot("shop-upgraded");
    ASSERT_EQ(SaveData::Magnet(), 2);
    ExpectMagnetRow(shop->powerUp1, 2);
    // MagnetPrices is indexed by the level already owned: going from 0 to 1 cost entry 0, from 1
    // to 2 cost entry 1, and at level 2 the row offers entry 2.
    ExpectText(shop->powerUp1->costTxt, std::to_string(SaveData::MagnetPrices[2]));
    ExpectButton(ButtonOf(shop->powerUp1->buyBtn), "BUY");
    // The top bar follows the spending at once (the shop's own count waits for its next show).
    const int left = 20000 - SaveData::MagnetPrices[0] - SaveData::MagnetPrices[1];
    EXPECT_EQ(SaveData::Coins(), left);
    // The label is compared with the sum worked out from the two prices, so a bar that still
    // showed 20000 or the balance after one purchase would fail.
    ExpectText(engine::FindObjectOfType<MenuTopBar>()->coinsTxt, std::to_string(left));
}

class ShopAtTheTop : public ShopScreens {
protected:
    ShopAtTheTop() {
        coins = 60000;
        // One level below the top, so a single tap reaches it; the larger purse has to cover that
        // last price.
        magnetLevel = ShopPowerUpPanel::kTopLevel - 1;
    }
};

TEST_F(ShopAtTheTop, TheLastUpgradeLightsEveryBarAndTakesThePriceAndTheButtonAway) {
    MenuShop* shop = OpenShop();
    Tap("powerUp1/buyBtn", 20);
    Shot("shop-maxed");
    ASSERT_EQ(SaveData::Magnet(), ShopPowerUpPanel::kTopLevel);
    ExpectMagnetRow(shop->powerUp1, ShopPowerUpPanel::kTopLevel);
    // A width of zero means that the widget put nothing in the draw list.
    EXPECT_EQ(Bounds(shop->powerUp1->costTxt).width, 0.0f);
    EXPECT_EQ(Bounds(ButtonOf(shop->powerUp1->buyBtn)).width, 0.0f);
    // Not being drawn is not enough: the button must also be gone from the items the UI can find,
    // or a tap could still reach it.
    EXPECT_EQ(engine::UISystem::FindItem("powerUp1/buyBtn"), nullptr) << "nothing left to buy";
    // The other rows keep their prices and buttons.
    ExpectButton(ButtonOf(shop->booster1->buyBtn), "BUY");
    ExpectText(shop->booster1->costTxt, std::to_string(SaveData::RainbowShieldPrice));
}

class ShopWithoutCoins : public ShopScreens {
protected:
    ShopWithoutCoins() { coins = 0; }
};

TEST_F(ShopWithoutCoins, AnUpgradeTooDearOpensTheStorePage) {
    OpenShop();
    Tap("powerUp1/buyBtn", 60);
    // The refused purchase leaves the level alone, and the page that opens on top of the shop is
    // the one that sells coins.
    EXPECT_EQ(SaveData::Magnet(), 0);
    MenuPurchases* store = NMenuManager::Manager->m_MenuPurchases;
    ASSERT_EQ(NMenuManager::Manager->Top(), store);
    ExpectText(store->title, "GET COINS");
}

TEST_F(ShopScreens, TheListScrollsToTheGiftBoxUnderItsHeading) {
    MenuShop* shop = OpenShop();
    ScrollToTheGiftBox();
    Shot("shop-scrolled");
    // The row is reached from its button, whose parent holds the title, description, cost and
    // background looked up by name below.
    engine::SceneObject* gift = shop->PrizeViewBtn->sceneObject()->transform()->parent()->sceneObject();
    const engine::UILabel* description = LabelUnder(gift, "description");
    ExpectText(LabelUnder(gift, "title"), "GIFT BOX");
    ExpectDrawn({description});
    ExpectButton(shop->PrizeViewBtn, "PRIZES");
    ExpectButton(shop->PrizeBuyBtn, "BUY");
    ExpectText(LabelUnder(gift, "costTxt"), std::to_string(SaveData::GiftBoxCost));
    // The description wraps clear of the title and both buttons, inside its row.
    const Rect text = Bounds(description);
    // The description is the text that wraps, so its height depends on the layout; each neighbour
    // is tested against the rectangle it really drew.
    for (const Rect& other :
         {Bounds(LabelUnder(gift, "title")), Bounds(shop->PrizeViewBtn), Bounds(shop->PrizeBuyBtn)})
        EXPECT_FALSE(test::Overlap(text, other))
            << "at " << text.x << ", " << text.y << " " << text.width << " x " << text.height;
    EXPECT_FALSE(test::Overlap(Bounds(shop->DownArrow), Bounds(shop->PrizeBuyBtn))) << "the arrow covers BUY";
    ExpectButton(shop->DownArrow, "v");
    const Rect row =
        Bounds(gift->transform()->Find("Background")->sceneObject()->GetComponent<engine::UISprite>());
    // y counts upwards, so y is the bottom edge and yMax the top. Only the height is checked here,
    // not the sides.
    EXPECT_TRUE(text.y >= row.y && text.yMax() <= row.yMax());
    // The heading stays on top: a row scrolled up under it is drawn before it.
    engine::SceneObject* banner = shop->scroll->content->transform()->Find("Banner")->sceneObject();
    const engine::UISprite* heading =
        banner->transform()->Find("Background")->sceneObject()->GetComponent<engine::UISprite>();
    ExpectText(LabelUnder(banner, "Text"), "POWER UPS");
    // Counts the labels that really reach under the heading. Without it the loop would pass just
    // as well if the list had not scrolled far enough for any of them to overlap, and the drawing
    // order would go unproved.
    int under = 0;
    for (ShopPowerUpPanel* p : {shop->powerUp1, shop->powerUp2, shop->powerUp3, shop->powerUp4})
        for (const engine::UIWidget* w : {static_cast<const engine::UIWidget*>(p->title),
                                          static_cast<const engine::UIWidget*>(p->description)})
            if (test::Overlap(Bounds(w), Bounds(heading))) {
                ++under;
                // The label's last quad must come before the heading's first, so no part of the
                // label is painted over it.
                EXPECT_LT(LastQuad(w), FirstQuad(heading)) << p->title->text() << " drawn over the heading";
            }
    EXPECT_GT(under, 0) << "a row under the heading";
}

TEST_F(ShopScreens, ThePrizesPageListsWhatABoxHolds) {
    OpenShop();
    ScrollToTheGiftBox();
    Tap("PrizeViewBtn", 80);
    Shot("shop-prizes");
    MenuPrizes* prizes = NMenuManager::Manager->m_MenuPrizes;
    ASSERT_EQ(NMenuManager::Manager->Top(), prizes);
    ExpectText(LabelUnder(prizes->mainPanel, "Title"), "PRIZES");
    const Rect panel = Bounds(
        prizes->mainPanel->transform()->Find("Background")->sceneObject()->GetComponent<engine::UISprite>());
    // Walks down the page: the title is the first thing to stay below, then each line takes its
    // place as the one to compare with.
    Rect above = Bounds(LabelUnder(prizes->mainPanel, "Title"));
    for (int i = 1; i <= 5; ++i) {
        const engine::UILabel* line = LabelUnder(prizes->mainPanel, "Prize" + std::to_string(i));
        ExpectDrawn({line});
        const Rect r = Bounds(line);
        // With y counting upwards, a line's top must not rise above the bottom of the one before.
        // Half a unit is allowed for rounding: under a line whose bottom is at 500, a top at 500.5
        // still passes.
        EXPECT_LE(r.yMax(), above.y + 0.5f) << "line " << i << " under the one before";
        EXPECT_TRUE(r.x >= panel.x && r.xMax() <= panel.xMax()) << "line " << i << " inside the panel";
        EXPECT_FALSE(test::Overlap(r, Bounds(prizes->Back))) << "line " << i << " under the back button";
        above = r;
    }
    ExpectButton(prizes->Back);
    // The whole path names this page's own back button, so another button called Back cannot take
    // the tap.
    Tap("MenuPrizes/MenuPrizesPanel/MainPanel/Back", 80);
    EXPECT_EQ(NMenuManager::Manager->Top(), NMenuManager::Manager->m_MenuShop);
}

TEST_F(ShopScreens, TheFreeCoinsPageShowsItsFourOffers) {
    OpenShop();
    Tap("FreeCoins", 80);
    Shot("free-coins");
    MenuFreeCoinGem* page = NMenuManager::Manager->m_MenuFreeCoinGem;
    ASSERT_EQ(NMenuManager::Manager->Top(), page);
    ExpectText(LabelUnder(page->mainPanel, "Title"), "FREE COINS");
    // Ties each button to the two texts that belong under it. The rows are listed from the top of
    // the page down, because each one is compared with the one before.
    struct Row {
        engine::UIButton* button;
        const char* caption;
        const char* reward;
    };
    Rect above = Bounds(LabelUnder(page->mainPanel, "Title"));
    for (const Row& row :
         {Row{page->WatchVideoCoin, "Watch a video", "+1000"},
          Row{page->WatchVideoGem, "Watch a video", "+1 gem"}, Row{page->LikeFacebook, "Like us", "+1000"},
          Row{page->LikeTwitter, "Follow us", "+500"}}) {
        ExpectButton(row.button);
        // Both labels are looked up beneath their own button: the names Caption and Reward repeat
        // in every row, so a search from the page could not tell the rows apart.
        const engine::UILabel* caption = LabelUnder(row.button->sceneObject(), "Caption");
        const engine::UILabel* reward = LabelUnder(row.button->sceneObject(), "Reward");
        ExpectText(caption, row.caption);
        ExpectText(reward, row.reward);
        EXPECT_FALSE(test::Overlap(Bounds(caption), Bounds(reward))) << row.caption;
        const Rect r = Bounds(row.button);
        EXPECT_LE(r.yMax(), above.y + 0.5f) << row.caption << " under the row before";
        above = r;
    }
    // The one-time rewards are still there to get.
    EXPECT_TRUE(page->facebookGet->activeInHierarchy());
    // The page has one object for a reward still to be had and one for a reward taken; with
    // neither claimed in this save, only the first may show.
    EXPECT_FALSE(page->facebookComplete->activeInHierarchy());
    for (engine::UIButton* b : {page->Home, page->Cats, page->Shop, page->MoreCoins}) ExpectButton(b);
}

TEST_F(ShopScreens, AStorePackTappedAsksInThePurchaseDialog) {
    OpenShop();
    Tap("MoreCoins", 80);
    ASSERT_EQ(NMenuManager::Manager->Top(), NMenuManager::Manager->m_MenuPurchases);
    Tap("coinBtn1", 20);
    Shot("store-dialog");
    engine::SceneObject* root = engine::ServiceOverlayView::root();
    ASSERT_NE(root, nullptr);
    // The dialog hangs under the root of the service overlays and not under the store page, so it
    // is looked for there.
    engine::Transform* dialog = root->transform()->Find("StoreDialog");
    ASSERT_TRUE(dialog && dialog->sceneObject()->activeInHierarchy());
    const engine::UILabel* message = LabelUnder(dialog->sceneObject(), "Message");
    ASSERT_NE(message, nullptr);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the message begins with this text; whatever follows it is left open.
    EXPECT_EQ(message->text().rfind("Purchase (stand-in) ", 0), 0u) << message->text();
    ExpectDrawn({message});
    for (const char* name : {"Buy", "Cancel"}) {
        engine::Transform* b = dialog->Find(name);
        ASSERT_NE(b, nullptr) << name;
        ExpectButton(b->sceneObject()->GetComponent<engine::UIButton>(), name);
    }
    // The message sits above the two buttons, inside the dialog's box.
    const Rect box = Bounds(dialog->Find("Dialog")->sceneObject()->GetComponent<engine::UISprite>());
    const Rect text = Bounds(message);
    EXPECT_TRUE(text.x >= box.x && text.xMax() <= box.xMax() && text.yMax() <= box.yMax());
    // The bottom of the message must lie above the top of Buy.
    EXPECT_GT(text.y, Bounds(dialog->Find("Buy")->sceneObject()->GetComponent<engine::UIButton>()).yMax());
    // Cancel: the dialog goes, nothing is bought.
    const int before = SaveData::Coins();
    Tap("ServiceOverlays/StoreDialog/Cancel", 20);
    // The root and the dialog remain after Cancel; only the dialog is switched off, so the pointer
    // found earlier can still be asked.
    EXPECT_FALSE(dialog->sceneObject()->activeInHierarchy());
    EXPECT_EQ(SaveData::Coins(), before);
}

class StoreUnreachable : public ShopScreens {
protected:
    void BeforeScene() override {
        // The failure is set up before the scene starts, so the store's first attempt to
        // initialise meets it. It applies to the next attempt only.
        ShopScreens::BeforeScene();
        engine::Store::StandIn().FailNextInitialize(
            engine::InitializationFailureReason::PurchasingUnavailable);
    }
};

TEST_F(StoreUnreachable, TheStorePageSaysItCannotBeReached) {
    OpenShop();
    Tap("MoreCoins", 80);
    MenuPurchases* store = NMenuManager::Manager->m_MenuPurchases;
    ASSERT_EQ(NMenuManager::Manager->Top(), store);
    Shot("store-unavailable");
    ExpectText(store->title, "Not Available");
    ExpectText(LabelUnder(store->noInternet, "Notice"),
               "The store cannot be reached right now. Please try again later.");
    // The page swaps one panel for the other, so the notice must not stand beside a list of packs.
    EXPECT_FALSE(store->hasInternet->activeInHierarchy());
    EXPECT_EQ(engine::UISystem::FindItem("coinBtn1"), nullptr) << "no pack to buy";
    // The arrow belongs to the list of packs, and with no list it must draw nothing.
    EXPECT_EQ(Bounds(store->DownArrow).width, 0.0f) << "nothing to scroll";
}

// No flow shows the free-gems gift panel; it is shown as a flow would show it.
TEST_F(ShopScreens, TheFreeGemsGiftPanel) {
    Step(40);
    auto* panel = engine::FindObjectOfType<MenuFreeGemsInfoPanel>();
    ASSERT_NE(panel, nullptr);
    panel->Show();
    // The panel was shown by a direct call, not by a tap that brings its own wait, so the frames
    // for it to come in are stepped here.
    Step(60);
    Shot("free-gems-panel");
    ExpectText(LabelUnder(panel->ScaleParent, "Title"), "FREE GEMS");
    ExpectText(LabelUnder(panel->ScaleParent, "Text"), "A gift of 5 gems to keep you running!");
    ExpectButton(panel->ScaleParent->transform()
                     ->Find("ButtonGetFreeGems")
                     ->sceneObject()
                     ->GetComponent<engine::UIButton>(),
                 "GET 5 GEMS");
}

}  // namespace

namespace {

TEST_F(ShopScreens, AGiftBoxBoughtInTheShopOpensThenGoesBackToTheShop) {
    MenuShop* shop = OpenShop();
    ScrollToTheGiftBox();
    // Scripted before the purchase, so the roll is fixed however late it is made. The Shield
    // caption checked further down depends on it.
    engine::Random::ScriptInts({600000, 1});  // the roll of a shield
    Tap("PrizeBuyBtn", 60);
    MenuGiftBox* gift = NMenuManager::Manager->m_MenuGiftBox;
    ASSERT_EQ(NMenuManager::Manager->Top(), gift);
    EXPECT_EQ(SaveData::Coins(), 20000 - SaveData::GiftBoxCost);
    // The count goes from 0 to 1 on payment and back to 0 once the box is opened, so a box that is
    // paid for but not yet opened is kept in the save data.
    EXPECT_EQ(SaveData::UnopenedBoxes(), 1) << "paid for and kept before it is opened";
    Shot("shop-giftbox-closed");
    ExpectText(gift->tapText->GetComponent<engine::UILabel>(), "Tap to open!");
    const engine::UISprite* closedBox =
        gift->boxAnimation->sceneObject()->GetComponentInChildren<engine::UISprite>();
    ExpectDrawn({closedBox});
    EXPECT_FALSE(test::Overlap(Bounds(gift->tapText->GetComponent<engine::UILabel>()), Bounds(closedBox)))
        << "the hint under the box, not behind it";
    ExpectButton(gift->tapBtn);
    // The result text must stay hidden while the box is closed, or it would give the win away
    // before the tap.
    EXPECT_FALSE(gift->youWon->activeInHierarchy());

    Tap("tapBtn", 100);
    Shot("shop-giftbox");
    // The reward is looked at only after the tap and its 100 frames, and its caption is a child
    // found by name, so both must exist before the texts are read.
    ASSERT_TRUE(gift->reward);
    engine::Transform* caption = gift->reward->transform()->Find("ShieldPrefabCaption");
    ASSERT_NE(caption, nullptr);
    ExpectText(caption->sceneObject()->GetComponent<engine::UILabel>(), "Shield");
    ExpectText(gift->youWon->GetComponent<engine::UILabel>(), "You won!");
    ExpectButton(gift->continueBtn);
    EXPECT_FALSE(test::Overlap(Bounds(caption->sceneObject()->GetComponent<engine::UILabel>()),
                               Bounds(gift->continueBtn)));
    EXPECT_EQ(SaveData::UnopenedBoxes(), 0);

    Tap("ContinueButton", 80);
    // The gift page was opened over the shop, and leaving it must uncover the same shop page, with
    // its buy button ready again.
    EXPECT_EQ(NMenuManager::Manager->Top(), shop) << "back to the shop";
    EXPECT_TRUE(Tappable("PrizeBuyBtn"));
}

// The result boxes of the free-coins page's video, as the video stand-in ends it: watched to the
// end, failed, or not to be had (no video ready, no connection).
class VideoResults : public ShopScreens {
protected:
    void BeforeScene() override {
        ShopScreens::BeforeScene();
        // One second keeps the wait for the video's end short; the 120 frames allowed in the test
        // below count on it.
        engine::VideoAds::StandIn().SetVideoSeconds(1.0f);
    }
    void TearDown() override {
        engine::VideoAds::StandIn().SetVideoSeconds(5.0f);
        ShopScreens::TearDown();
    }
    MenuFreeCoinGem* OpenFreeCoins() {
        OpenShop();
        Tap("FreeCoins", 80);
        return NMenuManager::Manager->m_MenuFreeCoinGem;
    }
    // The box's two lines inside its panel, one over the other, and its close button.
    static void ExpectResultBox(VideoRewardHelper* helper, const std::string& main, const std::string& more) {
        // The box must be up before its labels are measured. A failure here ends only this helper,
        // not the test that called it.
        ASSERT_TRUE(helper->videoWatchedObject->activeInHierarchy());
        ExpectText(helper->rewardText.get(), main);
        ExpectText(helper->moreText.get(), more);
        const Rect panel = Bounds(helper->videoWatchedObject->transform()
                                      ->Find("Back")
                                      ->sceneObject()
                                      ->GetComponent<engine::UISprite>());
        // Both lines are held inside the panel on all four sides, since a long text could run out
        // at the left or right as well as at the top or bottom.
        for (const engine::UILabel* l : {helper->rewardText.get(), helper->moreText.get()}) {
            const Rect r = Bounds(l);
            EXPECT_TRUE(r.x >= panel.x && r.xMax() <= panel.xMax() && r.y >= panel.y &&
                        r.yMax() <= panel.yMax())
                << l->text() << " outside its box";
        }
        EXPECT_FALSE(test::Overlap(Bounds(helper->rewardText.get()), Bounds(helper->moreText.get())));
        ExpectButton(helper->closeButton.get());
        EXPECT_FALSE(Tappable("WatchVideoCoin")) << "the page waits under the box";
    }
};

TEST_F(VideoResults, AVideoWatchedToTheEndPaysAndOffersAnother) {
    MenuFreeCoinGem* page = OpenFreeCoins();
    Tap("WatchVideoCoin", 5);
    // The wait is in two parts, first for the video to start and then for the box that follows its
    // end, so a failure tells which of the two did not happen.
    ASSERT_TRUE(StepUntil([] { return engine::VideoAds::StandIn().showing(); }, 30)) << "the video";
    VideoRewardHelper* helper = VideoRewardHelper::Instance();
    ASSERT_TRUE(StepUntil([&] { return helper->videoWatchedObject->activeInHierarchy(); }, 120)) << "its end";
    // 20000 from the fixture and 1000 for the video: the coins are already paid when the box
    // appears.
    EXPECT_EQ(SaveData::Coins(), 21000);
    Step(20);
    Shot("video-watched-loading");
    ExpectResultBox(helper, "You earned 1000 coins", "GET MORE!");
    const engine::UILabel* ok = LabelUnder(helper->okButton->sceneObject(), "OkText");
    ASSERT_NE(ok, nullptr);
    // Only the start of the caption is compared, so what comes after the words may vary while the
    // next video loads.
    EXPECT_EQ(ok->text().rfind("Video Loading", 0), 0u) << ok->text();
    EXPECT_FALSE(Tappable("OkButton")) << "not before the next video could load";

    // Long enough for the loading state to pass; from here on the button must show its final
    // caption and take taps.
    Step(160);
    const engine::Texture2D shot = Shot("video-watched");
    // On the picture: the box hides the page under it. The "Like us" row beneath, left of the OK
    // button, does not show through: that stretch of the box is of one colour.
    const Rect box = Bounds(helper->videoWatchedObject->transform()
                                ->Find("Back")
                                ->sceneObject()
                                ->GetComponent<engine::UISprite>());
    const Rect row = Bounds(page->LikeFacebook);
    const Rect okRect = Bounds(helper->okButton.get());
    // The strip runs from 12 inside the box's left edge to 6 short of the OK button, at the height
    // of the row underneath. With the box at x 100 and the button at x 300 it would span 112 to
    // 294, a width of 182.
    const Rect hidden(box.x + 12.0f, row.y, okRect.x - 6.0f - (box.x + 12.0f), row.height);
    // Guards the count below: a strip that was too narrow, or that reached the box's top or bottom
    // border, would say nothing about the page behind.
    ASSERT_TRUE(hidden.width > 40.0f && hidden.y > box.y + 8.0f && hidden.yMax() < box.yMax() - 8.0f);
    // The colour to compare with is taken from the box itself, near the strip's left end and at
    // half the box's height, so the test does not depend on a fixed colour.
    const engine::Color plain =
        shot.GetPixel(static_cast<int>(hidden.x) + 4, static_cast<int>(box.center().y));
    EXPECT_EQ(test::CountPixels(shot, hidden,
                                [&](engine::Color c) {
                                    // Adds up the differences of the three channels. A pixel off
                                    // by 0.01 in each gives 0.03 and passes as plain; one off by
                                    // 0.03 in each gives 0.09 and counts as showing through.
                                    return std::abs(c.r - plain.r) + std::abs(c.g - plain.g) +
                                               std::abs(c.b - plain.b) >
                                           0.06f;
                                }),
              0)
        << "the page shows through the box";
    // The trailing spaces are part of the caption and are compared too; the icon beside it is
    // checked for overlap below.
    ExpectButton(helper->okButton.get(), "OK   ");
    ExpectDrawn({helper->vidIcon->GetComponent<engine::UISprite>()});
    EXPECT_FALSE(test::Overlap(Bounds(ok), Bounds(helper->vidIcon->GetComponent<engine::UISprite>())))
        << "the caption beside the video icon";
    EXPECT_TRUE(Tappable("OkButton"));
    Tap("VideoWatchedBox/CloseButton", 10);
    EXPECT_FALSE(helper->videoWatchedObject->activeInHierarchy());
    // Closing the box gives the page its taps back, the reverse of the check made while the box
    // was up.
    EXPECT_TRUE(Tappable("WatchVideoCoin"));
}

TEST_F(VideoResults, AVideoThatFailsPaysNothingAndAsksToTryAgain) {
    OpenFreeCoins();
    // The result is set before the tap, because the video started by that tap is the one that must
    // fail.
    engine::VideoAds::StandIn().SetNextResult(engine::ShowResult::Failed);
    Tap("WatchVideoCoin", 10);
    VideoRewardHelper* helper = VideoRewardHelper::Instance();
    ASSERT_TRUE(StepUntil([&] { return helper->videoWatchedObject->activeInHierarchy(); }, 60));
    Step(20);
    Shot("video-failed");
    ExpectResultBox(helper, "Advert Skipped!", "Try again?");
    // The same balance as at the start: a failed video shows the same box but pays nothing.
    EXPECT_EQ(SaveData::Coins(), 20000);
    Tap("VideoWatchedBox/CloseButton", 10);
    EXPECT_FALSE(helper->videoWatchedObject->activeInHierarchy());
}

TEST_F(VideoResults, NoVideoReadyOrNoConnectionSaySoInAnOkBox) {
    MenuFreeCoinGem* page = OpenFreeCoins();
    struct Case {
        const char* picture;
        bool ready;
        engine::NetworkReachability net;
        const char* message;
    };
    // Each case takes away one thing only, the video or the connection, so the message can be put
    // down to that cause.
    for (const Case& c :
         {Case{"video-unavailable", false, engine::NetworkReachability::ReachableViaLocalAreaNetwork,
               "No Video Available"},
          Case{"video-offline", true, engine::NetworkReachability::NotReachable, "No Internet Connection"}}) {
        SCOPED_TRACE(c.picture);
        engine::VideoAds::StandIn().SetReady(c.ready);
        engine::Application::setInternetReachability(c.net);
        Tap("WatchVideoCoin", 30);
        Shot(c.picture);
        ASSERT_TRUE(QVMsgBox::IsShowingDialog());
        QVMsgBox* box = QVMsgBox::Instance();
        ExpectText(box->MainTextLabel.get(), c.message);
        ExpectButton(box->ButtonOk.get(), "OK");
        EXPECT_GT(Bounds(box->MainTextLabel.get()).y, Bounds(box->ButtonOk.get()).yMax())
            << "the message above OK";
        EXPECT_FALSE(Tappable("WatchVideoCoin"));
        Tap("ButtonOk", 30);
        EXPECT_FALSE(QVMsgBox::IsShowingDialog());
        EXPECT_EQ(NMenuManager::Manager->Top(), page);
        // These refusals are told in the message box alone; the result box belongs to a video that
        // was actually started.
        EXPECT_FALSE(VideoRewardHelper::Instance()->videoWatchedObject->activeInHierarchy());
    }
    // Reachability is static and would carry over into later tests, so it is put back. The second
    // case has already set the video to ready again.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(SaveData::Coins(), 20000);
}

}  // namespace
