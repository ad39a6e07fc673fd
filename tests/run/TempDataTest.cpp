/*
 * Checks the run-wide state held in TempData's static members: how coins and score add up, what a
 * reset restores and what it leaves alone, and how the power-up chance follows the run speed.
 * Later steps in a test build on the totals left by earlier ones, so their order matters. The last
 * test covers the camera presets, which are shared and writable too.
 */
#include <gtest/gtest.h>

#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/CutsceneCameraTransform.h"
#include "run/GameConstants.h"
#include "run/TempData.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(TempDataTest, OrdinaryCoinIsDoubledByTheUpgradeAndFeedsTheSprint) {
    TempData::HasDoubleCoinsUpgrade = true;
    TempData::AddCoinsToRun(1, false);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 2);
    EXPECT_EQ(TempData::CoinSprint, 1);

    // The sprint count depends on the cell the player stands in, so a tutorial cell is put in
    // place before the next coin: 1 + 9 = 10.
    TempData::PlayerCurrentCell =
        std::make_shared<stCell>(engine::Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
    TempData::PlayerCurrentCell->CellSubTheme = enCellSubTheme::Tutorial;
    TempData::AddCoinsToRun(1, false);
    EXPECT_EQ(TempData::CoinSprint, 10) << "a tutorial cell counts nine toward the sprint";

    // The two doubled pickups made 2 + 2 = 4 coins, so five more at face value give 9.
    TempData::AddCoinsToRun(5, true);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 9) << "shiny coins are neither doubled";
    EXPECT_EQ(TempData::CoinSprint, 10) << "nor counted toward the sprint";

    TempData::CoinSprintEnabled = true;
    TempData::AddCoinsToRun(1, false);
    EXPECT_EQ(TempData::CoinSprint, 10) << "no growth during a sprint";
}

TEST(TempDataTest, ScoreMultiplierIsThePowerUpPartTimesTheRank) {
    Mission::CurrentRank = 3;
    TempData::SetScoreMultiplier(2);
    EXPECT_EQ(TempData::ScoreMultiplier(), 6);
    // The multiplier of 6 is not applied here: 10.5 goes in and 10.5 is stored.
    TempData::AddScoreToRun(10.5f);
    EXPECT_FLOAT_EQ(TempData::ScoreThisRun, 10.5f);
}

TEST(TempDataTest, ResetDataRestoresTheRunAndReloadsSavedValues) {
    // The fraction is cut off on reload, not rounded: 1234.9 comes back as 1234.
    SaveData::SetBestScore(1234.9f);
    SaveData::SetCoinDoubler(1);
    TempData::CoinSprintValue = 800;
    TempData::PlayerRunSpeed = 0.5f;
    TempData::GameState = GameState::Playing;
    TempData::ShouldDeathRocket = true;
    TempData::ResetData();
    EXPECT_EQ(TempData::CoinSprintValue, 200);
    EXPECT_FLOAT_EQ(TempData::PlayerRunSpeed, 0.3f);
    EXPECT_TRUE(TempData::HasDoubleCoinsUpgrade);
    EXPECT_EQ(TempData::BestScore, 1234);
    EXPECT_EQ(TempData::GameState, GameState::Playing) << "the screen state is left alone";
    EXPECT_TRUE(TempData::ShouldDeathRocket) << "so is an armed rocket";
}

TEST(TempDataTest, PowerUpChanceDropsOnceTheRunIsFast) {
    // The first two speeds pin the step between 0.63 and 0.64; the others show that the chance
    // stays flat further out on both sides.
    const std::pair<float, float> cases[] = {{0.63f, 95.0f}, {0.64f, 75.0f}, {1.1f, 75.0f}, {0.3f, 95.0f}};
    for (auto [speed, chance] : cases) {
        TempData::PlayerRunSpeed = speed;
        EXPECT_FLOAT_EQ(GameConstants::GlobalPowerupChance(), chance) << speed;
    }
}

TEST(TempDataTest, CameraPresetsAreSeparateRecords) {
    CutsceneCameraTransform saved = CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY;
    EXPECT_EQ(CutsceneCameraTransform::KDQ2_MAINMENU.CamPosition, saved.CamPosition);
    // If both names shared one record, 99 would show up in the other preset as well.
    CutsceneCameraTransform::KDQ2_MAINMENU.CamPosition.x = 99.0f;
    EXPECT_FLOAT_EQ(CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY.CamPosition.x, saved.CamPosition.x);
    // The presets outlive this test, so the changed value is put back.
    CutsceneCameraTransform::KDQ2_MAINMENU.CamPosition.x = saved.CamPosition.x;
    EXPECT_FLOAT_EQ(CutsceneCameraTransform().CamFOV, 34.71f);
}

}  // namespace
