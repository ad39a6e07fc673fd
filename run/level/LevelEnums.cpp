/*
 * Holds the name tables behind EnumFromName and EnumToName, one EnumNames specialisation per
 * enumeration. Both lookups scan a table from the front and stop at the first match, so row order
 * matters as soon as two names share a value. Each row pairs the document's spelling with its
 * enumerator, and nothing ties the rows to the enum declaration: a new enumerator without a row
 * compiles, fails to read by name and is written as empty text.
 */
#include "run/level/LevelEnums.h"

#include "run/level/QVTile.h"

namespace {
// Deduces the row count N from the array itself, so adding a row needs no change elsewhere. The
// span only points at the rows, which is why each table below is a static local: a plain local
// array would leave the caller with a dangling span.
template <class E, size_t N>
std::span<const NamedValue<E>> Table(const NamedValue<E> (&t)[N]) {
    return {t, N};
}
}  // namespace

// QVTileLoader::GetTileTypeFromName reads this table; a spelling that is not listed, such as "run"
// for "Run", throws there.
template <>
std::span<const NamedValue<enCellType>> EnumNames<enCellType>() {
    using E = enCellType;
    static const NamedValue<E> t[] = {{"StartTile", E::StartTile},
                                      {"Run", E::Run},
                                      {"CrossRoad", E::CrossRoad},
                                      {"AreaTransition", E::AreaTransition},
                                      {"CoinBurst", E::CoinBurst}};
    return Table(t);
}

// "Random" is an ordinary row: the lookup returns E::Random itself and draws no power-up at this
// point.
template <>
std::span<const NamedValue<PowerUpType>> EnumNames<PowerUpType>() {
    using E = PowerUpType;
    static const NamedValue<E> t[] = {{"Invincibility", E::Invincibility},
                                      {"Sprint", E::Sprint},
                                      {"CoinMultiplier", E::CoinMultiplier},
                                      {"Magnet", E::Magnet},
                                      {"ScoreMultiplier", E::ScoreMultiplier},
                                      {"DailyTaskLetter", E::DailyTaskLetter},
                                      {"Random", E::Random},
                                      {"MonthlyCollectable", E::MonthlyCollectable},
                                      {"MysteryBox", E::MysteryBox},
                                      {"DoubleJump", E::DoubleJump}};
    return Table(t);
}

// The 33 rows match kObstacleTypeCount, which is a separate hand-kept constant, so a new type
// needs the enumerator, a row here and a new count. Names are compared whole: "RAMP" gives 14 and
// is not taken as a prefix of "RAMP_BLUE_LONG", which gives 19.
template <>
std::span<const NamedValue<KDObstacleType>> EnumNames<KDObstacleType>() {
    using E = KDObstacleType;
    static const NamedValue<E> t[] = {{"BARRICADE", E::BARRICADE},
                                      {"BENCH", E::BENCH},
                                      {"FLYING_BIRDS", E::FLYING_BIRDS},
                                      {"HYDRANT", E::HYDRANT},
                                      {"POND", E::POND},
                                      {"POST_BOX", E::POST_BOX},
                                      {"TELEPHONE_LINE", E::TELEPHONE_LINE},
                                      {"TRASH_CAN", E::TRASH_CAN},
                                      {"TREE", E::TREE},
                                      {"TREE_BRANCH", E::TREE_BRANCH},
                                      {"TREE_BRANCH_FLIPPED", E::TREE_BRANCH_FLIPPED},
                                      {"WOODEN_LOG", E::WOODEN_LOG},
                                      {"BUNTING", E::BUNTING},
                                      {"BIRD_NEST", E::BIRD_NEST},
                                      {"RAMP", E::RAMP},
                                      {"TUNNEL", E::TUNNEL},
                                      {"HOOP", E::HOOP},
                                      {"SIGN_DUCK", E::SIGN_DUCK},
                                      {"SLIDE", E::SLIDE},
                                      {"RAMP_BLUE_LONG", E::RAMP_BLUE_LONG},
                                      {"RAMP_BLUE_LONG_DOWN", E::RAMP_BLUE_LONG_DOWN},
                                      {"RAMP_BLUE_LONG_PLATFORM", E::RAMP_BLUE_LONG_PLATFORM},
                                      {"RAMP_BLUE_LONG_UP", E::RAMP_BLUE_LONG_UP},
                                      {"RAMP_BLUE_SMALL", E::RAMP_BLUE_SMALL},
                                      {"RAMP_BLUE_SMALL_DOWN", E::RAMP_BLUE_SMALL_DOWN},
                                      {"RAMP_BLUE_SMALL_UP", E::RAMP_BLUE_SMALL_UP},
                                      {"RAMP_PINK_LONG", E::RAMP_PINK_LONG},
                                      {"RAMP_PINK_LONG_DOWN", E::RAMP_PINK_LONG_DOWN},
                                      {"RAMP_PINK_LONG_PLATFORM", E::RAMP_PINK_LONG_PLATFORM},
                                      {"RAMP_PINK_LONG_UP", E::RAMP_PINK_LONG_UP},
                                      {"RAMP_PINK_SMALL", E::RAMP_PINK_SMALL},
                                      {"RAMP_PINK_SMALL_DOWN", E::RAMP_PINK_SMALL_DOWN},
                                      {"RAMP_PINK_SMALL_UP", E::RAMP_PINK_SMALL_UP}};
    return Table(t);
}

// "Anywhere" can be named outright here; the empty text that also means Anywhere has no row and is
// handled in QVSegmentLoader::GetSpawnLocFromName.
template <>
std::span<const NamedValue<SegmentSpawnLoc>> EnumNames<SegmentSpawnLoc>() {
    using E = SegmentSpawnLoc;
    static const NamedValue<E> t[] = {{"Anywhere", E::Anywhere},   {"City", E::City},
                                      {"City2", E::City2},         {"Park", E::Park},
                                      {"Park2", E::Park2},         {"FromCity", E::FromCity},
                                      {"FromCity2", E::FromCity2}, {"FromPark", E::FromPark},
                                      {"FromPark2", E::FromPark2}, {"Tutorial", E::Tutorial}};
    return Table(t);
}

// Once and Clamp are both 1, so their row order decides what is written. Reading "Clamp" gives 1,
// and writing 1 stops at the earlier row and gives "Once"; swapping the two would change the
// written name. Row position is not the value either: Loop is in row 3, counted from 0, but has
// the value 2.
template <>
std::span<const NamedValue<WrapMode>> EnumNames<WrapMode>() {
    using E = WrapMode;
    static const NamedValue<E> t[] = {{"Default", E::Default},   {"Once", E::Once},
                                      {"Clamp", E::Clamp},       {"Loop", E::Loop},
                                      {"PingPong", E::PingPong}, {"ClampForever", E::ClampForever}};
    return Table(t);
}

// "RAMP" is also an obstacle type name. The two don't clash, because the template argument chooses
// the table before any name is compared.
template <>
std::span<const NamedValue<CoinCurveGenerator::JumpType>> EnumNames<CoinCurveGenerator::JumpType>() {
    using E = CoinCurveGenerator::JumpType;
    static const NamedValue<E> t[] = {{"STANDARD", E::STANDARD}, {"SPRING", E::SPRING}, {"RAMP", E::RAMP}};
    return Table(t);
}

// DEFAULT is 4 here, not 0 as in the two sound enumerations, so a zeroed value would mean
// HIT_LARGE. KDObstacleDefinition therefore sets DEFAULT explicitly.
template <>
std::span<const NamedValue<KDObstacleDefinition::AnimationType>>
EnumNames<KDObstacleDefinition::AnimationType>() {
    using E = KDObstacleDefinition::AnimationType;
    static const NamedValue<E> t[] = {{"HIT_LARGE", E::HIT_LARGE},
                                      {"HIT_MOVING", E::HIT_MOVING},
                                      {"HIT_DUCK", E::HIT_DUCK},
                                      {"HIT_JUMP", E::HIT_JUMP},
                                      {"DEFAULT", E::DEFAULT},
                                      {"HIT_BANANA", E::HIT_BANANA},
                                      {"SWIM", E::SWIM}};
    return Table(t);
}

// DEFAULT and STANDARD are separate values, 0 and 4: the first leaves the choice to the template,
// the second names a sound.
template <>
std::span<const NamedValue<KDObstacleDefinition::HitSound>> EnumNames<KDObstacleDefinition::HitSound>() {
    using E = KDObstacleDefinition::HitSound;
    static const NamedValue<E> t[] = {{"DEFAULT", E::DEFAULT}, {"POND", E::POND},         {"BIRDS", E::BIRDS},
                                      {"WATER", E::WATER},     {"STANDARD", E::STANDARD}, {"METAL", E::METAL},
                                      {"WOOD", E::WOOD}};
    return Table(t);
}

// A value cast from outside the range, such as 3, matches no row, and EnumToName returns an empty
// view for it.
template <>
std::span<const NamedValue<KDObstacleDefinition::IdleSound>> EnumNames<KDObstacleDefinition::IdleSound>() {
    using E = KDObstacleDefinition::IdleSound;
    static const NamedValue<E> t[] = {
        {"DEFAULT", E::DEFAULT}, {"BUS_STATIONARY", E::BUS_STATIONARY}, {"BUS_MOVING", E::BUS_MOVING}};
    return Table(t);
}
