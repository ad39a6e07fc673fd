// The pause menu's missions and daily word, and the mission panel's rows, header and skip.
#include "menus/MenuOptions.h"
#include "menus/MenuPause.h"
#include "menus/MissionPanel.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "tests/menus/MenuTestFixture.h"

// Starts a run, pauses it, and compares the pause menu's widgets with the live entries of
// Mission::MissionList. The hooks installed in SetUp replace the run itself: starting only sets
// the game state, and the daily word and its letters come from the fixture's own strings. Missions
// are loaded before play begins, and a test sets progress or the letter flag before displaying the
// menu, because the widgets are filled in then. Coins and progress are read back after a skip to
// see what it really changed.
class PauseMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        RunHooks::StartNewGame = [] { TempData::GameState = GameState::Playing; };
        // Reads the member at call time, so a test may change the word after SetUp. The hook holds
        // this fixture's address and must not be called once the fixture is gone.
        RunHooks::GetCurrentWord = [this] { return word; };
        RunHooks::GetCurrentProgress = [this] { return letters; };
        Mission::LoadAll();
        manager->PlayGame();
        TempData::DistanceThisRun = 40;
        test::StepFrames(1);
    }
    // Valid only once the pause menu has its mission panel; the index is not checked, and the
    // tests use 0 to 2.
    MissionTabObject& Row(int i) { return pause->missionPanel->MissionTabs[static_cast<size_t>(i)]; }
    static Mission& Slot(int slot) { return Mission::MissionList[static_cast<size_t>(slot)]; }
    // Lower case on purpose: the menu is expected to show "KITTY" and "KI".
    std::string word = "kitty", letters = "ki";
};

TEST_F(PauseMenuTest, ThePauseMenuListsTheThreeMissionsUnderTheirHeader) {
    // Moves the middle row off zero, so text and bar are also tested with progress; with a goal of
    // 4, for example, the bar would be 0.25 wide.
    Slot(Mission::CurrentMissionB).SetProgress(1.0f);
    manager->DisplayPauseMenu();
    ASSERT_NE(pause->missionPanel, nullptr);
    const int slots[3] = {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Mission& m = Slot(slots[i]);
        EXPECT_TRUE(Row(i).ParentObject->activeInHierarchy());
        // Compares addresses: the row must refer to the entry in the list, not to a copy that
        // would miss later progress.
        EXPECT_EQ(Row(i).CurrentMission(), &m);
        EXPECT_EQ(Row(i).Description->text(), Mission::GenerateDescriptionFromMission(m));
        EXPECT_EQ(Row(i).Progress->text(), MissionTabObject::WholeNumber(m.Progress()) + " / " +
                                               MissionTabObject::WholeNumber(static_cast<float>(m.Goal())));
        EXPECT_EQ(Row(i).costTxt->text(), std::to_string(m.Cost()));
        EXPECT_EQ(Row(i).Skip->text(), "SKIP");
        EXPECT_TRUE(Row(i).SkipMissionButton->sceneObject()->activeInHierarchy());
        EXPECT_FALSE(Row(i).completeTick->activeSelf());
        EXPECT_TRUE(Row(i).Stars[0]->activeSelf());
        float goal = static_cast<float>(m.Goal());
        // The bar is clipped to a fraction of its full width, from progress over goal; a zero goal
        // must not be divided by.
        EXPECT_NEAR(Row(i).progressBar->clipRect.width, goal > 0 ? m.Progress() / goal : 0.0f, 1e-5f);
    }
    EXPECT_EQ(pause->missionPanel->CurrentMultiplier->text(), "x1");
    EXPECT_EQ(pause->missionPanel->ProgressToNext->text(), "0/3");
    EXPECT_EQ(pause->missionPanel->MissionSetText->text(), "Set 1 - Complete:");
}

TEST_F(PauseMenuTest, TheDailyWordShowsCollectedLettersOverTheWordOrTheCompleteBadge) {
    DailyTaskManager::SpawningLetters = true;
    manager->DisplayPauseMenu();
    EXPECT_EQ(pause->wordBack->text(), "KITTY");
    EXPECT_EQ(pause->wordFront->text(), "KI");
    EXPECT_TRUE(pause->wordBack->sceneObject()->activeInHierarchy());
    EXPECT_TRUE(pause->wordFront->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(pause->wordComplete->activeSelf());
    // The word is centred by its width, and the letters start where it starts.
    EXPECT_NEAR(pause->wordBack->transform()->localPosition().x, -pause->wordBack->measuredWidth() / 2,
                1e-4f);
    // Compared in world space, because the two labels' local positions agree only if they have the
    // same parent frame.
    EXPECT_NEAR(pause->wordFront->transform()->position().x, pause->wordBack->transform()->position().x,
                1e-4f);
    EXPECT_NEAR(pause->wordFront->transform()->position().y, pause->wordBack->transform()->position().y,
                1e-4f);

    pause->BackButtonOnClick();
    test::StepFrames(30 + 130);
    // Changed between two pauses, since the choice between word and badge is made when the menu is
    // displayed.
    DailyTaskManager::SpawningLetters = false;
    manager->DisplayPauseMenu();
    EXPECT_TRUE(pause->wordComplete->activeInHierarchy());
    EXPECT_FALSE(pause->wordBack->sceneObject()->activeSelf());
    DailyTaskManager::SpawningLetters = false;
}

TEST_F(PauseMenuTest, ARowGroupsItsNumbersAndDrawsAnEmptyBarForAGoalOfZero) {
    // A copy, so that the panel's own row is not pointed at the local missions below. The widgets
    // are reached through handles, so both rows still draw on the same ones.
    MissionTabObject row = Row(0);
    Mission big("big", MissionType::Jumps, 1500, 1000, false);
    big.SetTimesCompleted(0);
    Mission::OnNotify = nullptr;
    row.UpdateWithMission(big, false);
    EXPECT_EQ(row.Progress->text(), "0 / 1,500");
    Mission zero("zero", MissionType::Jumps, 0, 1000, false);
    row.UpdateWithMission(zero, false);
    // Progress and goal are both 0 here, and 0 / 0 in floating point would give NaN rather than an
    // empty bar.
    EXPECT_FLOAT_EQ(row.progressBar->clipRect.width, 0.0f);
    // Rounds to the nearest whole number instead of cutting off: 12.6 gives 13.
    EXPECT_EQ(MissionTabObject::WholeNumber(12.6f), "13");
    EXPECT_EQ(MissionTabObject::WholeNumber(1234567.0f), "1,234,567");
}

TEST_F(PauseMenuTest, SkippingAMissionTakesItsPriceAndCompletesTheRow) {
    manager->DisplayPauseMenu();
    Mission& a = Slot(Mission::CurrentMissionA);
    // Exactly the price, the lowest balance that may buy the skip, so the coins must end at 0.
    SetCoins(a.Cost());
    Row(0).SkipMissionButton->onClick.Invoke();
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_GE(a.Progress(), static_cast<float>(a.Goal()));
    EXPECT_EQ(Row(0).Skip->text(), "COMPLETE");
    EXPECT_TRUE(Row(0).completeTick->activeSelf());
    EXPECT_FALSE(Row(0).SkipMissionButton->sceneObject()->activeSelf());
    EXPECT_FALSE(Row(0).costTxt->sceneObject()->activeSelf());
    EXPECT_EQ(pause->missionPanel->ProgressToNext->text(), "0/3");  // rewritten at the end of the frame
    test::StepFrames(1);
    EXPECT_EQ(pause->missionPanel->ProgressToNext->text(), "1/3");
    EXPECT_EQ(Count("cue:ShopUpgrade"), 1);
    // A second tap on a completed row does nothing.
    SetCoins(5000);
    Row(0).SkipMissionButton->onClick.Invoke();
    EXPECT_EQ(SaveData::Coins(), 5000);
}

TEST_F(PauseMenuTest, ASkipWithTooFewCoinsTakesNothingAndCompletesNothing) {
    manager->DisplayPauseMenu();
    Mission& a = Slot(Mission::CurrentMissionA);
    const float progress = a.Progress();
    // One coin short, the other side of the limit: a price of 1000 would leave 999, which must
    // stay untouched.
    SetCoins(a.Cost() - 1);
    Row(0).SkipMissionButton->onClick.Invoke();
    EXPECT_EQ(SaveData::Coins(), a.Cost() - 1);
    EXPECT_EQ(a.Progress(), progress);
    EXPECT_EQ(Row(0).Skip->text(), "SKIP");
    EXPECT_EQ(Count("cue:ShopUpgrade"), 0);
}

TEST_F(PauseMenuTest, OptionsSlidesThePauseMenuOutFirstAndIgnoresTapsMeanwhile) {
    manager->DisplayPauseMenu();
    // Lets the slide-in finish first, because taps during a slide are ignored and the first tap
    // below has to count.
    test::StepFrames(30);
    Take();
    pause->SettingsButton->onClick.Invoke();
    EXPECT_TRUE(pause->m_Animating);
    pause->SettingsButton->onClick.Invoke();
    // Back is refused during the slide as well; otherwise the run could resume while the options
    // are on their way in.
    pause->BackButtonOnClick();
    EXPECT_EQ(Count("cue:MenuBack"), 1);
    test::StepFrames(25);
    EXPECT_FALSE(pause->m_Animating);
    ASSERT_TRUE(manager->m_MenuSettings);
    EXPECT_EQ(manager->Top(), static_cast<IMenu*>(manager->m_MenuSettings));
    EXPECT_FALSE(Showing(pause));
    // The run stays paused under the options.
    EXPECT_EQ(TempData::GameState, GameState::Pause);
    EXPECT_TRUE(TempData::IsPaused);
}
