// The house adverts the menus show once the advert list is in, from the local advert host, in a
// real window (under Xvfb in the suite): the advert under the title's quit question and the
// full-screen advert at every fourth run end. Checked in the draw list and on the picture, kept
// beside the build (title-quit-advert.png, runend-house-advert.png).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "menus/MenuDeath.h"
#include "menus/MenuMain2.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "run/TempData.h"
#include "run/csPellow.h"
#include "run/runner/GamePlayer.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/QVAdRenderer.h"
#include "services/QVHouseAdManager.h"
#include "tests/support/GameScreenshot.h"
#include "tools/adhost/AdHost.h"

namespace {

using engine::Rect;

// The share of a rectangle of the picture in the colour at its centre: the sample adverts are
// plain pictures, so anything drawn over one (a menu showing through) lowers it.
float ShareOfCentreColour(const engine::Texture2D& shot, const Rect& r) {
    const engine::Color centre =
        shot.GetPixel(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
    auto near = [&centre](engine::Color c) {
        return std::abs(c.r - centre.r) < 0.06f && std::abs(c.g - centre.g) < 0.06f &&
               std::abs(c.b - centre.b) < 0.06f;
    };
    const Rect inner(r.x + 8, r.y + 8, r.width - 16, r.height - 16);
    return static_cast<float>(test::CountPixels(shot, inner, near)) /
           std::max(1.0f, (inner.width - 4) * (inner.height - 4));
}

class HouseAdScreens : public test::GameScreenshot {
protected:
    HouseAdScreens() : host_(adhost::Options{GAME_RESOURCES_DIR "/AdvertSample", "GB", 0}) {
        options.settings = {{PluginInterface::QVHouseAdManager::LinkSetting, host_.Url("/ads")},
                            {OstrelMoreGamesManager::HostSetting, host_.Url()}};
    }
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCompletedResTutorial(true);
    }
    // The advert list and its media in, as the run controller fetches them at start.
    void Online() {
        ASSERT_TRUE(StepUntil([] { return csPellow::houseAdsOnline && csPellow::isOnline; }, 1200))
            << "the advert list";
    }
    static const engine::UIRawImage* Picture(QVAdRenderer* r) {
        return r ? r->sceneObject()->GetComponentInChildren<engine::UIRawImage>() : nullptr;
    }

private:
    adhost::AdHost host_;
};

TEST_F(HouseAdScreens, TheQuitQuestionShowsTheExitAdvertUnderIt) {
    Online();
    Step(40);
    Key("Escape", 60);
    auto shot = Shot("title-quit-advert");
    ASSERT_TRUE(QVMsgBox::IsShowingDialog());
    MenuMain2* title = NMenuManager::Manager->m_MenuMain2;
    ASSERT_TRUE(title->exitHouseAdBottom->activeInHierarchy());
    const engine::UIRawImage* picture = Picture(title->exitHouseAdBottomRenderer);
    ASSERT_NE(picture, nullptr);
    const Rect ad = Bounds(picture);
    EXPECT_TRUE(test::OnScreen(ad)) << ad.x << ", " << ad.y << " " << ad.width << " x " << ad.height;
    ASSERT_TRUE(title->exitHouseAdBottomRenderer->advert) << "an advert in the frame";
    EXPECT_GT(ShareOfCentreColour(shot, ad), 0.9f) << "the advert's picture fills its frame";
    // The advert stays clear of the question and its answers.
    QVMsgBox* box = QVMsgBox::Instance();
    for (const Rect& r :
         {Bounds(box->MainTextLabel.get()), Bounds(box->ButtonYes.get()), Bounds(box->ButtonNo.get())})
        EXPECT_FALSE(test::Overlap(ad, r));
}

TEST_F(HouseAdScreens, EveryFourthRunEndShowsTheFullScreenAdvertWithItsClose) {
    Online();
    Step(40);
    Tap("TapToPlay", 30);
    ASSERT_TRUE(StepUntil([] { return TempData::GameState == GameState::Playing; }, 600));
    MenuDeath* death = NMenuManager::Manager->m_MenuDeath;
    death->GameCount = 3;  // three run ends before this one in the session
    Step(30);
    GamePlayer::m_GamePlayer->KillPlayer(false, nullptr, true);
    ASSERT_TRUE(StepUntil([&] { return death->IsPanelShowing(); }, 60 * 8))
        << "the run end after the countdown";
    ASSERT_TRUE(StepUntil([&] { return death->fullScreenHouseAd->activeInHierarchy(); }, 120));
    Step(60);
    auto shot = Shot("runend-house-advert");
    const engine::UIRawImage* picture = Picture(death->fullScreenHouseAdRenderer);
    ASSERT_NE(picture, nullptr);
    const Rect ad = Bounds(picture);
    EXPECT_TRUE(test::OnScreen(ad));
    EXPECT_GT(ad.width * ad.height, 640.0f * 960.0f / 3.0f) << "full screen";
    ASSERT_TRUE(death->fullScreenHouseAdRenderer->advert);
    EXPECT_GT(ShareOfCentreColour(shot, ad), 0.9f) << "the advert's picture fills its frame";
    // Nothing of the run-end menu is drawn after the advert's picture, over it.
    const auto& quads = List().quads;
    size_t last = 0;
    for (size_t i = 0; i < quads.size(); ++i)
        if (quads[i].widget == picture) last = i;
    auto inAdvert = [&](const engine::UIWidget* w) {
        for (engine::Transform* t = w->transform(); t; t = t->parent())
            if (t == death->fullScreenHouseAd->transform()) return true;
        return false;
    };
    for (size_t i = last + 1; i < quads.size(); ++i)
        if (quads[i].widget && !inAdvert(quads[i].widget) && test::Overlap(quads[i].Bounds(), ad))
            ADD_FAILURE() << quads[i].widget->sceneObject()->name() << " drawn over the advert";
    ExpectButton(death->fullScreenAdCloseButton);
    EXPECT_FALSE(Tappable("collectCoinsBtn")) << "the advert covers the run-end menu";
    Tap("fullScreenAdCloseButton", 30);
    EXPECT_FALSE(death->fullScreenHouseAd->activeInHierarchy());
    EXPECT_TRUE(StepUntil([] { return Tappable("collectCoinsBtn"); }, 240)) << "the menu after the advert";
}

}  // namespace
