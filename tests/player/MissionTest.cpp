/*
 * Follows missions from the three slots through progress, completion, refill and rank, and back
 * from storage. Mission keeps its list, slots and rank in static members, and SaveData holds their
 * stored form. Each test therefore begins with StartUp, which loads the stored values before it
 * settles the slots. Events go in through AddProgressToMissions, and the results are read from the
 * statics, from SaveData and from the collected notices.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "tests/support/TestSupport.h"

using engine::Prefs;

namespace {

// Gives a reference into the shared list, so a change made through it is seen by the slots as
// well.
Mission& At(int index) {
    return Mission::MissionList[static_cast<std::size_t>(index)];
}

// A copy taken at the call: it does not follow when a later event refills the slots.
std::vector<int> Slots() {
    return {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC};
}

// The game's start-up: load everything, then settle the slots.
void StartUp() {
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
}

// Places missions the way a save would: the keys are written first, and UpdateCurrentMissionSet
// then reads them into the slots.
void PutInSlots(int a, int b, int c) {
    SaveData::SetIntSecure("CurrentMissionA", a);
    SaveData::SetIntSecure("CurrentMissionB", b);
    SaveData::SetIntSecure("CurrentMissionC", c);
    Mission::UpdateCurrentMissionSet();
}

class MissionTest : public testing::Test {
protected:
    void SetUp() override {
        // Installed before StartUp, so a notice raised while loading would be recorded too.
        Mission::OnNotify = [this](const std::string& title, const std::string& text) {
            notices.emplace_back(title, text);
        };
        StartUp();
    }
    std::vector<std::pair<std::string, std::string>> notices;
};

TEST_F(MissionTest, NewPlayerHasTheFirstThreeMissionsAndRankOne) {
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Mission::CurrentRank, 1);
    EXPECT_EQ(Mission::CurrentMultiplier, 0);
    EXPECT_EQ(Mission::StarsInRank, 0);
}

TEST_F(MissionTest, ProgressCountsForMatchingSlotsAndCompletionIsAnnouncedAndSaved) {
    Mission::AddProgressToMissions(MissionType::CollectCoins, 499.6f);
    Mission::AddProgressToMissions(MissionType::Jumps, 50);  // no slot counts jumps
    EXPECT_FLOAT_EQ(At(0).Progress(), 499.6f);
    EXPECT_FLOAT_EQ(At(1).Progress(), 0.0f);
    EXPECT_FALSE(At(0).IsComplete());
    Mission::SaveAll();
    // Rounding would store 500 and make the mission look finished after a reload; truncation keeps
    // 499.6 below its goal of 500. The key is "M" followed by the mission's name.
    EXPECT_EQ(SaveData::GetIntSecure("MMission 1", -1), 499) << "progress is saved truncated";

    // 499.6 + 10 is 509.6, past the goal, and the progress is cut back to 500.
    Mission::AddProgressToMissions(MissionType::CollectCoins, 10);
    EXPECT_TRUE(At(0).IsComplete());
    EXPECT_FLOAT_EQ(At(0).Progress(), 500.0f) << "held at the goal";
    EXPECT_TRUE(Mission::CompletedAMission);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, "Mission Complete");
    EXPECT_EQ(notices[0].second, "Collect 500  coins.");
    // Saved at once, without SaveAll.
    EXPECT_EQ(SaveData::GetIntSecure("MMission 1", -1), 500);
    EXPECT_TRUE(SaveData::GetBoolSecure("CompletedMMission 1"));
    // A default of -1 shows that the 0 was really written.
    EXPECT_EQ(SaveData::GetIntSecure("TimesCompletedMMission 1", -1), 0);

    Mission::AddProgressToMissions(MissionType::CollectCoins, 10);
    At(0).SetProgress(0);
    EXPECT_EQ(notices.size(), 1u) << "a complete mission ignores later events";
    EXPECT_TRUE(At(0).IsComplete()) << "writing 0 never clears completion";
}

TEST_F(MissionTest, CompletingTheSetRefillsTheSlotsInTableOrderAndRaisesTheRank) {
    SaveData::SetShowingNewMissionTag(false);
    // Two of three missions done leave slots and rank alone; only the third completion below
    // replaces the set.
    Mission::AddProgressToMissions(MissionType::CollectCoins, 500);
    Mission::AddProgressToMissions(MissionType::RunDistance, 1000);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Mission::CurrentRank, 1);

    Mission::AddProgressToMissions(MissionType::DailyTask, 1);
    EXPECT_EQ(Slots(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Mission::CurrentRank, 2);
    EXPECT_EQ(Mission::CurrentMultiplier, 1);
    EXPECT_TRUE(SaveData::ShowingNewMissionTag());
    EXPECT_EQ(SaveData::GetIntSecure("CurrentMissionA", -1), 3);
    EXPECT_EQ(SaveData::GetIntSecure("CurrentMissionC", -1), 5);
    EXPECT_TRUE(At(0).IsComplete()) << "a replaced mission stays complete";

    // Capture begins after the rank has risen, so the message can only come from SaveAll.
    engine::LogCapture log;
    Mission::SaveAll();
    EXPECT_TRUE(log.Contains("SAVE RANK"));
    EXPECT_EQ(SaveData::GetIntSecure("CurrentRank", -1), 2);
    EXPECT_EQ(SaveData::GetIntSecure("CurrentMultiplier", -1), 1);
}

TEST_F(MissionTest, RefillSkipsCompleteMissionsAndOffersTheEventToTheNewSlots) {
    // Slots 0, 1, 2 with B and C done; 3 to 5 done elsewhere; 6 and 7 are next.
    for (int i : {1, 2, 3, 4, 5}) At(i).SetIsComplete(true);
    Mission::AddProgressToMissions(MissionType::CollectCoins, 500);
    EXPECT_EQ(Slots(), (std::vector<int>{6, 7, 8}));
    // Mission 7 counts coins too, now in slot B: the same 500 coins count there.
    EXPECT_FLOAT_EQ(At(7).Progress(), 500.0f);
    EXPECT_FLOAT_EQ(At(6).Progress(), 0.0f);
}

TEST_F(MissionTest, RankStopsRisingWhenTheTableIsUsedUp) {
    // Play the shipped table through; gift-box missions need the skip.
    for (int guard = 0; guard < 1000; ++guard) {
        bool progressed = false;
        for (int slot : Slots()) {
            Mission& m = At(slot);
            if (m.IsComplete() || m.Type() == MissionType::NoMoreMissions) continue;
            if (m.Type() == MissionType::CollectMysteryBoxes) {
                // Progress set directly does not settle the slots, so the update has to be called
                // by hand. The other branch gets this from AddProgressToMissions.
                m.SetProgress(static_cast<float>(m.Goal()));
                Mission::UpdateCurrentMissionSet();
            } else {
                Mission::AddProgressToMissions(m.Type(), static_cast<float>(m.Goal()));
            }
            progressed = true;
            // Completing a mission may have refilled the slots, which makes this copy of them
            // stale; the outer loop takes a new one.
            break;
        }
        if (!progressed) break;
    }
    // Missions 0 to 56 are 19 sets of three, so the rank rises 19 times from 1 to 20. Mission 57
    // is done as well, but 58 and 59 hold its set open.
    EXPECT_EQ(Mission::CurrentRank, 20);
    EXPECT_EQ(Slots(), (std::vector<int>{57, 58, 59}));

    // Skipping the closing entries brings in the last one, then nothing is left.
    At(58).SetProgress(1);
    At(59).SetProgress(1);
    Mission::UpdateCurrentMissionSet();
    // Only mission 60 is left to fill a slot, so B and C keep their finished missions.
    EXPECT_EQ(Slots(), (std::vector<int>{60, 58, 59}));
    EXPECT_EQ(Mission::CurrentRank, 21);
    At(60).SetProgress(1);
    // With no unfinished mission left, repeated events must not count the same finished set again
    // and push the rank up each time.
    for (int i = 0; i < 50; ++i) Mission::AddProgressToMissions(MissionType::CollectCoins, 10);
    EXPECT_EQ(Mission::CurrentRank, 21);
    EXPECT_EQ(Mission::CurrentMultiplier, 20);
    EXPECT_EQ(Slots(), (std::vector<int>{60, 58, 59}));
}

TEST_F(MissionTest, StoredSlotsAndRankOutsideTheirTablesReadAsDefaults) {
    engine::LogCapture log;
    // 61 is the first index past the table's end. Each slot falls back to its own default, 0, 1 or
    // 2, with one warning, hence the count of three below.
    PutInSlots(61, -4, 2000);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log.Contains("CurrentMissionA", engine::LogType::Warning));
    Mission::AddProgressToMissions(MissionType::CollectCoins, 1);  // no crash, no new warning
    EXPECT_EQ(log.Count(engine::LogType::Warning), 3);

    // Ranks count from 1, so 0 is refused like the negative value, and so is kRankCount itself.
    for (int stored : {0, -1, Mission::kRankCount, 1 << 30}) {
        SaveData::SetIntSecure("CurrentRank", stored);
        Mission::LoadAll();
        EXPECT_EQ(Mission::CurrentRank, 1) << stored;
    }
    SaveData::SetIntSecure("CurrentRank", 98);
    Mission::LoadAll();
    EXPECT_EQ(Mission::CurrentRank, 98);

    // RankAt takes an index from 0, so 12 gives "RANK 13". Indices outside the table are held at
    // its first or last entry.
    EXPECT_EQ(Mission::RankAt(-5).Name, "RANK 1");
    EXPECT_EQ(Mission::RankAt(12).Name, "RANK 13");
    EXPECT_EQ(Mission::RankAt(5000).Name, "RANK 99");
}

TEST_F(MissionTest, OneRunMissionsShortOfTheirGoalStartAgainAfterTheRun) {
    PutInSlots(3, 4, 10);  // Jumps 20 (one run), PickUpPowerup 5, Slide 40 (one run)
    Mission::AddProgressToMissions(MissionType::Jumps, 12);
    Mission::AddProgressToMissions(MissionType::PickUpPowerup, 2);
    Mission::AddProgressToMissions(MissionType::Slide, 40);
    // The reset comes before the save, so the 12 of 20 jumps are stored as 0 and do not carry into
    // the next run.
    Mission::ResetOneRunMissions();
    Mission::SaveAll();
    EXPECT_FLOAT_EQ(At(3).Progress(), 0.0f);
    EXPECT_EQ(SaveData::GetIntSecure("MMission 4", -1), 0);
    EXPECT_FLOAT_EQ(At(4).Progress(), 2.0f) << "not a one-run mission";
    EXPECT_TRUE(At(10).IsComplete()) << "reached within the run";
    EXPECT_FLOAT_EQ(At(10).Progress(), 40.0f);
}

TEST_F(MissionTest, StarPathPaysTheRankRewardEveryThreeStars) {
    SaveData::Coins();  // the balance is loaded, as every coin change reads it first
    Mission::AddProgressToMissions(MissionType::CollectCoins, 500);
    ASSERT_TRUE(At(0).IsComplete());
    // Each call earns a star, even for the same mission. The third one brings the count from 2
    // back to 0, pays 200 coins and raises the multiplier from 0 to 1.
    Mission::UpdateIndividualMission(0);
    Mission::UpdateIndividualMission(0);
    EXPECT_EQ(Mission::StarsInRank, 2);
    EXPECT_EQ(SaveData::Coins(), 0);
    Mission::UpdateIndividualMission(0);
    EXPECT_EQ(Mission::StarsInRank, 0);
    EXPECT_EQ(Mission::CurrentMultiplier, 1);
    EXPECT_EQ(SaveData::Coins(), 200);
    // Read from Prefs directly, since SaveData could answer from its cache.
    EXPECT_EQ(Prefs::GetInt("Coins"), 200) << "the reward is committed at once";
    EXPECT_EQ(SaveData::GetIntSecure("CurrentMultiplier", -1), 1) << "the path ends with a save";
    EXPECT_EQ(Mission::CurrentRank, 1) << "the set is not complete yet";
}

TEST_F(MissionTest, MissionsAndRankSurviveARestartThroughTheFile) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    ASSERT_TRUE(Prefs::OpenFile(file));
    // SetUp loaded its state before this file was opened, so the start-up is run again on top of
    // it.
    StartUp();
    Mission::AddProgressToMissions(MissionType::CollectCoins, 500);
    Mission::AddProgressToMissions(MissionType::RunDistance, 1000);
    Mission::AddProgressToMissions(MissionType::DailyTask, 1);
    // The first three missions are done by now, so the jumps count for mission 3 in the new set.
    // Its 7.9 is stored as 7.
    Mission::AddProgressToMissions(MissionType::Jumps, 7.9f);
    Mission::SaveAll();
    SaveData::SaveAll();
    const std::vector<int> slots = Slots();

    Prefs::Close();  // a new process
    // Both hold their values in static memory. Without these resets the checks below could pass
    // without anything being read from the file.
    Mission::Reset();
    SaveData::Reset();
    ASSERT_TRUE(Prefs::OpenFile(file));
    StartUp();
    EXPECT_EQ(Slots(), slots);
    EXPECT_EQ(Mission::CurrentRank, 2);
    EXPECT_EQ(Mission::CurrentMultiplier, 1);
    EXPECT_TRUE(At(0).IsComplete());
    EXPECT_TRUE(At(2).IsComplete());
    EXPECT_FALSE(At(3).IsComplete());
    EXPECT_FLOAT_EQ(At(3).Progress(), 7.0f);
}

}  // namespace
