#pragma once
// The daily task tab of the rewards screen: today's word with the letters found so far (or the
// come-back-tomorrow note once it is done), the five-day streak as day tabs with their rewards,
// the next reward to win, and the time left until the next word at local midnight.
#include <array>
#include <chrono>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

class DailyTaskPanel : public engine::Behaviour {
public:
    // A day's label on the streak strip.
    struct RewardTab {
        engine::SceneObject* ParentObject = nullptr;
        engine::UILabel* TabDayLabel = nullptr;
        void SetAsComplete(const std::string& day);
        void SetAsTodayIncomplete();
        void SetAsIncomplete(const std::string& day);
    };
    // The parts of a day tab that grey out once the day is won.
    struct DayTab {
        engine::UISprite* back = nullptr;
        engine::UISprite* icon = nullptr;
        engine::UISprite* coin = nullptr;
        engine::UILabel* dayText = nullptr;
        engine::UILabel* prizeText = nullptr;
        void GreyOut();
        void UnGreyOut();
        void Tint(float level);
    };
    // One picture of the next-reward area.
    struct RewardImage {
        engine::SceneObject* parent = nullptr;
        engine::UISprite* image = nullptr;
    };

    static constexpr float kGrey = 0.7f;

    std::array<RewardTab, 5> Days;       // Day1 .. Day5
    std::array<DayTab, 4> DayTabs;       // DayTab1 .. DayTab4 (day 5 has no tint part)
    std::array<RewardImage, 5> Rewards;  // Reward1 .. Reward5 (the fifth is the mega gift box)
    engine::UILabel* TimeRemainingLabel = nullptr;
    engine::UILabel* LettersLabel = nullptr;
    engine::UILabel* wordBack = nullptr;
    engine::UILabel* RewardTitleText = nullptr;
    engine::UILabel* prizeText = nullptr;
    engine::SceneObject* lettersHold = nullptr;
    engine::SceneObject* tommorow = nullptr;
    engine::SceneObject* rewardHold = nullptr;

    void UpdateLetters();
    void ConstructWord();
    // Reads the streak from the daily word model.
    void UpdateTabs();
    // The same from given values: c days completed, s the day of the streak (0 on its first day).
    void UpdateTabs(int daysCompleted, int dayOfStreak);

    void Update() override;
    void OnApplicationPause(bool paused) override;

    // "HH:MM:SS" of the time left until local midnight after the given local time.
    static std::string TimeUntilMidnight(std::chrono::system_clock::time_point now);

private:
    void ShowReward(int index, bool on);
    int m_PreviousSecond = 0;
    bool shownOnce_ = false;
};
