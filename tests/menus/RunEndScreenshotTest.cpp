// The revive offer, the run-end menu, a gift box, the mega box and the last-cat overlay in a real
// window (under Xvfb in the suite): each picture is kept beside the build (build/<menu>-screenshot.png)
// and its key texts and buttons are on screen in the draw list with their colours on the picture.
#include <string>

#include "engine/core/Random.h"
#include "menus/MenuBuyLastChar.h"
#include "menus/MenuDeath.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "run/TempData.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Color;
using engine::Rect;
using test::OnScreen;

bool Dark(Color c) {
    return c.r < 0.35f && c.g < 0.35f && c.b < 0.35f;
}

class RunEndScreens : public test::GameScreenshot {
protected:
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCompletedResTutorial(true);
    }
    // A label on screen with its text, drawn in dark letters on the picture.
    void ExpectDarkText(const engine::Texture2D& shot, engine::UILabel* label, const std::string& text) {
        ASSERT_NO_FATAL_FAILURE(ExpectText(label, text));
        EXPECT_GT(test::CountPixels(shot, Bounds(label), Dark), 20) << text;
    }
    static NMenuManager& Menus() { return *NMenuManager::Manager; }
};

TEST_F(RunEndScreens, EachMenuOnScreenAsAPlayerSeesIt) {
    // The revive offer mid-countdown, the last-cat overlay over the regional one.
    Menus().PlayGame();
    Step(30);
    SaveData::SetGems(9);
    TempData::BoughtResurrectionsThisRun = 1;
    Menus().OpenResurrectionMenu();
    Step(60);
    MenuResurrection* revive = Menus().m_MenuResurrection;
    {
        auto shot = Shot("revive-screenshot");
        ExpectButton(revive->ButtonSaveMeBig);
        EXPECT_EQ(revive->GemsCostTextFront2->text(), "2");
        ExpectDarkText(shot, revive->CurrentGems, std::to_string(SaveData::Gems()));
        EXPECT_TRUE(OnScreen(Bounds(revive->CountdownRing)));
    }
    Menus().DisplayMenuBuyLastChar();
    Step(40);
    {
        auto shot = Shot("buylastchar-screenshot");
        MenuBuyLastChar* buy = Menus().m_BuyLastChar;
        ExpectButton(buy->ButtonBuy);
        ExpectButton(buy->ButtonClose);
        const Rect price = Bounds(buy->costText);
        EXPECT_TRUE(OnScreen(price));
        EXPECT_EQ(buy->costText->text(), "500");
    }
    Menus().HideMenuBuyLastChar();

    // The run-end menu after its tally, the interstitial closed.
    TempData::ScoreThisRun = 4321.0f;
    TempData::DistanceThisRun = 765;
    TempData::CoinsCollectedOnRun = 87;
    revive->BackButtonOnClick();  // the give-up: the run ends
    Step(30);
    if (engine::UIItem* close = engine::UISystem::FindItem("ServiceOverlays/Interstitial/Close"))
        close->onClick.Invoke();
    Step(360);  // the slide, the tally and its new-best pause
    MenuDeath* death = Menus().m_MenuDeath;
    ASSERT_TRUE(death->IsPanelShowing());
    {
        auto shot = Shot("runend-screenshot");
        ExpectDarkText(shot, death->ScoreValue, "4,321");
        ExpectDarkText(shot, death->DistanceValue, std::to_string(TempData::DistanceThisRun) + "m");
        ExpectDarkText(shot, death->CoinsValue, std::to_string(TempData::CoinsCollectedOnRun));
        for (auto* b : {death->collectCoinsBtn, death->multiplyCoinsBtn, death->PlayButton, death->HomeButton,
                        death->ShopButton, death->CharactersButton})
            ExpectButton(b);
        EXPECT_EQ(death->coinsCollected->text(), std::to_string(TempData::CoinsCollectedOnRun));
        EXPECT_EQ(death->coinMultiplyValue->text(), "x2");
        EXPECT_TRUE(death->offlineVideoHouseAd->activeInHierarchy()) << "no video advert offline";
    }

    // A gift box opened: its reward under the box.
    engine::Random::ScriptInts({600000, 1});  // a shield
    Menus().DisplayGiftBoxMenu();
    Step(30);
    MenuGiftBox* gift = Menus().m_MenuGiftBox;
    gift->tapBtn->onClick.Invoke();
    Step(100);
    {
        auto shot = Shot("giftbox-screenshot");
        ExpectButton(gift->continueBtn);
        ASSERT_TRUE(gift->reward);
        auto* caption = gift->reward->transform()->Find("ShieldPrefabCaption");
        ASSERT_TRUE(caption);
        ExpectDarkText(shot, caption->sceneObject()->GetComponent<engine::UILabel>(), "Shield");
        EXPECT_TRUE(gift->youWon->activeInHierarchy());
    }
    gift->ContinueClick();
    death->Hide();  // as at a run end, where the entries below the box are pushed hidden

    // The mega box: three rewards side by side.
    engine::Random::ScriptInts({600000, 1, 900000, 0, 900000, 1});
    Menus().PushMegaGiftBoxMenu(true);
    Step(30);
    MenuMegaGiftBox* mega = Menus().m_MenuMegaGiftBox;
    mega->tapBtn->onClick.Invoke();
    Step(100);
    {
        auto shot = Shot("megabox-screenshot");
        ExpectButton(mega->continueBtn);
        float lastRight = -1.0f;
        for (auto* slot : {&mega->reward1, &mega->reward2, &mega->reward3}) {
            ASSERT_TRUE(*slot);
            auto* icon = (*slot)->transform()->GetChild(0)->sceneObject()->GetComponent<engine::UISprite>();
            const Rect r = Bounds(icon);
            EXPECT_TRUE(OnScreen(r));
            EXPECT_GE(r.x, lastRight) << "side by side";
            lastRight = r.xMax();
        }
    }
}

}  // namespace
