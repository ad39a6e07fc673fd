/*
 * Counts gameplay events toward three active missions and turns finished sets into ranks. An event
 * enters AddProgressToMissions, which offers it to slots A, B and C; a mission reaching its goal
 * announces and stores itself, and the slots are then read again from SaveData and refilled once
 * all three are complete. The mission-complete screen takes another path, UpdateIndividualMission,
 * which pays stars and coins for one slot. Slots hold indexes into MissionList, and dirty flags
 * keep unchanged missions out of the store. LoadAll has to run before events are counted, or
 * stored progress is missing from the sums.
 */
#include "player/Mission.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "player/SaveData.h"

bool Mission::CompletedAMission = false;
int Mission::CurrentRank = 1;
int Mission::CurrentMultiplier = 0;
int Mission::StarsInRank = 0;
int Mission::CurrentMissionA = 0;
int Mission::CurrentMissionB = 0;
int Mission::CurrentMissionC = 0;
int Mission::MissionsCompleted = 0;
std::vector<int> Mission::MissionSetsCompletedThisRun;
bool Mission::M_IsRankDirty = false;
std::function<void(const std::string&, const std::string&)> Mission::OnNotify;

namespace {

bool InTable(int index) {
    return index >= 0 && index < Mission::kMissionCount;
}

// Rank 0 is never reached (ranks start at 1) and the table ends at its last entry.
bool ValidRank(int rank) {
    return rank >= 1 && rank < Mission::kRankCount;
}

// Stored values outside their table are reported once per key, not on every event.
std::set<std::string>& ReportedKeys() {
    static std::set<std::string> keys;
    return keys;
}

void ReportOutOfRange(const std::string& key, int value) {
    // insert gives true only for a key not yet in the set, so a bad slot that is read on event
    // after event is logged a single time until Reset.
    if (ReportedKeys().insert(key).second)
        engine::Log::Warning("Mission: stored " + key + " = " + std::to_string(value) +
                             " lies outside its table; using the default");
}

}  // namespace

// --- one mission

int Mission::Goal() const {
    // An empty table would hand clamp an upper bound of -1, below its lower bound, which is
    // undefined.
    if (goalsAndStars.empty()) return 0;
    // timesCompleted is a saved value: keep the row inside the table.
    int row = std::clamp(timesCompleted, 0, static_cast<int>(goalsAndStars.size()) - 1);
    // With a one-row table, timesCompleted 3 is clamped to row 0. Column 0 holds the stars, column
    // 1 the goal.
    return goalsAndStars[static_cast<std::size_t>(row)][1];
}

void Mission::SetProgress(float value) {
    // Zero gets through even at the goal, because that is how a mission is restarted. It leaves
    // isComplete as it was, so a caller that reopens a mission clears that flag itself.
    if (value != 0 && m_Progress >= Goal()) return;
    m_IsDirty = true;
    m_Progress = value;
    // With goal 500, progress 490 and 20 more, value is 510: progress is held at 500 and the
    // mission completes. Later events stop at the first test, so the notice is not repeated.
    if (value >= Goal()) {
        m_Progress = static_cast<float>(Goal());
        isComplete = true;
        if (OnNotify) OnNotify("Mission Complete", GenerateDescriptionFromMission(*this));
        CompletedAMission = true;
        Save();
    }
}

void Mission::Save() {
    if (!m_IsDirty) return;
    m_IsDirty = false;
    // The three keys share the mission's name as their stem, and progress is stored as an integer.
    SaveData::SetIntSecure("M" + m_Name, SaveData::ClampToInt(m_Progress));
    SaveData::SetIntSecure("TimesCompletedM" + m_Name, timesCompleted);
    SaveData::SetBoolSecure("CompletedM" + m_Name, isComplete);
}

void Mission::Load() {
    m_Progress = static_cast<float>(SaveData::GetIntSecure("M" + m_Name, 0));
    timesCompleted = SaveData::GetIntSecure("TimesCompletedM" + m_Name, 0);
    isComplete = SaveData::GetBoolSecure("CompletedM" + m_Name, false);
}

// --- progress and the slot set

void Mission::AddProgressToMissions(MissionType type, float progress) {
    // Each call may refill the set, so the next one reads its slot as it stands by then.
    AddMissionProgressInner(type, progress, CurrentMissionA);
    AddMissionProgressInner(type, progress, CurrentMissionB);
    AddMissionProgressInner(type, progress, CurrentMissionC);
}

void Mission::AddMissionProgressInner(MissionType type, float progress, int currentMission) {
    if (InTable(currentMission)) {
        Mission& m = MissionList[static_cast<std::size_t>(currentMission)];
        if (m.m_MissionType == type) m.SetProgress(m.Progress() + progress);
    }
    // Runs even when the type did not match, so the slots are refreshed from the store on each
    // call.
    UpdateCurrentMissionSet();
}

// A missing key and an out-of-table value both end as 0, which zeroReadsAs then replaces: a new
// save gives A 0, B 1 and C 2, three different missions.
int Mission::ReadSlot(const std::string& key, int zeroReadsAs) {
    int slot = SaveData::GetIntSecure(key, 0);
    if (!InTable(slot)) {
        ReportOutOfRange(key, slot);
        slot = 0;
    }
    return slot == 0 ? zeroReadsAs : slot;
}

// Indexes without a range test. That holds because the slots start at 0 and are set from ReadSlot
// or ReplaceMission, which stay inside the table.
bool Mission::SlotsComplete() {
    return MissionList[static_cast<std::size_t>(CurrentMissionA)].isComplete &&
           MissionList[static_cast<std::size_t>(CurrentMissionB)].isComplete &&
           MissionList[static_cast<std::size_t>(CurrentMissionC)].isComplete;
}

void Mission::UpdateCurrentMissionSet() {
    CurrentMissionA = ReadSlot("CurrentMissionA", 0);
    CurrentMissionB = ReadSlot("CurrentMissionB", 1);
    CurrentMissionC = ReadSlot("CurrentMissionC", 2);
    if (SlotsComplete()) RefillCurrentSet();
    M_IsRankDirty = true;
}

void Mission::RefillCurrentSet() {
    // If slots 0, 1 and 2 are complete and the rest is open, A takes 3, B 4 and C 5, and rank 1
    // becomes 2. The copies are needed because ReplaceMission writes through its reference.
    const int oldA = CurrentMissionA, oldB = CurrentMissionB, oldC = CurrentMissionC;
    ReplaceMission(CurrentMissionA, "CurrentMissionA");
    ReplaceMission(CurrentMissionB, "CurrentMissionB");
    ReplaceMission(CurrentMissionC, "CurrentMissionC");
    // With the table used up the refill can leave the same complete set in place;
    // counting it would raise the rank again on every later event.
    bool unchanged =
        CurrentMissionA == oldA && CurrentMissionB == oldB && CurrentMissionC == oldC && SlotsComplete();
    // A set whose missions were reopened in place is no longer complete, so it does not stop here
    // and still counts.
    if (unchanged) return;
    CurrentRank = SaveData::AddSaturated(CurrentRank, 1);
    CurrentMultiplier = SaveData::AddSaturated(CurrentMultiplier, 1);
}

void Mission::ReplaceMission(int& currentMission, const std::string& MissionString) {
    const int oldMission = currentMission;
    for (int i = 0; i < kMissionCount; ++i) {
        Mission& m = MissionList[static_cast<std::size_t>(i)];
        // currentMission refers to one of these three slots, so a mission just given to A is
        // already skipped when B is filled.
        if (m.isComplete || i == CurrentMissionA || i == CurrentMissionB || i == CurrentMissionC) continue;
        SaveData::SetShowingNewMissionTag(true);
        currentMission = i;
        m.SetProgress(0);
        SaveData::SetIntSecure(MissionString, currentMission);
        break;
    }
    // Also covers the case where no open mission was found: the slot keeps its old mission, and
    // that is stored.
    SaveData::SetIntSecure(MissionString, currentMission);

    Mission& old = MissionList[static_cast<std::size_t>(oldMission)];
    // Levels remain, so the mission is reopened and the count below moves it to the next row. With
    // a single row the test is 0 < 0, and a mission that does not loop stays complete and is not
    // picked again.
    if (old.timesCompleted < static_cast<int>(old.goalsAndStars.size()) - 1) {
        old.isComplete = false;
        old.SetProgress(0);
    } else if (old.m_Loopable) {
        // A looping mission repeats its last level, so timesCompleted is not raised.
        old.isComplete = false;
        old.SetProgress(0);
        SaveData::SetIntSecure(MissionString, currentMission);
        return;
    } else {
        return;
    }
    old.timesCompleted = SaveData::AddSaturated(old.timesCompleted, 1);
    SaveData::SetIntSecure(MissionString, currentMission);
}

void Mission::ResetOneRunMissions() {
    for (Mission& m : MissionList) {
        // Progress at or above the first level's goal is kept.
        if (m.m_OneRun && !m.goalsAndStars.empty() && m.m_Progress < m.goalsAndStars[0][1]) m.m_Progress = 0;
    }
}

// --- load and save

void Mission::SaveAll() {
    for (Mission& m : MissionList) m.Save();
    SaveRank();
}

void Mission::SaveRank() {
    if (!M_IsRankDirty) return;
    engine::Log::Info("SAVE RANK");
    M_IsRankDirty = false;
    SaveData::SetIntSecure("CurrentRank", CurrentRank);
    SaveData::SetIntSecure("CurrentMultiplier", CurrentMultiplier);
    SaveData::SetIntSecure("StarsInRank", StarsInRank);
}

void Mission::LoadAll() {
    for (Mission& m : MissionList) m.Load();
    LoadRank();
}

void Mission::LoadRank() {
    CurrentMultiplier = SaveData::GetIntSecure("CurrentMultiplier", 0);
    CurrentRank = SaveData::GetIntSecure("CurrentRank", 1);
    // A stored 0 or 120 falls back to rank 1; 98 is the highest value accepted.
    if (!ValidRank(CurrentRank)) {
        ReportOutOfRange("CurrentRank", CurrentRank);
        CurrentRank = 1;
    }
    StarsInRank = SaveData::GetIntSecure("StarsInRank", 0);
}

void Mission::Reset() {
    CompletedAMission = false;
    CurrentRank = 1;
    CurrentMultiplier = 0;
    StarsInRank = 0;
    CurrentMissionA = CurrentMissionB = CurrentMissionC = 0;
    MissionsCompleted = 0;
    MissionSetsCompletedThisRun.clear();
    M_IsRankDirty = false;
    // Fresh tables drop progress, completion and dirty flags in memory; the store is not touched.
    MissionList = BuildMissionList();
    Ranks = BuildRanks();
    OnNotify = nullptr;
    ReportedKeys().clear();
}

const Mission::Rank& Mission::RankAt(int index) {
    // CurrentRank is raised without regard to the table's size, so the index is held to 0..98
    // here.
    return Ranks[static_cast<std::size_t>(std::clamp(index, 0, kRankCount - 1))];
}

// --- the star path of the mission-complete screen

void Mission::UpdateIndividualMission(int pos) {
    if (pos == 0) {
        CurrentMissionA = ReadSlot("CurrentMissionA", 0);
        CheckComplete(CurrentMissionA);
    } else if (pos == 1) {
        CurrentMissionB = ReadSlot("CurrentMissionB", 1);
        CheckComplete(CurrentMissionB);
    } else {
        CurrentMissionC = ReadSlot("CurrentMissionC", 2);
        CheckComplete(CurrentMissionC);
    }
    // CheckComplete zeroes the progress but leaves isComplete set, so a finished set is still
    // recognised at this point.
    if (SlotsComplete()) RefillCurrentSet();
}

void Mission::CheckComplete(int& currentMission) {
    if (InTable(currentMission) && MissionList[static_cast<std::size_t>(currentMission)].isComplete) {
        // Bound before the loop, because currentMission refers to a slot that the GainRank event
        // below can refill.
        Mission& m = MissionList[static_cast<std::size_t>(currentMission)];
        m.SetProgress(0);
        engine::Log::Info("IS COMPLETE ");
        for (int star = 0; star < m.Stars(); ++star) {
            StarsInRank = SaveData::AddSaturated(StarsInRank, 1);
            M_IsRankDirty = true;
            const Rank& rank = RankAt(CurrentRank);
            // With three stars per level, a count of 2 becomes 3 here: the reward is paid and the
            // count starts again at 0.
            if (StarsInRank >= rank.StarsInLevel) {
                if (rank.Reward == RankRewards::Multiplier)
                    CurrentMultiplier = SaveData::AddSaturated(CurrentMultiplier, 1);
                SaveData::SetCoins(SaveData::AddSaturated(SaveData::Coins(), rank.CoinReward));
                // SetCoins keeps earnings in memory; this writes them to the store.
                SaveData::SaveCoins();
                StarsInRank = 0;
                AddProgressToMissions(MissionType::GainRank, 1);
            }
        }
    }
    SaveAll();
}
