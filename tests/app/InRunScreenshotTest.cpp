// A tutorial run in a real window (under Xvfb in the suite), steered by the bot: the HUD with a
// tutorial prompt, the HUD in the coin sprint that ends the tutorial, and the pause menu, each
// checked in the frame's draw list and kept beside the build for a look (inrun-*.png).
#include "engine/ui/UIParticles.h"
#include "menus/MenuPause.h"
#include "menus/MenuPlay.h"
#include "menus/MissionPanel.h"
#include "menus/NMenuManager.h"
#include "player/Mission.h"
#include "run/TempData.h"
#include "tests/support/GameScreenshot.h"
#include "tools/bot/TrackView.h"

namespace {

using engine::Rect;

class InRunScreenshot : public test::GameScreenshot {
protected:
    InRunScreenshot() { options.autoplay = true; }
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(false);
        SaveData::SetHelmet(2);  // the shield counter shows
    }
    void AfterScene() override {
        runBot = bot::Attach();
        runBot->source = nullptr;  // the first lesson waits, its prompt up, until the picture is taken
    }
    bot::RunBot* runBot = nullptr;
};

TEST_F(InRunScreenshot, TheTutorialPromptTheCoinSprintAndThePauseMenu) {
    MenuPlay* hud = NMenuManager::Manager->GetPlayMenu();
    ASSERT_TRUE(hud);

    // 1. A tutorial prompt with its arrow, faded in and settled.
    ASSERT_TRUE(StepUntil([&] { return hud->tutArrow->sceneObject()->activeInHierarchy(); }, 3000));
    for (int i = 0; i < 40 && hud->tutArrow->sceneObject()->activeInHierarchy(); ++i) Step(1);
    ASSERT_TRUE(hud->tutArrow->sceneObject()->activeInHierarchy());
    {
        const engine::UIDrawList& list = List();
        Shot("inrun-tutorial");
        EXPECT_FALSE(hud->tutorialText->text().empty());
        // (The lessons carry no coins: the sprint meter is empty until the free running after them.)
        ExpectDrawn({hud->tutorialText, hud->tutArrow, hud->ScoreText, hud->CoinText, hud->shieldTxt});
        EXPECT_EQ(list.BoundsOf(hud->staminaBar).height, 0.0f);
        // The arrow sits under the prompt's text, in the middle of the screen.
        Rect text = list.BoundsOf(hud->tutorialText), arrow = list.BoundsOf(hud->tutArrow);
        EXPECT_LT(arrow.yMax(), text.y + 1.0f);
        EXPECT_NEAR(arrow.x + arrow.width / 2, 320.0f, 140.0f);
    }
    runBot->source = &bot::TrackView;  // the bot answers and plays on

    // 2. The coin sprint that ends the tutorial: the meter, its stars and its label.
    ASSERT_TRUE(StepUntil([] { return TempData::CoinSprintEnabled; }, 20000));
    for (int i = 0; i < 45; ++i) Step(1);
    ASSERT_TRUE(TempData::CoinSprintEnabled);
    {
        const engine::UIDrawList& list = List();
        Shot("inrun-sprint");
        auto* sprintText = hud->CoinBoostTxt->GetComponentInChildren<engine::UILabel>();
        ASSERT_TRUE(sprintText);
        EXPECT_EQ(sprintText->text(), "COIN SPRINT!");
        ExpectDrawn({sprintText, hud->staminaBar});
        // The stars ride the top of the meter; some spill past it.
        Rect stars = list.BoundsOf(hud->StarBar), meter = list.BoundsOf(hud->staminaBar);
        EXPECT_GT(stars.width, 1.0f);
        EXPECT_NEAR(stars.y + stars.height / 2, meter.yMax(), 60.0f);
        EXPECT_GT(hud->StarBar->particleCount(), 0);
        // The meter's fill is the sprint time left: part of the meter's full height.
        Rect fill = list.BoundsOf(hud->staminaBar);
        EXPECT_LT(fill.height, 270.0f);
    }

    // 3. The pause menu over the run, once its panels have slid in.
    ASSERT_TRUE(StepUntil(
        [] { return !TempData::CoinSprintEnabled && TempData::GameState == GameState::Playing; }, 3000));
    TapNextFrame("PauseButton", 40);
    MenuPause* pause = NMenuManager::Manager->m_MenuPause;
    ASSERT_TRUE(pause->IsPanelShowing());
    {
        const engine::UIDrawList& list = List();
        Shot("inrun-pause");
        std::vector<const engine::UIWidget*> drawn = {
            pause->ResumeButton->targetSprite(), pause->SettingsButton->targetSprite(),
            pause->missionPanel->CurrentMultiplier, pause->missionPanel->MissionSetText};
        for (auto& row : pause->missionPanel->MissionTabs) {
            EXPECT_FALSE(row.Description->text().empty());
            drawn.push_back(row.Description);
            drawn.push_back(row.Progress);
        }
        for (const engine::UIWidget* w : drawn) ExpectDrawn({w});
        // The three rows stand one under the other.
        Rect a = list.BoundsOf(pause->missionPanel->MissionTabs[0].Description),
             c = list.BoundsOf(pause->missionPanel->MissionTabs[2].Description);
        EXPECT_GT(a.y, c.yMax());
    }
}

}  // namespace
