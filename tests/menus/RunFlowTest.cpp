// The run as the menus drive it: play, pause, resume through the countdown, the
// return to the title from the pause menu, and the calls made into the run.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "player/SaveData.h"
#include "tests/menus/MenuTestFixture.h"

using engine::KeyCode;
using Calls = std::vector<std::string>;

class RunFlowTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        RunHooks::StartNewGame = [this] {
            calls.push_back("StartNewGame");
            TempData::GameState = GameState::Playing;
        };
        // The state is left alone here, so a MainMenu state seen after a run's end was set by the
        // menu code and not by this hook.
        RunHooks::EndGame = [this] { calls.push_back("EndGame"); };
    }
    void StartRun() {
        manager->PlayGame();
        TempData::DistanceThisRun = 40;
        test::StepFrames(1);
        // Drops the calls PlayGame made, which would otherwise head the list of the next Take().
        Take();
    }
};

TEST_F(RunFlowTest, PlayGameLoadsOptionsStartsTheRunAndShowsTheHud) {
    // The two options get different values, so a mix-up of sensitivity and sound would show, and
    // IsPaused starts true so that PlayGame has to clear it.
    SaveData::SetSensitivity(0.7f);
    SaveData::SetSound(0.25f);
    TempData::IsPaused = true;
    manager->PlayGame();
    EXPECT_EQ(Take(), (Calls{"StartNewGame", "cue:MenuForward", "cue:ResumeMusic"}));
    EXPECT_FLOAT_EQ(TempData::OptionSensitivity, 0.7f);
    EXPECT_FLOAT_EQ(TempData::OptionSoundVolume, 0.25f);
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_EQ(manager->Top(), play);
    EXPECT_TRUE(Showing(play));
    EXPECT_FALSE(Showing(main));
}

TEST_F(RunFlowTest, PauseFreezesTheRunAndResumeWaitsForTheCountdown) {
    StartRun();
    play->PauseButton->onClick.Invoke();
    // The music cue is filtered out, so the check holds whether or not it was recorded; the order
    // of the other calls still counts.
    EXPECT_EQ(Without(Take(), "cue:ResumeMusic"),
              (Calls{"cue:StopHeadStart", "cue:StopMagnet", "cue:StopShield", "cue:MenuForward", "PauseAll",
                     "PauseObstacleAudio(true)"}));
    EXPECT_TRUE(TempData::IsPaused);
    EXPECT_EQ(TempData::GameState, GameState::Pause);
    EXPECT_EQ(manager->Top(), pause);

    TempData::InvincibilityTimeRemaining = 5.0f;  // the shield loop comes back
    PressKey(KeyCode::Escape);                    // the pause menu's back key resumes
    test::StepFrames(24);                         // the 0.4 s slide-out
    EXPECT_EQ(manager->Top(), play);
    EXPECT_TRUE(Showing(play));
    EXPECT_EQ(Without(Take(), "cue:ResumeMusic"), (Calls{"cue:MenuBack", "cue:PlayShield"}));
    EXPECT_FALSE(play->PauseButton->sceneObject()->activeSelf());  // hidden while counting
    // The pause menu is gone but the run is still frozen: the countdown, not the change of menu,
    // brings back Playing.
    EXPECT_EQ(TempData::GameState, GameState::Pause);

    PressKey(KeyCode::Escape);  // during the countdown the back key does nothing
    EXPECT_EQ(manager->Top(), play);

    test::StepFrames(115);
    EXPECT_EQ(TempData::GameState, GameState::Pause);  // 1.95 s into the 2.1 s countdown
    // Ten more frames at 60 a second add about 0.17 s: 1.95 s becomes about 2.12 s, just past the
    // 2.1 s countdown.
    test::StepFrames(10);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_FALSE(TempData::IsPaused);
    // The sounds are let go here, at the end of the countdown; the list taken after the back key
    // had neither ResumeAll nor the obstacle call.
    EXPECT_EQ(Take(), (Calls{"cue:CountdownGo", "ResumeAll", "PauseObstacleAudio(false)"}));
    EXPECT_TRUE(play->PauseButton->sceneObject()->activeSelf());
}

TEST_F(RunFlowTest, ATapOnResumeDuringTheSlideOutIsIgnored) {
    StartRun();
    manager->DisplayPauseMenu();
    pause->BackButtonOnClick();
    // No frame passes between the two calls, so the second meets a menu still sliding out. The
    // single back cue and the play menu left on the stack show that it did nothing.
    pause->BackButtonOnClick();
    test::StepFrames(30);
    EXPECT_EQ(manager->MenuStack, (std::vector<IMenu*>{main, play}));
    EXPECT_EQ(Count("cue:MenuBack"), 1);
}

TEST_F(RunFlowTest, BackKeyPausesOnlyALiveRunInPlay) {
    StartRun();
    playerDead = true;
    PressKey(KeyCode::Escape);
    EXPECT_EQ(manager->Top(), play);
    playerDead = false;
    PressKey(KeyCode::Escape);
    EXPECT_EQ(manager->Top(), pause);
}

TEST_F(RunFlowTest, HomeAfterAYesAbandonsTheRunAndReturnsToTheTitle) {
    // The callback is kept instead of being answered at once, so the test can say no first and yes
    // later.
    std::function<void(bool)> answer;
    std::string question;
    RunHooks::AskYesNo = [&](const std::string& title, const std::string& text, std::function<void(bool)> a) {
        question = title + "|" + text;
        answer = std::move(a);
    };
    StartRun();
    manager->DisplayPauseMenu();
    TempData::ScoreThisRun = 500;
    pause->MainMenuButtonOnClick();
    ASSERT_TRUE(answer);
    EXPECT_EQ(question, "Main Menu|return to the title screen?");
    answer(false);
    test::StepFrames(30);
    EXPECT_EQ(manager->Top(), pause);

    pause->MainMenuButtonOnClick();
    answer(true);
    // Clears the list right after the yes, so the kill and the end of the run checked below must
    // come during the stepped frames, not inside the answer itself.
    Take();
    test::StepFrames(30);
    EXPECT_EQ(Without(Take(), "cue:"), (Calls{"KillPlayer(forced)", "EndGame"}));
    EXPECT_EQ(TempData::ScoreThisRun, 0.0f);
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    EXPECT_EQ(manager->MenuStack, std::vector<IMenu*>{main});
    EXPECT_TRUE(Showing(main));
    EXPECT_FALSE(Showing(pause)) << "nothing of the pause menu stays over the title";
    EXPECT_FALSE(Showing(play));
}

TEST_F(RunFlowTest, HomeButtonAppearsOnlyOnceTheTutorialIsDone) {
    pause->HomeButton = AddChild<engine::UIButton>(pause, "Home");
    for (bool done : {false, true}) {
        SaveData::SetCompletedTutorial(done);
        StartRun();
        manager->DisplayPauseMenu();
        EXPECT_EQ(pause->HomeButton->sceneObject()->activeSelf(), done);
        // Empties the stack back to the title, so the second round starts its run from the same
        // place as the first.
        manager->ClearToMainMenu();
    }
}

TEST_F(RunFlowTest, EndAndRestartGoToTheRunController) {
    StartRun();
    manager->EndGame();
    // Checked before RestartGame can change the state; the single Take() after both calls then
    // checks their order too.
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    manager->RestartGame();
    EXPECT_EQ(Take(), (Calls{"EndGame", "RunAgain"}));
}
