#pragma once
// Enumerations that travel in the level documents, and their name tables.
// The tables work both ways: the readers map names to values, the track editor
// writes values back by name. Names compare exactly (letter case counts).
#include <optional>
#include <span>
#include <string_view>

#include "run/CellTypes.h"
#include "run/CoinCurveGenerator.h"

enum class PowerUpType {
    Invincibility = 0,
    Sprint = 1,
    CoinMultiplier = 2,
    Magnet = 3,
    ScoreMultiplier = 4,
    DailyTaskLetter = 5,
    Random = 6,
    MonthlyCollectable = 7,
    MysteryBox = 8,
    DoubleJump = 9,
};

enum class KDObstacleType {
    BARRICADE = 0,
    BENCH = 1,
    FLYING_BIRDS = 2,
    HYDRANT = 3,
    POND = 4,
    POST_BOX = 5,
    TELEPHONE_LINE = 6,
    TRASH_CAN = 7,
    TREE = 8,
    TREE_BRANCH = 9,
    TREE_BRANCH_FLIPPED = 10,
    WOODEN_LOG = 11,
    BUNTING = 12,
    BIRD_NEST = 13,
    RAMP = 14,
    TUNNEL = 15,
    HOOP = 16,
    SIGN_DUCK = 17,
    SLIDE = 18,
    RAMP_BLUE_LONG = 19,
    RAMP_BLUE_LONG_DOWN = 20,
    RAMP_BLUE_LONG_PLATFORM = 21,
    RAMP_BLUE_LONG_UP = 22,
    RAMP_BLUE_SMALL = 23,
    RAMP_BLUE_SMALL_DOWN = 24,
    RAMP_BLUE_SMALL_UP = 25,
    RAMP_PINK_LONG = 26,
    RAMP_PINK_LONG_DOWN = 27,
    RAMP_PINK_LONG_PLATFORM = 28,
    RAMP_PINK_LONG_UP = 29,
    RAMP_PINK_SMALL = 30,
    RAMP_PINK_SMALL_DOWN = 31,
    RAMP_PINK_SMALL_UP = 32,
};
inline constexpr int kObstacleTypeCount = 33;

enum class SegmentSpawnLoc {
    Anywhere = 0,
    City = 1,
    City2 = 2,
    Park = 3,
    Park2 = 4,
    FromCity = 5,
    FromCity2 = 6,
    FromPark = 7,
    FromPark2 = 8,
    Tutorial = 9,
};
inline constexpr int kSegmentSpawnLocCount = 10;

// How an obstacle's node path repeats. Clamp is another name for Once.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

template <class E>
struct NamedValue {
    std::string_view name;
    E value;
};

// The table of one enumeration, in value order (aliases after the name written for their value).
template <class E>
std::span<const NamedValue<E>> EnumNames();

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& nv : EnumNames<E>())
        if (nv.name == name) return nv.value;
    return std::nullopt;
}

// The name written for a value; empty for a value outside the table.
template <class E>
std::string_view EnumToName(E value) {
    for (const auto& nv : EnumNames<E>())
        if (nv.value == value) return nv.name;
    return {};
}

template <>
std::span<const NamedValue<enCellType>> EnumNames<enCellType>();
template <>
std::span<const NamedValue<PowerUpType>> EnumNames<PowerUpType>();
template <>
std::span<const NamedValue<KDObstacleType>> EnumNames<KDObstacleType>();
template <>
std::span<const NamedValue<SegmentSpawnLoc>> EnumNames<SegmentSpawnLoc>();
template <>
std::span<const NamedValue<WrapMode>> EnumNames<WrapMode>();
template <>
std::span<const NamedValue<CoinCurveGenerator::JumpType>> EnumNames<CoinCurveGenerator::JumpType>();
