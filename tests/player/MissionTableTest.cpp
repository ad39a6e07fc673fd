#include <gtest/gtest.h>

#include <set>
#include <string>

#include "player/Mission.h"

namespace {

const Mission& At(int index) {
    return Mission::MissionList[static_cast<std::size_t>(index)];
}

TEST(MissionTableTest, DescriptionsOfShippedEntries) {
    struct Case {
        int index;
        const char* text;
    };
    const Case cases[] = {
        {0, "Collect 500  coins."},
        {3, "Jump 20  times in one run."},
        {9, "Crash 5 times."},
        {14, "Run 10,000  meters."},
        {26, "Score 250,000  points."},
        {32, "Score 100,000  points in one run."},
        {8, "use 1 headstart."},
        {15, "Resurrect 1 Times."},
        {2, "Complete a daily word."},
        {18, "Run as Rora."},
        {44, "Crash in the first 100m in one run."},
        {48, "Have 2 powers active at once."},
        {57, "Collect 10,000  coins."},
        {58, "More Missions Coming Soon."},
        {60, "More Missions Coming Soon."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mission::GenerateDescriptionFromMission(At(c.index)), c.text) << "entry " << c.index;
}

TEST(MissionTableTest, DescriptionsOfKindsOutsideTheTable) {
    struct Case {
        MissionType type;
        int goal;
        bool oneRun;
        const char* text;
    };
    const Case cases[] = {
        {MissionType::JumpsRabbit, 5, false, "JumpsRabbit: 5 units."},
        {MissionType::JumpsRabbit, 12000, true, "JumpsRabbit: 12000 units in one run."},
        {static_cast<MissionType>(77), 3, false, "77: 3 units."},
        {MissionType::JumpSlide, 9, false, "."},
        {MissionType::PlayGame, 3, false, "Play the game3 times."},
        {MissionType::GainPointsWithMultiplier, 1234567, false,
         "Score 1,234,567  points with 2X multiplier."},
    };
    for (const auto& c : cases) {
        Mission m("Test", c.type, c.goal, 0, c.oneRun);
        EXPECT_EQ(Mission::GenerateDescriptionFromMission(m), c.text);
    }
}

TEST(MissionTableTest, EveryMissionHasAKeyStemOfItsOwn) {
    std::set<std::string> names;
    for (const Mission& m : Mission::MissionList) names.insert(m.Name());
    EXPECT_EQ(names.size(), Mission::MissionList.size());
    EXPECT_EQ(At(57).Name(), "Mission 60");
    EXPECT_EQ(At(56).Name(), "Mission 59");
    EXPECT_EQ(At(58).Name(), "Mission 61");
}

}  // namespace
