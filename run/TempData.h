#pragma once
// The static store of the run and of the screen state: one set of values for
// the whole process, shared by the run, the menus and the services. Nothing
// here is saved; ResetData clears the per-run part before each run.
#include <memory>
#include <vector>

#include "engine/maths/Maths.h"
#include "run/CellTypes.h"

class QVTile;
class stCell;

enum class GameState {
    MainMenu = 0,
    MenuStatistics = 1,
    MenuOptions = 2,
    MenuStore = 3,
    MenuCharacterSelect = 4,
    MenuMoreCoins = 5,
    Playing = 6,
    Pause = 7,
    Death = 8,
};

const char* GameStateName(GameState state);

class TempData {
public:
    TempData() = delete;

    // --- screen and flow
    static ::GameState GameState;
    static bool IsPaused;
    static bool InCutscene;

    // --- track
    // Tiles waiting to become cells: the segment choice appends, the chain takes from the front.
    static std::vector<std::shared_ptr<QVTile>> TileSpawnList;
    static enCellTheme CurrentTheme;
    static enCellSubTheme CurrentSubTheme;
    // The runner's cell; held strongly so it stays readable after the chain lets it go.
    static std::shared_ptr<stCell> PlayerCurrentCell;
    static float PlayerTimer;
    static engine::Vector3 PlayerPosition;
    static float PlayerRunSpeed;
    static float TutorialSpeed;
    static float UpdateTimeMultiplier;
    static float HelicopterMod;

    // --- score, coins and distance
    static float ScoreThisRun;
    static int BestScore;
    static bool HitHighscore;
    static int CoinsCollectedOnRun;
    static int CoinMultiplier;
    static bool HasDoubleCoinsUpgrade;
    static int DistanceThisRun;
    static int PowerupsCollected;
    static constexpr float CoinSpawnTime = 0.9f;

    // --- coin sprint
    static int CoinSprint;
    static int CoinSprintValue;
    static float CoinSprintTime;
    static bool CoinSprintEnabled;
    static bool ShowEndTutorial;
    // The glider bar's fill (0 to 1); the HUD's glider step decays it.
    static float GliderPower;

    // --- power-up and head-start timers (seconds)
    static float MagnetTimeRemaining;
    static float ScoreMultiplierTimeRemaining;
    static float DoubleJumpTimeRemaining;
    static float InvincibilityTimeRemaining;
    static float InvincibilityCooldown;
    static int SuperBoostLevel;
    static bool IsSuperBoosting;
    static float SuperBoostTime;
    static bool ShouldDeathRocket;

    // --- revivals
    static bool IsResurrectionActive;
    static float ResurrectionTimeLeft;
    static int BoughtResurrectionsThisRun;
    // Revives by video in this run: counted by the revive menu's video path, cleared by ResetData.
    static int ResurrectionsThisRun;
    static int FreeResurrectionsThisRun;

    // --- options and cat
    static float OptionSensitivity;
    static float OptionMusicVolume;
    static float OptionSoundVolume;
    static int CurrentCharacterCostume;
    static int CharacterUsedOnRun;
    static int CharacterCostumeUsedOnRun;
    static bool HasSeenDeathScreenThisRun;
    // The run's coins were paid (collected or multiplied): the run-end menu pays a run once.
    static bool CoinsClaimedThisRun;
    // The run-end menu counted this run (total runs, advert and rating cadence).
    static bool RunEndCountedThisRun;

    // --- pedestrians (counted only)
    static int ChavsAboutToSpawn;
    static int ChavsSpawned;

    // The power-up part times the rank.
    static int ScoreMultiplier();
    static void SetScoreMultiplier(int value);

    static void ResetData();
    static void LoadSavedData();
    static void AddCoinsToRun(int coins, bool isShiny);
    static void AddDistanceToRun(int dist);
    static void AddScoreToRun(float score);

    // Every field back to its process-start value (tests).
    static void ResetToProcessStart();

private:
    static int InnerScoreMultiplier;
};
