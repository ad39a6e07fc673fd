#pragma once
// The static store of the run and of the screen state: one set of values for
// the whole process, shared by the run, the menus and the services. Nothing
// here is saved. The fields are grouped by how long a value lives: what
// ResetData clears before each run, what the runner keeps for a run, and what
// lasts the process (docs/STATE.md lists every static store of the game).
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

    // ------------------------------------------------------------------ per run: ResetData clears
    // these before each run (the runner's creation, StartNewGame, RunAgain, and the menus that leave
    // a run for the next one).

    // --- camera and speed
    // The camera's run-start glide: speed, cell progress and score stand still.
    static bool InCutscene;
    // Cells per second before the runner's own time factor (the runner's reset sets it too).
    static float PlayerRunSpeed;

    // --- score, coins and distance
    static float ScoreThisRun;
    // A copy of the saved best score: ResetData reads it again (LoadSavedData).
    static int BestScore;
    static bool HitHighscore;
    static int CoinsCollectedOnRun;
    static bool HasDoubleCoinsUpgrade;
    static int DistanceThisRun;
    static int PowerupsCollected;

    // --- coin sprint
    static int CoinSprint;
    static int CoinSprintValue;
    static float CoinSprintTime;
    static bool CoinSprintEnabled;

    // --- power-up and head-start timers (seconds)
    static float MagnetTimeRemaining;
    static float ScoreMultiplierTimeRemaining;
    static float DoubleJumpTimeRemaining;
    static float InvincibilityTimeRemaining;
    static float InvincibilityCooldown;
    static int SuperBoostLevel;
    static float SuperBoostTime;

    // --- revives and the run-end menu
    // Revives by video in this run: counted by the revive menu's video path.
    static int ResurrectionsThisRun;
    static int FreeResurrectionsThisRun;
    static bool HasSeenDeathScreenThisRun;
    // The run's coins were paid (collected or multiplied): the run-end menu pays a run once.
    static bool CoinsClaimedThisRun;
    // The run-end menu counted this run (total runs, advert and rating cadence).
    static bool RunEndCountedThisRun;

    // ------------------------------------------------------------------ per run: the runner and the
    // run controller keep these. ResetData leaves them alone; the runner's own reset at a crash or at
    // the run's end (ResetPlayerData) clears the flags, and the position is written as the run goes.

    // --- where the runner is
    // Tiles waiting to become cells: the segment choice appends, the chain takes from the front.
    static std::vector<std::shared_ptr<QVTile>> TileSpawnList;
    // The runner's cell; held strongly so it stays readable after the chain lets it go.
    static std::shared_ptr<stCell> PlayerCurrentCell;
    static float PlayerTimer;
    static engine::Vector3 PlayerPosition;

    // --- flags and factors the runner's reset clears
    static float HelicopterMod;
    static bool IsSuperBoosting;
    static bool ShouldDeathRocket;
    static bool IsResurrectionActive;
    static float ResurrectionTimeLeft;
    static int BoughtResurrectionsThisRun;

    // --- the cat whose model the runner built (the next runner keeps a model that is right)
    static int CharacterUsedOnRun;
    static int CharacterCostumeUsedOnRun;

    // ------------------------------------------------------------------ per process: only a new
    // process (or ResetToProcessStart) gives these their first values again.

    // --- screen and flow
    static ::GameState GameState;
    static bool IsPaused;

    // --- the area new cells get
    static enCellTheme CurrentTheme;
    static enCellSubTheme CurrentSubTheme;

    // --- factors set by their writers as they go
    static float TutorialSpeed;
    static float UpdateTimeMultiplier;
    static int CoinMultiplier;

    // --- the HUD's
    static bool ShowEndTutorial;
    // The glider bar's fill (0 to 1); the HUD's glider step decays it.
    static float GliderPower;

    // --- options (copied from the saved settings by the menu manager) and the chosen costume
    static float OptionSensitivity;
    static float OptionMusicVolume;
    static float OptionSoundVolume;
    static int CurrentCharacterCostume;

    // --- pedestrians (counted only)
    static int ChavsAboutToSpawn;
    static int ChavsSpawned;

    // ------------------------------------------------------------------ constants
    static constexpr float CoinSpawnTime = 0.9f;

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
    // The power-up part of ScoreMultiplier; per process, set by the power-up update as it goes.
    static int InnerScoreMultiplier;
};
