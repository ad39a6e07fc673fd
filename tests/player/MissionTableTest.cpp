/*
 * Compares the text generated for missions, both from the shipped table and built on the spot, and
 * checks that the table's names are distinct. It reads Mission's static list as it stands, with no
 * load or slot set-up beforehand.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "player/Mission.h"

namespace {

const Mission& At(int index) {
    return Mission::MissionList[static_cast<std::size_t>(index)];
}

TEST(MissionTableTest, Descriptions) {
    struct Case {
        Mission mission;
        const char* text;
    };
    // Name and fourth argument stay fixed, as the cases here vary only in type, goal and the
    // one-run flag.
    auto made = [](MissionType type, int goal, bool oneRun) {
        return Mission("Test", type, goal, 0, oneRun);
    };
    // Texts must match exactly, double spaces included. A type without wording of its own falls
    // back to its name, or its number as for 77, and its goal has no thousands separator: 12000,
    // not 12,000.
    const Case cases[] = {
        {At(0), "Collect 500  coins."},
        {At(3), "Jump 20  times in one run."},
        {At(9), "Crash 5 times."},
        {At(14), "Run 10,000  meters."},
        {At(26), "Score 250,000  points."},
        {At(32), "Score 100,000  points in one run."},
        {At(8), "use 1 headstart."},
        {At(15), "Resurrect 1 Times."},
        {At(2), "Complete a daily word."},
        {At(18), "Run as Rora."},
        {At(44), "Crash in the first 100m in one run."},
        {At(48), "Have 2 powers active at once."},
        {At(57), "Collect 10,000  coins."},
        {At(58), "More Missions Coming Soon."},
        {At(60), "More Missions Coming Soon."},
        // Kinds no shipped entry uses.
        {made(MissionType::JumpsRabbit, 5, false), "JumpsRabbit: 5 units."},
        {made(MissionType::JumpsRabbit, 12000, true), "JumpsRabbit: 12000 units in one run."},
        {made(static_cast<MissionType>(77), 3, false), "77: 3 units."},
        {made(MissionType::JumpSlide, 9, false), "."},
        {made(MissionType::PlayGame, 3, false), "Play the game3 times."},
        {made(MissionType::GainPointsWithMultiplier, 1234567, false),
         "Score 1,234,567  points with 2X multiplier."},
    };
    for (const auto& c : cases) EXPECT_EQ(Mission::GenerateDescriptionFromMission(c.mission), c.text);
}

TEST(MissionTableTest, EveryMissionHasAKeyStemOfItsOwn) {
    std::set<std::string> names;
    for (const Mission& m : Mission::MissionList) names.insert(m.Name());
    // The set drops repeats, so equal sizes mean that no two missions share a name and thus a save
    // key.
    EXPECT_EQ(names.size(), Mission::MissionList.size());
    // Index and number drift apart, from "Mission 1" at 0 to "Mission 60" at 57, so a name cannot
    // be worked out from its index.
    EXPECT_EQ(At(57).Name(), "Mission 60");
    EXPECT_EQ(At(56).Name(), "Mission 59");
    EXPECT_EQ(At(58).Name(), "Mission 61");
}

}  // namespace
