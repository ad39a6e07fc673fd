// The README's advert-host recipe in a real window (under Xvfb in the suite): with the local
// advert host reporting a country of the European economic area and the four settings the
// README gives, a new player gets the consent form, answers it, and the title's More Games
// button then opens the more-games page with its four entries. Kept beside the build
// (recipe-consent-form.png, recipe-more-games.png).
#include "menus/MenuMain2.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "run/csPellow.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/QVConsentForm.h"
#include "services/QVHouseAdManager.h"
#include "tests/support/GameScreenshot.h"
#include "tools/adhost/AdHost.h"

namespace {

class AdvertHostRecipe : public test::GameScreenshot {
protected:
    AdvertHostRecipe() : host_(adhost::Options{GAME_RESOURCES_DIR "/AdvertSample", "FR", 0}) {
        const std::string address = "127.0.0.1:" + std::to_string(host_.port());
        options.settings = {{"house_ads.link", "http://" + address + "/houseads"},
                            {"more_games.host", "http://" + address},
                            {"consent.lookup_host", address},
                            {"consent.allow_http", "true"}};
    }

private:
    adhost::AdHost host_;
};

TEST_F(AdvertHostRecipe, TheConsentFormThenTheMoreGamesPage) {
    auto* form = dynamic_cast<QVConsentForm*>(NMenuManager::Manager->GetConsentForm());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(StepUntil([&] { return form->IsPanelShowing(); }, 600)) << "the region lookup answered";
    Step(30);
    Shot("recipe-consent-form");
    ExpectText(LabelUnder(form->Screen1, "Title"), "Your privacy");
    ExpectButton(form->YesButton, "YES, SHOW SUITABLE ADS");
    ExpectButton(form->NoButton, "NO, SHOW LESS RELEVANT ADS");
    EXPECT_FALSE(Tappable("moreGamesButton")) << "the form covers the title";

    Tap("YesButton", 30);
    EXPECT_FALSE(form->IsPanelShowing());
    EXPECT_TRUE(QVConsentForm::personalisedAdsAllowed());
    ASSERT_TRUE(StepUntil([] { return csPellow::isOnline; }, 1200)) << "every more-games picture in";
    Tap("moreGamesButton", 40);
    EXPECT_FALSE(QVMsgBox::IsShowingDialog()) << "no \"Currently Unavailable\"";
    OstrelMoreGamesManager* page = NMenuManager::Manager->GetMoreGames();
    ASSERT_TRUE(page->IsPanelShowing());
    auto shot = Shot("recipe-more-games");
    ASSERT_EQ(page->adverts.size(), 4u);
    auto* entries = page->adParent->transform();
    ASSERT_EQ(entries->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* picture = entries->GetChild(i)->sceneObject()->GetComponentInChildren<engine::UIRawImage>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->texture(), page->adverts[static_cast<size_t>(i)]->image) << i;
        ExpectDrawn({picture});
        // A drawn picture, not an empty frame: the sample pictures are far from the page's dark back.
        EXPECT_LT(test::CountPixels(shot, Bounds(picture), test::DarkPixel), Bounds(picture).width * 4) << i;
    }
    ExpectButton(page->Back);
}

}  // namespace
