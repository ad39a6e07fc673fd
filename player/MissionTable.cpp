// The built-in mission and rank tables and the texts shown for a mission.
#include <cstddef>
#include <utility>

#include "foundation/utility/QVUtility.h"
#include "player/Mission.h"

namespace {

// Indexed by the enumerator's value, so the order must follow MissionType exactly, from 0 to 38.
// An enumerator inserted in the middle needs its name at the same place here, or the later types
// are shown under a neighbour's name.
constexpr const char* kTypeNames[] = {
    "CollectCoins",
    "RunDistance",
    "GainPoints",
    "GainPointsWithMultiplier",
    "Jumps",
    "PlayGame",
    "PickupWithMagnet",
    "PickupWithCoinMultiplier",
    "DistanceWithoutPowerup",
    "DistanceWithoutCoins",
    "UseHelmet",
    "PurchaseAndUseSuperBoost",
    "PurchaseAnItem",
    "GainRank",
    "Revive",
    "DoubleJump",
    "PickUpPowerup",
    "ChangeLanes",
    "Slide",
    "DailyTask",
    "JumpSlide",
    "SpendCoins",
    "Crash",
    "CollectLetters",
    "UseSlides",
    "RunAsSweetie",
    "PickUpMagnet",
    "CollectMysteryBoxes",
    "PickupDoubleScore",
    "PickupDoubleJump",
    "BuyGiftBox",
    "DieBefore100",
    "GiftBoxCoins",
    "JumpsRabbit",
    "MultPowerUps",
    "MagnetCoins",
    "BeatFriendsScore",
    "ShareOnFacebook",
    "NoMoreMissions",
};

// One line of the mission table, with its fields in the order of the Mission constructor's
// parameters. It holds plain values so that the whole table can be constexpr.
struct Row {
    // Prefixed by "M", "TimesCompletedM" and "CompletedM" to form the three save keys, so two rows
    // must not share a name.
    const char* name;
    MissionType type;
    // Counted in the unit of the type: coins, meters, jumps and so on.
    int goal;
    int cost;
    // True makes ResetOneRunMissions clear unfinished progress and adds "in one run" to the text.
    bool oneRun;
};

using T = MissionType;

// The order in which slots are filled. Names are the stems of the save keys:
// never rename an entry, or players lose its progress.
constexpr Row kRows[Mission::kMissionCount] = {
    {"Mission 1", T::CollectCoins, 500, 1000, false},
    {"Mission 2", T::RunDistance, 1000, 1000, false},
    {"Mission 3", T::DailyTask, 1, 1000, false},
    {"Mission 4", T::Jumps, 20, 1250, true},
    {"Mission 5", T::PickUpPowerup, 5, 1250, false},
    {"Mission 6", T::SpendCoins, 1000, 1250, false},
    {"Mission 7", T::GainPoints, 10000, 1500, true},
    {"Mission 8", T::CollectCoins, 1000, 1500, false},
    {"Mission 10", T::PurchaseAndUseSuperBoost, 1, 1750, false},
    {"Mission 11", T::Crash, 5, 1750, false},
    {"Mission 12", T::Slide, 40, 1750, true},
    {"Mission 13", T::CollectLetters, 3, 2000, false},
    {"Mission 14", T::Jumps, 250, 2000, false},
    {"Mission 15", T::UseHelmet, 10, 2000, false},
    {"Mission 16", T::RunDistance, 10000, 2250, false},
    {"Mission 17", T::Revive, 1, 2250, false},
    {"Mission 18", T::DoubleJump, 10, 2250, true},
    {"Mission 19", T::UseSlides, 10, 2500, false},
    {"Mission 20", T::RunAsSweetie, 1, 2500, false},
    {"Mission 21", T::PickUpMagnet, 10, 2500, false},
    {"Mission 22", T::PurchaseAndUseSuperBoost, 2, 2750, false},
    {"Mission 23", T::CollectMysteryBoxes, 5, 2750, false},
    {"Mission 24", T::Slide, 100, 2750, true},
    {"Mission 25", T::CollectCoins, 5000, 3000, false},
    {"Mission 26", T::PickUpMagnet, 3, 3000, true},
    {"Mission 27", T::RunDistance, 2000, 3000, true},
    {"Mission 28", T::GainPoints, 250000, 3250, false},
    {"Mission 29", T::MagnetCoins, 500, 3250, false},
    {"Mission 30", T::UseHelmet, 20, 3250, false},
    {"Mission 31", T::PickupDoubleScore, 20, 3500, false},
    {"Mission 32", T::RunDistance, 25000, 3500, false},
    {"Mission 33", T::Jumps, 250, 3500, true},
    {"Mission 34", T::GainPoints, 100000, 3750, true},
    {"Mission 35", T::CollectMysteryBoxes, 10, 3750, false},
    {"Mission 36", T::Slide, 1500, 3750, false},
    {"Mission 37", T::PurchaseAndUseSuperBoost, 5, 4000, false},
    {"Mission 38", T::PickupDoubleJump, 5, 4000, true},
    {"Mission 39", T::DailyTask, 1, 4000, false},
    {"Mission 40", T::Revive, 2, 4250, true},
    {"Mission 41", T::CollectCoins, 1500, 4250, true},
    {"Mission 42", T::BuyGiftBox, 10, 4250, false},
    {"Mission 43", T::CollectMysteryBoxes, 2, 4500, true},
    {"Mission 44", T::PickUpMagnet, 30, 4500, false},
    {"Mission 45", T::RunDistance, 3000, 4500, true},
    {"Mission 46", T::DieBefore100, 1, 4750, true},
    {"Mission 47", T::GiftBoxCoins, 5000, 4750, false},
    {"Mission 48", T::Slide, 300, 4750, true},
    {"Mission 50", T::PickUpMagnet, 5, 5000, true},
    {"Mission 51", T::MultPowerUps, 1, 5000, false},
    {"Mission 52", T::GainPoints, 500000, 5250, false},
    {"Mission 53", T::MagnetCoins, 1000, 5250, false},
    {"Mission 54", T::UseSlides, 50, 5250, false},
    {"Mission 55", T::CollectCoins, 2500, 5500, true},
    {"Mission 56", T::PurchaseAndUseSuperBoost, 10, 5500, false},
    {"Mission 57", T::CollectMysteryBoxes, 20, 5500, false},
    {"Mission 58", T::RunDistance, 5000, 5750, true},
    {"Mission 59", T::CollectLetters, 6, 5750, false},
    {"Mission 60", T::CollectCoins, 10000, 5750, false},
    {"Mission 61", T::NoMoreMissions, 1, 999999999, false},
    {"Mission 62", T::NoMoreMissions, 1, 999999999, false},
    {"Mission 63", T::NoMoreMissions, 1, 999999999, false},
};

// Wording for a type whose goal is shown as a number. The number goes between the two parts, which
// bring their own spaces.
struct Phrase {
    MissionType type;
    const char* prefix;
    const char* suffix;
};

// Goal texts: prefix, the goal with digit groups, suffix.
constexpr Phrase kPhrases[] = {
    {T::CollectCoins, "Collect ", "  coins"},
    {T::RunDistance, "Run ", "  meters"},
    {T::GainPoints, "Score ", "  points"},
    {T::GainPointsWithMultiplier, "Score ", "  points with 2X multiplier"},
    {T::Jumps, "Jump ", "  times"},
    {T::PlayGame, "Play the game", " times"},
    {T::PickupWithMagnet, "Collect ", " coins with Magnet Powerup"},
    {T::PickupWithCoinMultiplier, "Collect ", " coins with Coin Multiplier Powerup"},
    {T::DistanceWithoutPowerup, "Run ", " meters without collecting a Powerup"},
    {T::DistanceWithoutCoins, "Run ", " meters without collecting any Coins"},
    {T::UseHelmet, "Use ", " Rainbow Shields"},
    {T::PurchaseAndUseSuperBoost, "use ", " headstart"},
    {T::PurchaseAnItem, "Purchase ", " Item(s) from the Shop"},
    {T::GainRank, "Gain ", " Rank(s)"},
    {T::Revive, "Resurrect ", " Times"},
    {T::DoubleJump, "Double Jump ", " Times"},
    {T::PickUpPowerup, "Pick Up ", " Powerups"},
    {T::ChangeLanes, "Change Lanes ", " Times"},
    {T::Slide, "Slide ", " Times"},
    {T::SpendCoins, "Spend ", " coins"},
    {T::Crash, "Crash ", " times"},
    {T::CollectLetters, "Collect ", " letters"},
    {T::UseSlides, "Slide down ", " slides"},
    {T::PickUpMagnet, "Pickup ", " magnets"},
    {T::CollectMysteryBoxes, "Collect ", " gift boxes"},
    {T::PickupDoubleScore, "Collect ", " double scores"},
    {T::PickupDoubleJump, "Collect ", " double jumps"},
    {T::BuyGiftBox, "Buy ", " Gift boxes"},
    {T::GiftBoxCoins, "Earn ", " coins from gift boxes"},
    {T::MagnetCoins, "Collect ", " coins with the magnet"},
    {T::BeatFriendsScore, "Beat ", " Friends Score"},
};

// Wording for a type whose text shows no number, even though its row still has a goal. The full
// stop is left out because GenerateDescriptionFromMission adds the ending.
struct Sentence {
    MissionType type;
    const char* text;
};

// Searched after kPhrases and used when no phrase matched, so a type listed in both tables would
// show its phrase.
constexpr Sentence kSentences[] = {
    {T::DailyTask, "Complete a daily word"},
    {T::JumpSlide, ""},
    {T::RunAsSweetie, "Run as Rora"},
    {T::DieBefore100, "Crash in the first 100m"},
    {T::MultPowerUps, "Have 2 powers active at once"},
    {T::ShareOnFacebook, "Share Score On Facebook"},
    {T::NoMoreMissions, "More Missions Coming Soon"},
};

}  // namespace

// Builds a single level of one star. As goalsAndStars then has one row, Goal returns this goal
// whatever timesCompleted says, and ReplaceMission finds no further level to move on to.
// m_Loopable and m_Description keep their defaults; the text shown to the player is generated from
// type and goal instead.
Mission::Mission(std::string name, MissionType type, int goal, int cost, bool oneRun)
    : m_Name(std::move(name)),
      goalsAndStars{std::array<int, 2>{1, goal}},
      m_Cost(cost),
      m_MissionType(type),
      m_OneRun(oneRun) {}

// Makes a new table with no progress, used at process start and again by Reset. The position of a
// row becomes the mission's index, which is what the slot keys store, so moving rows changes which
// missions a saved game has active.
std::array<Mission, Mission::kMissionCount> Mission::BuildMissionList() {
    std::array<Mission, kMissionCount> list;
    // The number of rows has to equal kMissionCount. Too many do not compile, but with too few the
    // remaining names are null pointers, from which std::string cannot be built.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = Mission(kRows[i].name, kRows[i].type, kRows[i].goal, kRows[i].cost, kRows[i].oneRun);
    return list;
}

// Index 0 is named "RANK 1" and index 98 "RANK 99". Coin reward and reward kind are not set here,
// so each rank keeps the defaults of the struct: 200 coins and a multiplier.
std::array<Mission::Rank, Mission::kRankCount> Mission::BuildRanks() {
    std::array<Rank, kRankCount> ranks;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        ranks[i].Name = "RANK " + std::to_string(i + 1);
        // Replaces the struct's default of 1. CheckComplete compares StarsInRank with this number
        // to decide when a level is full.
        ranks[i].StarsInLevel = 3;
    }
    return ranks;
}

// Filled during static initialisation. BuildMissionList reads constexpr rows and no static of
// another file, so it does not depend on the order in which files are initialised; static
// initialisers elsewhere cannot count on this table being ready.
std::array<Mission, Mission::kMissionCount> Mission::MissionList = BuildMissionList();
std::array<Mission::Rank, Mission::kRankCount> Mission::Ranks = BuildRanks();

// The range test comes first because an enum with a fixed underlying type may hold any int. 38
// gives "NoMoreMissions", while 39 lies past the names and gives "39".
std::string MissionTypeName(MissionType type) {
    int value = static_cast<int>(type);
    if (value >= 0 && value < static_cast<int>(std::size(kTypeNames))) return kTypeNames[value];
    return std::to_string(value);
}

// Tries three sources in turn: a phrase with the goal in it, a fixed sentence, and last the bare
// type name. The ending is added once for all of them.
std::string Mission::GenerateDescriptionFromMission(const Mission& mission) {
    // Taken through Goal, so a mission with several levels would show the level in use.
    const int goal = mission.Goal();
    std::string text;
    bool found = false;
    for (const Phrase& p : kPhrases) {
        if (p.type == mission.m_MissionType) {
            // For "Mission 4", goal 20 becomes "Jump 20  times", and the last line makes it "Jump
            // 20  times in one run."
            text = std::string(p.prefix) + QVUtility::NumberWithCommas(goal) + p.suffix;
            found = true;
            break;
        }
    }
    for (const Sentence& s : kSentences) {
        // The test on found keeps a phrase from being overwritten and, as there is no break, also
        // makes the first matching sentence win.
        if (!found && s.type == mission.m_MissionType) {
            text = s.text;
            found = true;
        }
    }
    // Reached by a type in neither table, such as JumpsRabbit: with goal 10 it reads "JumpsRabbit:
    // 10 units" before the ending. A new enumerator shows up this way until it gets a phrase or a
    // sentence.
    if (!found) text = MissionTypeName(mission.m_MissionType) + ": " + std::to_string(goal) + " units";
    return text + (mission.m_OneRun ? " in one run." : ".");
}
