// The run controller in the game scene: start-up, the title frames, a run with
// its pause, the return to the title and a restart in place.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UICamera.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/CutsceneCameraTransform.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"
#include "tests/run/controller/ControllerScene.h"

namespace {

using Calls = std::vector<std::string>;
using Names = std::vector<std::string>;

class ControllerFlowTest : public ControllerScene {};

TEST_F(ControllerFlowTest, StartUpBuildsTheTitleTrackAndPlaysTheMusic) {
    Load();
    EXPECT_TRUE(pellow->levelDataLoaded);
    EXPECT_FALSE(pellow->m_cells.empty());
    EXPECT_EQ(pellow->m_cells.front()->CellType, enCellType::StartTile);
    auto* coins = GameCoinManager::GetInstance();
    EXPECT_EQ(coins->InactiveCoins.size() + coins->Coins.size(), 200u);
    EXPECT_EQ(coins->InactiveSpecialCoins.size() + coins->SpecialCoins.size(), 100u);
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial) << "the tutorial is not done";
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    EXPECT_EQ(Stack(), Names{"MenuMain2"});
    EXPECT_EQ(Music(), "MainMusic");
    EXPECT_EQ(engine::Time::targetFrameRate(), -1);
    EXPECT_EQ(engine::Screen::orientation, engine::ScreenOrientation::AutoRotation);
    EXPECT_FALSE(engine::Screen::autorotateToLandscapeLeft || engine::Screen::autorotateToLandscapeRight);
    EXPECT_TRUE(engine::Screen::autorotateToPortrait && engine::Screen::autorotateToPortraitUpsideDown);
}

TEST_F(ControllerFlowTest, TitleFramesLeaveTheChainAndTheRunnerAlone) {
    Load();
    const size_t cells = pellow->m_cells.size();
    auto first = pellow->m_cells.front();
    test::StepFrames(30);
    EXPECT_EQ(pellow->m_cells.size(), cells);
    EXPECT_EQ(pellow->m_cells.front(), first);
    EXPECT_FALSE(GamePlayer::m_GamePlayer->m_PlayerObject) << "no runner before a game";
    EXPECT_TRUE(Take().empty()) << "nothing reaches the menus or the cues";
}

TEST_F(ControllerFlowTest, AGameFromPlayToTheTitleAndARestartInPlace) {
    SaveData::SetCompletedTutorial(true);
    SaveData::SetCurrentCharacter(7);
    Load();
    EXPECT_TRUE(pellow->spawnedStartingSet);

    // Play: the run starts on the title chain, the HUD shows.
    auto titleStart = pellow->m_cells.front();
    menus->PlayGame();
    EXPECT_EQ(Take(), (Calls{"StartNewGame", "cue:MenuForward", "cue:ResumeMusic"}));
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_EQ(Stack(), (Names{"MenuMain2", "MenuPlay"}));
    EXPECT_EQ(TempData::PlayerCurrentCell, titleStart) << "the chain is not rebuilt";
    EXPECT_EQ(Music(), "MainMusic");
    ASSERT_TRUE(GamePlayer::m_GamePlayer->m_PlayerObject);

    // A run frame moves the cat along.
    test::StepFrames(120);  // the camera glides in for a second first
    const float z = TempData::PlayerPosition.z;
    EXPECT_GT(z, 0.0f);
    EXPECT_GT(TempData::ScoreThisRun, 0.0f);

    // Pause: the cat stands still while the chain keeps its queue filled.
    menus->DisplayPauseMenu();
    test::StepFrames(1);
    EXPECT_EQ(Without(Take(), "cue:ResumeMusic"),
              (Calls{"cue:StopHeadStart", "cue:StopMagnet", "cue:StopShield", "cue:MenuForward", "PauseAll",
                     "PauseObstacleAudio(true)"}));
    EXPECT_EQ(TempData::GameState, GameState::Pause);
    EXPECT_EQ(Stack(), (Names{"MenuMain2", "MenuPlay", "MenuPause"}));
    test::StepFrames(30);
    EXPECT_FLOAT_EQ(TempData::PlayerPosition.z, z);

    // Resume: the pause menu slides out, the HUD counts down, the run goes on.
    menus->m_MenuPause->BackButtonOnClick();
    test::StepFrames(24);
    EXPECT_EQ(Without(Take(), "cue:ResumeMusic"), Calls{"cue:MenuBack"});
    EXPECT_EQ(Stack(), (Names{"MenuMain2", "MenuPlay"}));
    EXPECT_FLOAT_EQ(TempData::PlayerPosition.z, z) << "still paused during the countdown";
    test::StepFrames(130);
    EXPECT_EQ(Without(Take(), "cue:ResumeMusic"),
              (Calls{"cue:CountdownGo", "ResumeAll", "PauseObstacleAudio(false)"}));
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_GT(TempData::PlayerPosition.z, z);

    // End: fresh start cells with a starting coin set, the title camera.
    menus->EndGame();
    EXPECT_EQ(Take(), Calls{"EndGame"});
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    EXPECT_EQ(TempData::DistanceThisRun, 0);
    ASSERT_FALSE(pellow->m_cells.empty());
    EXPECT_NE(pellow->m_cells.front(), titleStart);
    EXPECT_TRUE(pellow->spawnedStartingSet);
    EXPECT_TRUE(TempData::CurrentSubTheme == enCellSubTheme::Park1 ||
                TempData::CurrentSubTheme == enCellSubTheme::Default);
    engine::Camera* cam = engine::Camera::main();
    EXPECT_EQ(cam->transform()->position(), CutsceneCameraTransform::KDQ2_MAINMENU.CamPosition);

    EXPECT_FALSE(pellow->m_cells.front()->m_Coins.empty()) << "the starting coin set";

    // Restart in place: a new chain and a new run, without a starting coin set.
    menus->RestartGame();
    EXPECT_EQ(Take(), Calls{"RunAgain"});
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Default) << "no draw on a restart";
    ASSERT_FALSE(pellow->m_cells.empty());
    EXPECT_EQ(TempData::PlayerCurrentCell, pellow->m_cells.front());
    EXPECT_TRUE(pellow->m_cells.front()->m_Coins.empty());
}

TEST_F(ControllerFlowTest, OnlyCatSevenCountsTowardsItsRunMissions) {
    SaveData::SetCompletedTutorial(true);
    Load();
    int sweetie = -1;
    for (int i = 0; i < Mission::kMissionCount; ++i)
        if (Mission::MissionList[i].Type() == MissionType::RunAsSweetie) sweetie = i;
    ASSERT_GE(sweetie, 0);
    Mission& m = Mission::MissionList[sweetie];
    Mission::CurrentMissionA = sweetie;
    m.SetIsComplete(false);
    m.SetProgress(0.0f);

    SaveData::SetCurrentCharacter(0);
    menus->PlayGame();
    EXPECT_FALSE(m.IsComplete());
    EXPECT_FLOAT_EQ(m.Progress(), 0.0f);

    menus->EndGame();
    SaveData::SetCurrentCharacter(7);
    menus->PlayGame();
    EXPECT_TRUE(m.IsComplete() || m.Progress() == 1.0f);
}

TEST_F(ControllerFlowTest, AGameSceneLoadedDuringARunStartsAtTheTitle) {
    // The editor shortcut in a run, then back: the run's cells and coins went with the old scene.
    SaveData::SetCompletedTutorial(true);
    Load();
    menus->PlayGame();
    test::StepFrames(90);
    // A handle, since the new scene's chain may be built where the old one was freed.
    engine::Ref<csPellow> old(pellow);
    engine::World::LoadScene(app::kMainSceneName);
    test::StepFrames(3);
    ASSERT_FALSE(old) << "the old scene's chain went with it";
    ASSERT_TRUE(csPellow::Instance);
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_EQ(TempData::PlayerCurrentCell, nullptr);
    EXPECT_EQ(NMenuManager::Manager->Top()->sceneObject()->name(), "MenuMain2");

    NMenuManager::Manager->PlayGame();  // and a new run plays on the new chain
    test::StepFrames(90);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_GE(csPellow::Instance->IndexOf(TempData::PlayerCurrentCell), 0);
}

}  // namespace
