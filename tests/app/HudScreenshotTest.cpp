// A run of the game scene in a real window (under Xvfb in the suite): the HUD's score, coins and
// pause button are in the frame's draw list, on screen, and on the picture. Skipped without a
// display unless GAME_REQUIRE_GL asks for a failure instead. The picture is kept beside the build
// (hud-screenshot.png) for a look.
#include "menus/MenuPlay.h"
#include "menus/NMenuManager.h"
#include "run/TempData.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Rect;
using test::CountPixels;

class HudScreenshot : public test::GameScreenshot {
protected:
    // A run from the first frame, past the tutorial (as the fixture saves): it moves and scores.
    HudScreenshot() { options.autoplay = true; }
};

TEST_F(HudScreenshot, ARunShowsItsScoreCoinsAndPauseButton) {
    Step(85);
    TempData::CoinsCollectedOnRun = 42;  // a figure to look for
    NMenuManager::Manager->UpdateCoinDisplay();
    Step(1);
    engine::Texture2D shot = Shot("hud-screenshot");

    MenuPlay* hud = NMenuManager::Manager->GetPlayMenu();
    ASSERT_TRUE(hud && hud->IsPanelShowing());
    const engine::UIDrawList& list = List();
    EXPECT_NE(hud->ScoreText->text(), "0") << "the run scores";
    EXPECT_EQ(hud->CoinText->text(), "42");
    const engine::UIWidget* pause = hud->PauseButton->targetSprite();
    ExpectDrawn({hud->ScoreText, hud->CoinText, pause});
    // On the picture: the pause button's blue body and white bars where the draw list put it.
    Rect pb = list.BoundsOf(pause);
    auto blue = [](engine::Color c) { return c.b > 0.7f && c.r < 0.5f; };
    auto white = [](engine::Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    constexpr int kInsideRim = 8;
    EXPECT_GT(CountPixels(shot, pb, blue, kInsideRim), 1000);
    EXPECT_GT(CountPixels(shot, pb, white, kInsideRim), 100);
    // The score's digits: light text on the dark score panel.
    EXPECT_GT(CountPixels(shot, list.BoundsOf(hud->ScoreText), test::LightPixel, 0), 40);
}

}  // namespace
