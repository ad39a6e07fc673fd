/*
 * Checks how a run advances: UpdateRunSpeed turns time into speed, score and PlayerTimer progress,
 * UpdatePosition maps that progress to a place in the cell, and UpdateDistance moves on to the
 * next cell when the progress reaches 1. Tests of the arithmetic call one of these steps directly
 * with a chosen time, while those about head start, death and clean-up step whole frames.
 * Progress, score and boost time are static in TempData, so tests compare against values read
 * beforehand or set them outright.
 */
#include <gtest/gtest.h>

#include "editor/REMain.h"
#include "engine/core/Random.h"
#include "run/runner/GamePlayer.h"
#include "tests/run/runner/RunnerScene.h"

using engine::Vector3;

namespace {

// No frames are run after the start, so a test begins with PlayerTimer at 0.348 and timeRunning at
// 0, and some tests rely on exactly that.
class GamePlayerTest : public runnertest::RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        StartRun();
        TempData::InCutscene = false;  // skip the run-start camera move
    }
};

// The count is the frame time divided by 1/60 s, rounded up: 0.05 s gives 3 and 0.1 s gives 6.
// Exactly 1/60 must stay at 1 and not be pushed to 2 by rounding.
TEST_F(GamePlayerTest, SubStepsAreAtMostASixtiethOfASecond) {
    struct Case {
        float dt;
        int steps;
    } cases[] = {{0.016f, 1}, {1.0f / 60.0f, 1}, {1.0f / 30.0f, 2}, {0.05f, 3}, {0.1f, 6}};
    for (const Case& c : cases) {
        player->CalculateStep(c.dt);
        EXPECT_EQ(player->m_SubStepsThisFrame, c.steps) << c.dt;
    }
    // Goes through a real frame, since the cap is applied before the runner sees the time: 1/3 s *
    // 60 = 20 steps, not 120.
    Frames(1, 2.0f);
    EXPECT_EQ(player->m_SubStepsThisFrame, 20) << "a stall is capped at a third of a second by the engine";
}

// The expected speeds lie on a line from 0.3 to 0.55 over 240 s: at 120 s, 0.3 + 0.25 * 120 / 240
// = 0.425. At 1000 s the speed is still 0.55. In testing mode the running time has no influence.
TEST_F(GamePlayerTest, BaseSpeedFollowsTheRunningTimeAndATestSpeedIsUsedAsItIs) {
    struct Case {
        float timeRunning;
        bool testing;
        float want;
    } cases[] = {
        {0, false, 0.3f}, {120, false, 0.425f}, {240, false, 0.55f}, {1000, false, 0.55f}, {50, true, 0.9f}};
    for (const Case& c : cases) {
        player->timeRunning = c.timeRunning;
        player->boostMult = 1.0f;
        REMain::IsInTestingMode = c.testing;
        REMain::IsIncrementingSpeed = false;
        REMain::TestingSpeed = 0.9f;
        // The step is tiny so that timeRunning and boostMult stay practically at the values just
        // set.
        player->UpdateRunSpeed(1e-6f);
        EXPECT_NEAR(TempData::PlayerRunSpeed, c.want, 1e-4f) << c.timeRunning;
    }
    // A static flag outlives the fixture, so leaving it set would give later tests the test speed.
    REMain::IsInTestingMode = false;
}

TEST_F(GamePlayerTest, ProgressAndTimeScoreAndTheStumbleSlowdown) {
    const float t0 = TempData::PlayerTimer;
    const float s0 = TempData::ScoreThisRun;
    // At speed 0.3, 0.01 s adds 0.003 to the timer and 30 * 0.01 = 0.3 to the score.
    player->UpdateRunSpeed(0.01f);
    EXPECT_NEAR(TempData::PlayerTimer - t0, 0.003f, 1e-6f);
    EXPECT_NEAR(TempData::ScoreThisRun - s0, 0.3f, 1e-4f) << "30 points a second at speed 0.3";
    // A full stumble divides progress by 1.3, so the same step adds about 0.0023. The score is
    // worked out without that divisor.
    player->m_Stumble = 1.0f;
    const float t1 = TempData::PlayerTimer, s1 = TempData::ScoreThisRun;
    player->UpdateRunSpeed(0.01f);
    EXPECT_NEAR(TempData::PlayerTimer - t1, 0.003f / 1.3f, 1e-6f);
    EXPECT_NEAR(TempData::ScoreThisRun - s1, 0.3f, 1e-4f) << "the time score does not drop";
}

TEST_F(GamePlayerTest, NoProgressOrRunningTimeWhilePausedOrInTheCameraMove) {
    const float t0 = TempData::PlayerTimer;
    TempData::InCutscene = true;
    // Half a second would add about 0.15 to the timer if it counted. The two blocking conditions
    // are set one after the other, never together, so each has to work alone.
    player->UpdateRunSpeed(0.5f);
    TempData::InCutscene = false;
    TempData::GameState = GameState::Pause;
    player->UpdateRunSpeed(0.5f);
    TempData::GameState = GameState::Playing;
    EXPECT_FLOAT_EQ(TempData::PlayerTimer, t0);
    EXPECT_FLOAT_EQ(player->timeRunning, 0.0f);
}

TEST_F(GamePlayerTest, HeadStartSpeedFactorRisesForEightSecondsThenReturns) {
    player->currentPlayerState = PlayerState::SuperBoost;
    TempData::SuperBoostTime = 15.0f;
    // UpdateRunSpeed does not count the boost time down when called by itself, so the loop does
    // it: 480 steps take it from 15 s to about 7 s.
    for (int i = 0; i < 8 * 60; ++i) {
        player->UpdateRunSpeed(1.0f / 60.0f);
        TempData::SuperBoostTime -= 1.0f / 60.0f;
    }
    EXPECT_NEAR(player->boostMult, 4.64f, 0.02f);
    const float before = player->boostMult;
    // Set just under 7 instead of relying on the loop's result, which may be slightly off after
    // 480 subtractions.
    TempData::SuperBoostTime = 6.9f;
    for (int i = 0; i < 60; ++i) player->UpdateRunSpeed(1.0f / 60.0f);
    EXPECT_LT(player->boostMult, before) << "heads back for 1 below 7 s";
    player->currentPlayerState = PlayerState::Running;
    // Measures the share of the gap closed, so the result does not depend on where boostMult
    // stands. Closing 1/60 of the gap per step leaves (59/60)^60 = 0.365 of it after a second,
    // which agrees with 0.64 closed.
    const float gap = player->boostMult - 1.0f;
    for (int i = 0; i < 60; ++i) player->UpdateRunSpeed(1.0f / 60.0f);
    EXPECT_NEAR((gap - (player->boostMult - 1.0f)) / gap, 0.64f, 0.01f) << "64 % of the way back each second";
}

TEST_F(GamePlayerTest, StartPositionIsClampedUntilTheProgressPassesPoint356) {
    EXPECT_FLOAT_EQ(TempData::PlayerTimer, 0.348f);
    player->UpdatePosition(1e-4f);
    EXPECT_FLOAT_EQ(cat().z, GamePlayer::kStartZ);
    TempData::PlayerTimer = 0.36f;
    player->UpdatePosition(1e-4f);
    // A cell is 39.99 long and centred on its position, so progress 0 lies 19.995 before the
    // centre. For 0.36 this gives 14.396 - 19.995 = -5.599.
    EXPECT_NEAR(cat().z, 0.36f * 39.99f - 19.995f, 1e-4f);
}

TEST_F(GamePlayerTest, CellChangeDropsTheOvershootAndAddsTwentyFiveMetres) {
    auto first = TempData::PlayerCurrentCell;
    auto next = first->GetNextCell();
    // The extra 0.2 is thrown away and not carried into the next cell, so the timer restarts at
    // exactly 0.
    TempData::PlayerTimer = 1.2f;
    const int d0 = TempData::DistanceThisRun;
    player->UpdateDistance();
    EXPECT_EQ(TempData::PlayerCurrentCell, next);
    EXPECT_FLOAT_EQ(TempData::PlayerTimer, 0.0f);
    EXPECT_EQ(TempData::DistanceThisRun, d0 + 25);
    EXPECT_TRUE(next->Visited);
    // No neighbour: back to the chain's first cell, heading north.
    next->NeighbourN.reset();
    // Exactly 1 is already enough for a change of cell. The direction is set to East so that the
    // return to North can be seen.
    TempData::PlayerTimer = 1.0f;
    player->m_PlayerDirection = enCellDir::East;
    player->UpdateDistance();
    EXPECT_EQ(TempData::PlayerCurrentCell, pellow->m_cells.front());
    EXPECT_EQ(player->m_PlayerDirection, enCellDir::North);
}

TEST_F(GamePlayerTest, HeadStartHoldsTheCatOnTheGroundAndFurtherLevelsAddFiveSeconds) {
    TempData::SuperBoostLevel = 1;
    TempData::IsSuperBoosting = true;
    Frames(1, 1.0f / 60.0f);
    EXPECT_EQ(player->currentPlayerState, PlayerState::SuperBoost);
    EXPECT_NEAR(TempData::SuperBoostTime, 15.0f, 0.05f);
    EXPECT_EQ(player->playerAnim->m_playerAnimationState, PlayerAnimation::AnimationState::SUPER_BOOST);
    TempData::SuperBoostLevel = 2;
    // The flag is a request that the next frame consumes. The second one adds to the time left:
    // about 15 + 5 = 20, less the two frames that have passed.
    TempData::IsSuperBoosting = true;
    Frames(1, 1.0f / 60.0f);
    EXPECT_NEAR(TempData::SuperBoostTime, 20.0f, 0.05f);
    EXPECT_FALSE(TempData::IsSuperBoosting);

    Swipe(Swipe::SwipeDirection::Up);
    Frames(10, 1.0f / 60.0f);
    EXPECT_NEAR(cat().y, 0.0f, 0.05f) << "no jump while more than 2 s remain";
    Swipe(Swipe::SwipeDirection::Left);
    EXPECT_FLOAT_EQ(mv().m_TargetTilt, -1.5f) << "lane swipes act";

    // Paused: the frame update stops and so does the countdown.
    TempData::IsPaused = true;
    const float held = TempData::SuperBoostTime;
    Frames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(TempData::SuperBoostTime, held);
    TempData::IsPaused = false;

    // The boost ends in two stages. At 2 s left the basket goes while the state is still
    // SuperBoost; only at 0 does the state return to Running.
    RunUntil([] { return TempData::SuperBoostTime <= 2.0f; }, 1.0f / 30.0f);
    EXPECT_EQ(player->currentPlayerState, PlayerState::SuperBoost);
    EXPECT_EQ(player->m_Basket.get(), nullptr) << "the basket goes when the boost ends";
    RunUntil([&] { return player->currentPlayerState != PlayerState::SuperBoost; }, 1.0f / 30.0f);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Running);
    EXPECT_LE(TempData::SuperBoostTime, 0.0f);
}

TEST_F(GamePlayerTest, RunStateWithNoRegisteredRunnerIsRunning) {
    EXPECT_EQ(GamePlayer::GamePlayerPlayerState(), PlayerState::Running);
    // Set to Dead before the object is destroyed, so that Running afterwards can come only from
    // the fallback and not from a remembered state.
    player->currentPlayerState = PlayerState::Dead;
    EXPECT_EQ(GamePlayer::GamePlayerPlayerState(), PlayerState::Dead);
    engine::World::DestroyImmediate(player->sceneObject());
    EXPECT_EQ(GamePlayer::GamePlayerPlayerState(), PlayerState::Running);
}

TEST_F(GamePlayerTest, MenuModelIsKeptForTheSameCatAndCostumeOnly) {
    player->CreateCharacterModel(true);
    engine::SceneObject* first = player->m_PlayerObject.get();
    player->CreateCharacterModel(true);
    EXPECT_EQ(player->m_PlayerObject.get(), first);
    // One more than the costume used on the run is sure to differ from it, whatever that value is.
    TempData::CurrentCharacterCostume = TempData::CharacterCostumeUsedOnRun + 1;
    player->CreateCharacterModel(true);
    EXPECT_NE(player->m_PlayerObject.get(), first);
}

TEST_F(GamePlayerTest, CleanupRemovesTheRunsObjectsIncludingAnUnusedBasket) {
    // No head start was begun, yet the basket already exists, so clean-up cannot leave its removal
    // to the end of a boost.
    ASSERT_NE(player->m_Basket.get(), nullptr);
    // Handles taken before the clean-up: a raw pointer to a destroyed object must never be read.
    engine::Ref<engine::SceneObject> basket(player->m_Basket.get());
    engine::Ref<engine::SceneObject> target(player->gameCamera->cameraTarget->gameObject());
    player->CleanupPlayerObjects();
    Frames(1, 1.0f / 60.0f);
    EXPECT_EQ(basket.get(), nullptr);
    EXPECT_EQ(player->m_PlayerObject.get(), nullptr);
    EXPECT_EQ(player->m_PlayerShadow.get(), nullptr);
    EXPECT_EQ(player->gameCamera->cameraTarget, nullptr);
    EXPECT_EQ(target.get(), nullptr) << "the look-at point is gone";
}

TEST_F(GamePlayerTest, ANewRunSweepsFromTheOriginAndStartsTheSpeedCurveAgain) {
    // Two seconds of running move the fields away from their starting values. The same player
    // object is used again, so CreatePlayer has to reset them, or the first sweep of the new run
    // would begin at the old position.
    Frames(120, 1.0f / 60.0f);
    EXPECT_NE(player->m_PreviousPositionForCoinCalc, Vector3(0.0f));
    EXPECT_GT(player->timeRunning, 1.0f);
    player->CleanupPlayerObjects();
    player->CreatePlayer();
    EXPECT_EQ(player->m_PreviousPositionForCoinCalc, Vector3(0.0f));
    EXPECT_EQ(player->previousPlayerPos, Vector3(0.0f));
    EXPECT_FLOAT_EQ(player->timeRunning, 0.0f);
}

TEST_F(GamePlayerTest, DeadRunnerStandsStillAndSettlesOntoTheGround) {
    Frames(60, 1.0f / 60.0f);
    player->KillPlayer(false, nullptr, true);
    // Read after the death, so any progress made by the dead runner would show up in the last two
    // checks.
    const float timer = TempData::PlayerTimer;
    const int distance = TempData::DistanceThisRun;
    player->PlayerTransform->setPosition(cat() + Vector3(0, 0.3f, 0));
    // Six frames at 3 a second cover 6 * 3 / 60 = 0.3, exactly the height added. The 30 frames
    // after that show that the cat stops at the ground and does not sink on.
    Frames(6, 1.0f / 60.0f);
    EXPECT_NEAR(cat().y, 0.3f - 6 * 3.0f / 60.0f, 1e-3f) << "down at 3 a second";
    Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(cat().y, 0.0f, 0.06f);
    EXPECT_FLOAT_EQ(TempData::PlayerTimer, timer);
    EXPECT_EQ(TempData::DistanceThisRun, distance);
}

}  // namespace
