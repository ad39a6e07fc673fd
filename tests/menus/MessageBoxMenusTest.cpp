// The message box over the menus, with the game's own wiring: the pause menu's
// home question, the HUD pausing under a box, the revive offer's notice, and the
// back key reaching the box or the menu but never both.
#include <functional>
#include <string>

#include "app/Wiring.h"
#include "engine/core/World.h"
#include "menus/QVMsgBox.h"
#include "menus/layout/QVMsgBoxLayout.h"
#include "tests/menus/MenuTestFixture.h"

using engine::KeyCode;

class MessageBoxMenusTest : public MenuTest {
protected:
    void SetUp() override {
        app::WireGame();
        MenuTest::SetUp();  // records the run and cue hooks over the real ones
        box = QVMsgBox::Instance();
        ASSERT_NE(box, nullptr);
        SaveData::SetCompletedTutorial(true);
        RunHooks::StartNewGame = [] { TempData::GameState = GameState::Playing; };
    }
    void StartRunAndPause() {
        manager->PlayGame();
        TempData::DistanceThisRun = 40;
        test::StepFrames(1);
        manager->DisplayPauseMenu();
        test::StepFrames(30);  // the slide-in
        Take();
    }
    void Tap(engine::UIItem* item) {
        item->Press();
        item->Release(true);
        test::StepFrames(1);
    }
    // The box as the one created after the menu stack, so that it takes its frame step after the stack's.
    void RebuildBoxAfterTheStack() {
        engine::World::DestroyImmediate(box->sceneObject());
        box = menus::layout::BuildQVMsgBox(engine::SceneObject::Create("LateMenus"));
        test::StepFrames(1);
    }
    QVMsgBox* box = nullptr;
};

TEST_F(MessageBoxMenusTest, HomeAsksFirstAndOnlyAYesLeavesTheRun) {
    StartRunAndPause();
    Tap(pause->HomeButton);
    test::StepFrames(1);
    ASSERT_TRUE(QVMsgBox::IsShowingDialog());
    EXPECT_EQ(box->MainTextLabel->text(), "return to the title screen?");
    Tap(box->ButtonNo.get());
    test::StepFrames(30);
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
    EXPECT_EQ(manager->Top(), pause);
    EXPECT_EQ(TempData::GameState, GameState::Pause);

    Tap(pause->HomeButton);
    test::StepFrames(1);
    Tap(box->ButtonYes.get());
    test::StepFrames(30);
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    EXPECT_EQ(manager->MenuStack, std::vector<IMenu*>{main});
    EXPECT_EQ(Count("KillPlayer(forced)"), 1);
}

TEST_F(MessageBoxMenusTest, OneBackPressAnswersAnOpenBoxAndNeverAlsoReachesTheMenuWhateverTheStepOrder) {
    for (bool boxAfterStack : {false, true}) {
        if (boxAfterStack) RebuildBoxAfterTheStack();
        StartRunAndPause();
        bool answered = false;
        QVMsgBox::Show("Main Menu", "return to the title screen?", QVMsgBoxType::YES_NO,
                       [&](QVMsgBoxResponse r) { answered = r == QVMsgBoxResponse::NO; });
        test::StepFrames(1);
        PressKey(KeyCode::P);  // not the box's key, and the menu below must not see it either
        EXPECT_TRUE(QVMsgBox::IsShowingDialog()) << boxAfterStack;
        PressKey(KeyCode::Escape);
        EXPECT_TRUE(answered) << boxAfterStack;
        test::StepFrames(30);
        EXPECT_EQ(manager->Top(), pause) << boxAfterStack;  // no resume slid the pause menu away
        EXPECT_EQ(Count("cue:MenuBack"), 0) << boxAfterStack;
        PressKey(KeyCode::Escape);  // the next press is the menu's: resume
        test::StepFrames(30);
        EXPECT_EQ(manager->Top(), play) << boxAfterStack;
        manager->ClearToMainMenu();
    }
}

TEST_F(MessageBoxMenusTest, ABoxDuringARunPausesItAndLeavesThePauseMenuWhenAnswered) {
    manager->PlayGame();
    TempData::DistanceThisRun = 40;
    test::StepFrames(1);
    RunHooks::ShowMessage("Video Advert", "No Internet Connection");
    test::StepFrames(2);
    EXPECT_EQ(manager->Top(), pause);
    EXPECT_TRUE(QVMsgBox::IsShowingDialog());
    Tap(box->ButtonOk.get());
    test::StepFrames(30);
    EXPECT_EQ(manager->Top(), pause);
    EXPECT_TRUE(Showing(pause));
}

TEST_F(MessageBoxMenusTest, TheReviveOfferWithoutAVideoSaysSoInTheBox) {
    SaveData::SetCompletedResTutorial(true);
    manager->PlayGame();
    test::StepFrames(1);
    manager->OpenResurrectionMenu();
    revive->WatchVidPressed();
    test::StepFrames(1);
    ASSERT_TRUE(QVMsgBox::IsShowingDialog());
    EXPECT_EQ(box->MainTextLabel->text(), "No Video Available");
    EXPECT_EQ(box->current()->Title, "VIDEO ADVERT");
    revive->WatchVidPressed();  // a box is up: no second one
    EXPECT_TRUE(box->queue().empty());
}
