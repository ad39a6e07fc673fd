// Screens a player comes back to, in a real window (under Xvfb in the suite), reached by taps and
// keys and checked on the picture's pixels: the run end after a visit to the store page, the title
// after leaving a run from the pause menu, and the title's TAP TO PLAY as the title slides away
// and comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/ServiceOverlayView.h"
#include "menus/MenuDeath.h"
#include "menus/MenuMain2.h"
#include "menus/MenuPause.h"
#include "menus/MenuResurrection.h"
#include "menus/MissionPanel.h"
#include "menus/NMenuManager.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Color;
using engine::Rect;

// Pixels inside a rectangle that differ between two pictures.
int Differing(const engine::Texture2D& a, const engine::Texture2D& b, const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
        }
    return n;
}
// The dark blue-grey of the label's backing panel.
bool PanelDark(Color c) {
    return c.r < 0.35f && c.g < 0.4f && c.b > c.r + 0.1f && c.b < 0.6f;
}

class ReturnScreens : public test::GameScreenshot {
protected:
    void BeforeScene() override {
        test::GameScreenshot::BeforeScene();
        SaveData::SetCompletedResTutorial(true);
    }
    static NMenuManager& Menus() { return *NMenuManager::Manager; }
    static bool Top(IMenu* m) { return Menus().Top() == m && m->IsPanelShowing(); }
    static engine::SceneObject* Overlay(const std::string& path) {
        engine::SceneObject* root = engine::ServiceOverlayView::root();
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t && t->sceneObject()->activeInHierarchy() ? t->sceneObject() : nullptr;
    }
    void Run() {
        Step(30);
        Tap("TapToPlay", 60);
        ASSERT_EQ(TempData::GameState, GameState::Playing);
    }
};

TEST_F(ReturnScreens, TheRunEndAfterAStoreVisitStillTellsTheRun) {
    Run();
    // Some way down the track, then the crash and the give-up on the revive offer.
    GamePlayer* runner = GamePlayer::m_GamePlayer.get();
    ASSERT_TRUE(runner);
    ASSERT_TRUE(StepUntil(
        [&] { return TempData::DistanceThisRun >= 40 || runner->currentPlayerState == PlayerState::Dead; },
        1800));
    if (runner->currentPlayerState != PlayerState::Dead) runner->KillPlayer(false, nullptr, true);
    ASSERT_TRUE(StepUntil([] { return Top(Menus().m_MenuResurrection); }, 300)) << "the revive offer";
    Step(30);
    Key("Escape", 30);
    if (StepUntil([] { return Overlay("Interstitial/Close") != nullptr; }, 120))
        Tap("ServiceOverlays/Interstitial/Close", 10);
    MenuDeath* death = Menus().m_MenuDeath;
    ASSERT_TRUE(StepUntil([] { return TempData::HasSeenDeathScreenThisRun; }, 900)) << "the tally";
    Step(30);
    const std::vector<const engine::UILabel*> figures = {death->ScoreValue, death->DistanceValue,
                                                         death->CoinsValue, death->TotalCoins};
    std::vector<std::string> tallied;
    for (const engine::UILabel* l : figures) tallied.push_back(l->text());
    ASSERT_NE(tallied[1], "0m") << "a run with a distance";
    const engine::Texture2D before = Shot("runend-before-store");

    // The top bar's plus opens the store page; the back key brings the run end back.
    Tap("CoinButton", 60);
    ASSERT_FALSE(Top(death)) << "the store page";
    Key("Escape", 30);
    ASSERT_TRUE(StepUntil([&] { return Top(death) && Tappable("HomeButton"); }, 180));
    Step(40);  // the panels at rest
    const engine::Texture2D after = Shot("runend-after-store");
    for (size_t i = 0; i < figures.size(); ++i) {
        ExpectText(figures[i], tallied[i]);
        const Rect r = Bounds(figures[i]);
        EXPECT_LT(Differing(before, after, r), r.width * r.height * 0.02f)
            << tallied[i] << " reads differently on the picture";
    }
}

TEST_F(ReturnScreens, TheTitleAfterLeavingARunFromThePauseMenuShowsOnlyTheTitle) {
    Run();
    Step(60);
    Tap("PauseButton", 40);
    MenuPause* pause = Menus().m_MenuPause;
    ASSERT_TRUE(Top(pause));
    Tap("HomeButton", 20);
    Tap("ButtonYes", 40);
    MenuMain2* title = Menus().m_MenuMain2;
    ASSERT_TRUE(StepUntil([&] { return Top(title) && Tappable("Shop"); }, 180));
    Step(40);
    const engine::Texture2D shot = Shot("title-after-leaving-run");
    EXPECT_FALSE(pause->IsPanelShowing());
    EXPECT_EQ(Bounds(pause->missionPanel->MissionSetText).width, 0.0f) << "the missions panel is drawn";
    // Under the title's buttons the track shows, not the pause menu's white missions panel.
    const Rect below(0, 0, 640, 22);  // the bottom rows of the picture
    EXPECT_LT(test::CountPixels(shot, below, test::LightPixel), 640 * 18 / 20);
}

TEST_F(ReturnScreens, TapToPlayFadesAsTheTitleSlidesAwayAndIsBackWithIt) {
    Step(40);
    MenuMain2* title = Menus().m_MenuMain2;
    const engine::UISprite* back =
        title->TapToPlayObject->transform()->Find("Back")->sceneObject()->GetComponent<engine::UISprite>();
    ASSERT_TRUE(back);
    const Rect r = Bounds(back);
    ASSERT_TRUE(test::OnScreen(r));
    const float area = (r.width - 4) * (r.height - 4);
    const engine::Texture2D rest = Shot("title-tap-to-play");
    EXPECT_GT(test::CountPixels(rest, r, PanelDark), area * 0.6f) << "the label's panel";

    Tap("Settings", 18);  // three quarters of the way out
    const engine::Texture2D sliding = Shot("title-sliding-away");
    EXPECT_LT(test::CountPixels(sliding, r, PanelDark), area * 0.2f)
        << "still solid as the title slides away";

    Step(30);
    ASSERT_FALSE(Top(title)) << "the options";
    Key("Escape", 30);
    ASSERT_TRUE(StepUntil([&] { return Top(title) && Tappable("Settings"); }, 180));
    Step(30);
    const engine::Texture2D again = Shot("title-tap-to-play-again");
    EXPECT_GT(test::CountPixels(again, r, PanelDark), area * 0.6f) << "gone from the title";
}

}  // namespace
