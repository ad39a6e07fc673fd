#pragma once
// The word of the day: its letters are placed on the track one at a time;
// collecting them all pays a reward that grows over a five-day streak.
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"
#include "engine/render/Material.h"
#include "foundation/scene/QVManagedGameObject.h"

class stCell;

// Carries the material of the letter model, whose main texture shows the letter.
class LetterMaterial : public engine::Cloneable<LetterMaterial, engine::Component> {
public:
    std::shared_ptr<engine::Material> letterMat;
};

class DailyTaskManager : public engine::Behaviour {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static engine::Ref<DailyTaskManager> Manager;
    static bool SpawningLetters;
    static std::shared_ptr<QVManagedGameObject> LetterObject;
    static const std::array<int, 5> Rewards;
    static const std::array<const char*, 30> Words;

    // Menu calls; the menu manager sets them when it wakes (an unset one does nothing).
    static std::function<void(const std::string& title, const std::string& message)> OnNotify;
    static std::function<void()> OnLetterCollected;

    engine::Ref<engine::SceneObject> LetterPrefab;

    int DaysSinceStarting = 0;
    int CurrentDay = 0;
    TimePoint DateOfMostRecentTaskComplete{};
    TimePoint DateOfStartingTaskStreak{};
    TimePoint TimeOfLastCheck{};

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void CheckForWordReset();
    void CheckForStreakReset();
    void ResetWord();
    void Save();

    // Puts the next letter on the cell at pos (raised by 1) unless letters are off or one is out.
    void SpawnLetter(const std::shared_ptr<stCell>& cell, const engine::Vector3& pos);
    // The letter on the track back to the pool, and forgotten.
    void KillLetter();
    void AwardLetter();

    static bool WordAvailable() { return SpawningLetters; }
    const std::string& GetCurrentWord() const { return m_CurrentWord; }
    int GetNumLettersCollected() const { return m_WordLetterIndex; }
    std::string GetCurrentProgress() const;
    int GetDaysCompleted() const { return CurrentDay; }
    int GetCurrentDayIntoStreak() const { return DaysSinceStarting; }
    bool LettersCollectedSinceLastCheck();

    // Local date and time as stored, and its reading back; nullopt-like false when unreadable.
    static std::string FormatDate(TimePoint t);
    static bool ParseDate(const std::string& text, TimePoint& out);
    // Whole calendar days (local dates) from `from` to `to`.
    static int CalendarDaysBetween(TimePoint from, TimePoint to);

    static void ResetStatics();

private:
    void RestartStreak();

    std::shared_ptr<engine::Texture2D> m_CurrentTexture;
    std::string m_CurrentTexturePath;
    std::string m_CurrentWord;
    int m_WordLetterIndex = 0;
    bool m_WordDirty = true;
};
