/*
 * Holds the values the run shares with the rest of the game and the rules for adding to them. Each
 * Add method raises its run total and reports the amount to the missions, choosing further mission
 * types from the timers and counters as they stand at that moment. ResetData prepares the next run
 * and reads SaveData for the best score and the coin doubler, so the saved values must be in place
 * before it is called. ResetToProcessStart repeats the initial values given here, so a changed
 * default has to be changed in both places.
 */
#include "run/TempData.h"

#include "engine/maths/Maths.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/stCell.h"

// Per run: ResetData clears these.
bool TempData::InCutscene = false;
float TempData::PlayerRunSpeed = 0.3f;
float TempData::ScoreThisRun = 0.0f;
int TempData::BestScore = 0;
bool TempData::HitHighscore = false;
int TempData::CoinsCollectedOnRun = 0;
bool TempData::HasDoubleCoinsUpgrade = false;
int TempData::DistanceThisRun = 0;
int TempData::PowerupsCollected = 0;
int TempData::CoinSprint = 0;
int TempData::CoinSprintValue = 200;
float TempData::CoinSprintTime = 0.0f;
bool TempData::CoinSprintEnabled = false;
// Negative means not running, just as 0 does: the Add methods test for greater than 0. ResetData
// sets these timers to 0, and only ResetToProcessStart brings the negative values back.
float TempData::MagnetTimeRemaining = -10000.0f;
float TempData::ScoreMultiplierTimeRemaining = -10000.0f;
float TempData::DoubleJumpTimeRemaining = -1000.0f;
float TempData::InvincibilityTimeRemaining = 0.0f;
float TempData::InvincibilityCooldown = 0.0f;
int TempData::SuperBoostLevel = 0;
float TempData::SuperBoostTime = 0.0f;
int TempData::ResurrectionsThisRun = 0;
int TempData::FreeResurrectionsThisRun = 0;
bool TempData::HasSeenDeathScreenThisRun = false;
bool TempData::CoinsClaimedThisRun = false;
bool TempData::RunEndCountedThisRun = false;

// Per run: the runner and the run controller keep these.
std::vector<std::shared_ptr<QVTile>> TempData::TileSpawnList;
std::shared_ptr<stCell> TempData::PlayerCurrentCell;
float TempData::PlayerTimer = 0.0f;
engine::Vector3 TempData::PlayerPosition{0.0f};
float TempData::HelicopterMod = 1.0f;
bool TempData::IsSuperBoosting = false;
bool TempData::ShouldDeathRocket = false;
bool TempData::IsResurrectionActive = false;
float TempData::ResurrectionTimeLeft = 0.0f;
int TempData::BoughtResurrectionsThisRun = 0;
int TempData::CharacterUsedOnRun = 0;
int TempData::CharacterCostumeUsedOnRun = 0;

// Per process.
::GameState TempData::GameState = ::GameState::MainMenu;
bool TempData::IsPaused = false;
enCellTheme TempData::CurrentTheme = enCellTheme::NewYork;
enCellSubTheme TempData::CurrentSubTheme = enCellSubTheme::Park1;
float TempData::TutorialSpeed = 1.0f;
float TempData::UpdateTimeMultiplier = 1.0f;
int TempData::CoinMultiplier = 1;
bool TempData::ShowEndTutorial = false;
float TempData::GliderPower = 0.0f;
float TempData::OptionSensitivity = 0.0f;
float TempData::OptionMusicVolume = 0.0f;
float TempData::OptionSoundVolume = 0.0f;
int TempData::CurrentCharacterCostume = 0;
int TempData::ChavsAboutToSpawn = 0;
int TempData::ChavsSpawned = 0;
int TempData::InnerScoreMultiplier = 1;

// The switch has no default label, so a compiler can warn when a new state lacks a case; the final
// return covers values outside the enum.
const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::MainMenu:
            return "MainMenu";
        case GameState::MenuStatistics:
            return "MenuStatistics";
        case GameState::MenuOptions:
            return "MenuOptions";
        case GameState::MenuStore:
            return "MenuStore";
        case GameState::MenuCharacterSelect:
            return "MenuCharacterSelect";
        case GameState::MenuMoreCoins:
            return "MenuMoreCoins";
        case GameState::Playing:
            return "Playing";
        case GameState::Pause:
            return "Pause";
        case GameState::Death:
            return "Death";
    }
    return "Unknown";
}

int TempData::ScoreMultiplier() {
    // A power-up part of 2 at rank 5 gives 10. The rank is read at each call, so a change of rank
    // shows at once.
    return InnerScoreMultiplier * Mission::CurrentRank;
}
void TempData::SetScoreMultiplier(int value) {
    InnerScoreMultiplier = value;
}

void TempData::LoadSavedData() {
    // The fraction is cut off, not rounded: 1234.9 becomes 1234.
    BestScore = engine::math::ClampToInt(std::trunc(SaveData::BestScore()));
}

// Touches neither CoinMultiplier nor the power-up part of the score multiplier; both carry over
// into the next run unless their writers change them.
void TempData::ResetData() {
    SuperBoostTime = 0.0f;
    CoinSprintTime = 0.0f;
    InCutscene = false;
    // Read again for each run, so a best score saved since the last reset is picked up.
    LoadSavedData();
    HitHighscore = false;
    ScoreThisRun = 0.0f;
    CoinSprintValue = 200;
    CoinSprint = 0;
    SuperBoostLevel = 0;
    ResurrectionsThisRun = 0;
    FreeResurrectionsThisRun = 0;
    InvincibilityCooldown = 0.0f;
    InvincibilityTimeRemaining = 0.0f;
    MagnetTimeRemaining = 0.0f;
    DoubleJumpTimeRemaining = 0.0f;
    ScoreMultiplierTimeRemaining = 0.0f;
    CoinsCollectedOnRun = 0;
    PowerupsCollected = 0;
    HasSeenDeathScreenThisRun = false;
    CoinsClaimedThisRun = false;
    RunEndCountedThisRun = false;
    // Copied once here, so AddCoinsToRun need not ask SaveData at each pickup. Only the saved
    // value 1 switches doubling on.
    HasDoubleCoinsUpgrade = SaveData::CoinDoubler() == 1;
    PlayerRunSpeed = 0.3f;
    DistanceThisRun = 0;
    CoinSprintEnabled = false;
}

// Shiny coins skip the doubler and the sprint count but still get CoinMultiplier and count for
// missions. With the doubler on and CoinMultiplier 3, 5 plain coins become 10 and then 30, while 5
// shiny ones become 15.
void TempData::AddCoinsToRun(int coins, bool isShiny) {
    if (!isShiny) {
        if (HasDoubleCoinsUpgrade) coins = engine::math::SaturatingAdd(coins, coins);
        if (!CoinSprintEnabled) {
            bool tutorial = PlayerCurrentCell && PlayerCurrentCell->CellSubTheme == enCellSubTheme::Tutorial;
            // Counts calls, not coins: a pickup adds 1 however much it is worth, or 9 on a
            // tutorial cell. Without a current cell it counts as an ordinary pickup.
            CoinSprint = engine::math::SaturatingAdd(CoinSprint, tutorial ? 9 : 1);
        }
    }
    // Multiplied as double because the product may not fit an int: 2,000,000,000 times 2 is
    // 4,000,000,000, which has to be clamped before it is converted.
    coins = engine::math::ClampToInt(static_cast<double>(coins) * CoinMultiplier);
    CoinsCollectedOnRun = engine::math::SaturatingAdd(CoinsCollectedOnRun, coins);
    Mission::AddProgressToMissions(MissionType::CollectCoins, static_cast<float>(coins));
    // With the magnet running, the same coins are reported for two more mission types on top of
    // CollectCoins, after doubling and multiplying.
    if (MagnetTimeRemaining > 0.0f) {
        Mission::AddProgressToMissions(MissionType::MagnetCoins, static_cast<float>(coins));
        Mission::AddProgressToMissions(MissionType::PickupWithMagnet, static_cast<float>(coins));
    }
}

void TempData::AddDistanceToRun(int dist) {
    DistanceThisRun = engine::math::SaturatingAdd(DistanceThisRun, dist);
    Mission::AddProgressToMissions(MissionType::RunDistance, static_cast<float>(dist));
    // Judged at each call, so distance reported earlier still counts. With 100 added before the
    // first power-up and 50 after it, RunDistance gets 150 and DistanceWithoutPowerup 100.
    if (PowerupsCollected <= 0)
        Mission::AddProgressToMissions(MissionType::DistanceWithoutPowerup, static_cast<float>(dist));
    if (CoinsCollectedOnRun <= 0)
        Mission::AddProgressToMissions(MissionType::DistanceWithoutCoins, static_cast<float>(dist));
}

// Adds the score as given. ScoreMultiplier is not applied here, so a caller that wants it must
// multiply first; the timer below only decides which missions are told.
void TempData::AddScoreToRun(float score) {
    ScoreThisRun += score;
    Mission::AddProgressToMissions(MissionType::GainPoints, score);
    if (ScoreMultiplierTimeRemaining > 0.0f)
        Mission::AddProgressToMissions(MissionType::GainPointsWithMultiplier, score);
}

// Unlike ResetData, this does not read SaveData: the best score becomes 0 and the doubler goes off
// until the next LoadSavedData or ResetData.
void TempData::ResetToProcessStart() {
    // per run: ResetData's part
    InCutscene = false;
    PlayerRunSpeed = 0.3f;
    ScoreThisRun = 0.0f;
    BestScore = 0;
    HitHighscore = false;
    CoinsCollectedOnRun = 0;
    HasDoubleCoinsUpgrade = false;
    DistanceThisRun = PowerupsCollected = 0;
    CoinSprint = 0;
    CoinSprintValue = 200;
    CoinSprintTime = 0.0f;
    CoinSprintEnabled = false;
    MagnetTimeRemaining = ScoreMultiplierTimeRemaining = -10000.0f;
    DoubleJumpTimeRemaining = -1000.0f;
    InvincibilityTimeRemaining = InvincibilityCooldown = 0.0f;
    SuperBoostLevel = 0;
    SuperBoostTime = 0.0f;
    ResurrectionsThisRun = FreeResurrectionsThisRun = 0;
    HasSeenDeathScreenThisRun = false;
    CoinsClaimedThisRun = false;
    RunEndCountedThisRun = false;
    // per run: the runner's and the run controller's part
    TileSpawnList.clear();
    // Gives up this store's share of the cell; the cell itself goes only when no other owner is
    // left.
    PlayerCurrentCell.reset();
    PlayerTimer = 0.0f;
    PlayerPosition = engine::Vector3(0.0f);
    HelicopterMod = 1.0f;
    IsSuperBoosting = false;
    ShouldDeathRocket = false;
    IsResurrectionActive = false;
    ResurrectionTimeLeft = 0.0f;
    BoughtResurrectionsThisRun = 0;
    CharacterUsedOnRun = CharacterCostumeUsedOnRun = 0;
    // per process
    GameState = ::GameState::MainMenu;
    IsPaused = false;
    CurrentTheme = enCellTheme::NewYork;
    CurrentSubTheme = enCellSubTheme::Park1;
    TutorialSpeed = UpdateTimeMultiplier = 1.0f;
    CoinMultiplier = 1;
    ShowEndTutorial = false;
    GliderPower = 0.0f;
    OptionSensitivity = OptionMusicVolume = OptionSoundVolume = 0.0f;
    CurrentCharacterCostume = 0;
    ChavsAboutToSpawn = ChavsSpawned = 0;
    InnerScoreMultiplier = 1;
}
