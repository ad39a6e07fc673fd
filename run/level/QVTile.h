#pragma once
// Run-time definitions built from the tiles document.
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"
#include "run/level/LevelEnums.h"

// One obstacle of a tile.
class KDObstacleDefinition {
public:
    // The runner's crash animation; DEFAULT leaves the choice to the obstacle's template.
    enum class AnimationType {
        HIT_LARGE = 0,
        HIT_MOVING = 1,
        HIT_DUCK = 2,
        HIT_JUMP = 3,
        DEFAULT = 4,
        HIT_BANANA = 5,
        SWIM = 6
    };
    // The crash sound; DEFAULT leaves the choice to the template.
    enum class HitSound { DEFAULT = 0, POND = 1, BIRDS = 2, WATER = 3, STANDARD = 4, METAL = 5, WOOD = 6 };
    // The looping idle sound; DEFAULT plays none.
    enum class IdleSound { DEFAULT = 0, BUS_STATIONARY = 1, BUS_MOVING = 2 };

    KDObstacleType Type = KDObstacleType::BARRICADE;
    std::vector<engine::Vector3> PositionNodes;  // relative to the tile
    std::vector<engine::Vector3> RotationNodes;  // Euler degrees
    WrapMode NodeWrapMode = WrapMode::Once;
    float MovementSpeed = 0.0f;
    float RotationSpeed = 1.0f;
    float MovementActivationDistance = 0.0f;
    float RotationActivationDistance = 0.0f;
    std::vector<engine::Vector3> CoinLocations;  // relative to the obstacle
    AnimationType animationToPlay = AnimationType::DEFAULT;
    HitSound hitSoundToPlay = HitSound::DEFAULT;
    IdleSound idleSoundToPlay = IdleSound::DEFAULT;
};

// One power-up slot of a tile.
class QVPowerupDefinition {
public:
    PowerUpType Type = PowerUpType::Invincibility;
    engine::Vector3 Position{0.0f};  // relative to the tile
    float Chance = 100.0f;           // percent
    bool UseGlobalPowerupChance = true;
};

// One coin arc of a tile.
class QVCoinCurveDefinition {
public:
    CoinCurveGenerator::JumpType JumpType = CoinCurveGenerator::JumpType::STANDARD;
    engine::Vector3 Position{0.0f};  // relative to the tile
    int MinCoins = 6;
    int MaxCoins = 12;
    bool FromCenter = false;
};

// Declared with the level records; nothing reads them from the documents.
class KDCoinSpawnDefinition {
public:
    bool Curved = false;
    bool Diagonal = false;
    engine::Vector3 StartLocation{0.0f};
    float SpawnChance = 100.0f;
};
class CoinDefinition {
public:
    std::vector<engine::Vector3> PositionNodes;
    WrapMode NodeWrapMode = WrapMode::Once;
    float MovementSpeed = 0.0f;
    float ActivationDistance = 0.0f;
};

// One tile. Shared by the tile table, the segments and the cells built from it; the
// runner empties the name of a finished tutorial tile in this shared record.
class QVTile {
public:
    std::string Name;
    enCellType Type = enCellType::Run;
    std::vector<engine::Vector3> CoinLocations;
    std::vector<QVCoinCurveDefinition> CoinCurves;
    std::vector<QVPowerupDefinition> Powerups;
    std::vector<KDObstacleDefinition> Obstacles;
    std::string CameraEffect;  // kept by the track editor only; never filled here

    // The plain straight tile queued wherever the track needs an empty straight cell.
    static const std::shared_ptr<QVTile> StraightEmpty;
};

template <>
std::span<const NamedValue<KDObstacleDefinition::AnimationType>>
EnumNames<KDObstacleDefinition::AnimationType>();
template <>
std::span<const NamedValue<KDObstacleDefinition::HitSound>> EnumNames<KDObstacleDefinition::HitSound>();
template <>
std::span<const NamedValue<KDObstacleDefinition::IdleSound>> EnumNames<KDObstacleDefinition::IdleSound>();
