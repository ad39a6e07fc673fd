#pragma once
// Named tuning values and switches of the run.
#include <string>
#include <vector>

#include "run/CellTypes.h"

class GameConstants {
public:
    static constexpr float CellSpacing = 39.99f;
    static constexpr int MaxCells = 6;
    static constexpr int DistancePerTile = 25;
    static constexpr float MinSpeed = 0.3f;
    static constexpr float MaxSpeed = 0.55f;
    static constexpr float TimeTillMaxSpeed = 240.0f;
    static constexpr float SMOOTH_START_HEIGHT = 0.89f;
    static constexpr float PlayerJumpForce = 3.96f;
    static constexpr float PlayerJumpGravity = -7.38f;
    static constexpr float SlideMultiplier = 1.63f;
    static constexpr float ObstacleRemoveAfterDropDistance = 60.0f;
    static constexpr float CoinCurveHeightJump = 1.25f;
    static constexpr float CoinCurveHeightRamp = 1.95f;
    static constexpr float CoinCurveHeightSpring = 5.3f;
    static constexpr float CoinCurveLengthRamp = 1.6f;
    static constexpr float CoinCurveLengthSpring = 2.5f;
    static constexpr int UpgradeMaxLevel = 7;
    static inline const char* const _BaseVersionNumber = "1.0.0";
    static const std::vector<enCellType> TutorialCells;

    // Per cent chance of a power-up slot that uses the global chance: lower once the run is fast.
    static float GlobalPowerupChance();
    static void SetGlobalPowerupChance(float) {}  // the chance follows the run speed only
    static bool UsingGems() { return true; }
    static std::string VersionNumber() { return _BaseVersionNumber; }
};
