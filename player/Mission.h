#pragma once
// Missions and ranks. Each instance is one mission of the built-in table; the
// static members hold the whole mission state: the table, the three active
// slots A, B and C, and the rank. Completing all three slot missions refills
// the slots and raises the rank, which multiplies the run score.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "player/MissionType.h"

class Mission {
public:
    enum class RankRewards : int { Multiplier = 0, MysteryBox = 1 };

    struct Rank {
        std::string Name = "INVALID NAME";
        int StarsInLevel = 1;
        int CoinReward = 200;
        RankRewards Reward = RankRewards::Multiplier;
    };

    static constexpr int kMissionCount = 61;
    static constexpr int kRankCount = 99;

    Mission() = default;
    // A one-level mission worth one star.
    Mission(std::string name, MissionType type, int goal, int cost, bool oneRun);

    const std::string& Name() const { return m_Name; }
    MissionType Type() const { return m_MissionType; }
    const std::string& Description() const { return m_Description; }
    bool Loopable() const { return m_Loopable; }
    int Cost() const { return m_Cost; }
    int TimesCompleted() const { return timesCompleted; }
    void SetTimesCompleted(int value) { timesCompleted = value; }
    bool IsComplete() const { return isComplete; }
    void SetIsComplete(bool value) { isComplete = value; }
    // The goal of the level in use (row timesCompleted of goalsAndStars).
    int Goal() const;
    // Every mission is worth one star.
    int Stars() const { return 1; }
    float Progress() const { return m_Progress; }
    // Ignored once the goal is reached (except 0); reaching the goal completes,
    // announces and saves the mission.
    void SetProgress(float value);

    // --- the whole mission state
    static bool CompletedAMission;
    static int CurrentRank;
    static int CurrentMultiplier;
    static int StarsInRank;
    static int CurrentMissionA;
    static int CurrentMissionB;
    static int CurrentMissionC;
    static int MissionsCompleted;
    static std::vector<int> MissionSetsCompletedThisRun;
    static bool M_IsRankDirty;
    static std::array<Mission, kMissionCount> MissionList;
    static std::array<Rank, kRankCount> Ranks;

    // Where a completed mission is announced (title, text); the menu manager
    // connects its HUD notices here. Nothing is shown while it is empty.
    static std::function<void(const std::string& title, const std::string& message)> OnNotify;

    // Every gameplay and menu event that a mission may count.
    static void AddProgressToMissions(MissionType type, float progress);
    // Reloads the slots and refills them when the set is complete.
    static void UpdateCurrentMissionSet();
    static void LoadAll();
    // Stores every changed mission and the rank; the caller flushes.
    static void SaveAll();
    // A run ended: unfinished one-run missions start again.
    static void ResetOneRunMissions();
    static void UpdateCurrentTile() {}
    static std::string GenerateDescriptionFromMission(const Mission& mission);
    // The star path of the mission-complete screen for slot pos (0 A, 1 B, else C).
    static void UpdateIndividualMission(int pos);
    // Ranks[index], with the index held inside the table.
    static const Rank& RankAt(int index);

    // Back to the state at process start (tests).
    static void Reset();

private:
    static std::array<Mission, kMissionCount> BuildMissionList();
    static std::array<Rank, kRankCount> BuildRanks();
    static void AddMissionProgressInner(MissionType type, float progress, int currentMission);
    static void ReplaceMission(int& currentMission, const std::string& MissionString);
    static void RefillCurrentSet();
    static void CheckComplete(int& currentMission);
    static int ReadSlot(const std::string& key, int zeroReadsAs);
    static void SaveRank();
    static void LoadRank();
    static bool SlotsComplete();
    void Save();
    void Load();

    std::string m_Name = "INVALID NAME";
    std::vector<std::array<int, 2>> goalsAndStars;  // per level: stars, goal
    std::string m_Description = "INVALID DESC";
    bool m_Loopable = false;
    float m_Progress = 0.0f;
    int timesCompleted = 0;
    bool isComplete = false;
    int m_Loop_Stars = 4;
    int m_Cost = 0;
    MissionType m_MissionType = MissionType::CollectCoins;
    bool m_OneRun = false;
    bool m_IsDirty = false;
};
