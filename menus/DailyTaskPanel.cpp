#include "menus/DailyTaskPanel.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "engine/core/Time.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuObjects.h"
#include "player/DailyTaskManager.h"

namespace {
std::string TwoDigits(long long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}
const char* kDayNames[5] = {"DAY 1", "DAY 2", "DAY 3", "DAY 4", "DAY 5"};
}  // namespace

// --- the small records

void DailyTaskPanel::RewardTab::SetAsComplete(const std::string& day) {
    SetText(TabDayLabel, day);
}
void DailyTaskPanel::RewardTab::SetAsTodayIncomplete() {
    SetText(TabDayLabel, "TODAY");
}
void DailyTaskPanel::RewardTab::SetAsIncomplete(const std::string& day) {
    SetText(TabDayLabel, day);
}

void DailyTaskPanel::DayTab::Tint(float level) {
    // Every part takes the back's alpha, so a faded tab stays faded.
    float alpha = back ? back->color.a : 1.0f;
    engine::Color c(level, level, level, alpha);
    for (engine::UIWidget* w : std::initializer_list<engine::UIWidget*>{back, icon, coin, dayText, prizeText})
        if (w) w->color = c;
}
void DailyTaskPanel::DayTab::GreyOut() {
    Tint(kGrey);
}
void DailyTaskPanel::DayTab::UnGreyOut() {
    Tint(1.0f);
}

// --- the word

void DailyTaskPanel::UpdateLetters() {
    bool available = DailyTaskManager::WordAvailable();
    if (LettersLabel) SetActive(LettersLabel->sceneObject(), available);
    SetActive(lettersHold, available);
    SetActive(tommorow, !available);
    if (available) ConstructWord();
}

void DailyTaskPanel::ConstructWord() {
    DailyTaskManager* model = DailyTaskManager::Manager.get();
    std::string word = model ? model->GetCurrentWord() : std::string();
    int found = model ? model->GetNumLettersCollected() : 0;
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    SetText(wordBack, word);
    // The letters found sit over the whole word, from its first letter.
    size_t n = static_cast<size_t>(std::clamp(found, 0, static_cast<int>(word.size())));
    SetText(LettersLabel, word.substr(0, n));
    // Both start at the same left edge, half the word's width left of the centre.
    if (wordBack && LettersLabel) {
        float left = -0.5f * wordBack->measuredWidth();
        for (engine::UILabel* label : {wordBack, LettersLabel}) {
            auto p = label->sceneObject()->transform()->localPosition();
            label->sceneObject()->transform()->setLocalPosition({left, p.y, p.z});
        }
    }
}

// --- the streak

void DailyTaskPanel::ShowReward(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(Rewards.size())) return;
    SetActive(Rewards[static_cast<size_t>(index)].parent, on);
}

void DailyTaskPanel::UpdateTabs() {
    DailyTaskManager* model = DailyTaskManager::Manager.get();
    if (!model) return;
    UpdateTabs(model->CurrentDay, model->DaysSinceStarting);
}

void DailyTaskPanel::UpdateTabs(int c, int s) {
    // Every tint is set on every update: a day is grey exactly when it is won, so a restarted
    // streak never keeps an old grey.
    for (int k = 1; k <= 4; ++k) {
        DayTab& tab = DayTabs[static_cast<size_t>(k - 1)];
        if (k <= c)
            tab.GreyOut();
        else
            tab.UnGreyOut();
    }

    for (int i = 0; i < 5; ++i) ShowReward(i, false);
    if (prizeText) SetActive(prizeText->sceneObject(), true);
    SetActive(rewardHold, true);
    SetText(RewardTitleText, "Win:");
    SetText(prizeText, "500");

    // Days won: each shows the next day's reward as the one to come back for.
    static const char* kNextPrize[3] = {"750", "1050", "1500"};
    for (int k = 1; k <= 5 && k <= c; ++k) {
        RewardTab& day = Days[static_cast<size_t>(k - 1)];
        day.SetAsComplete(s == k - 1 ? "TODAY" : kDayNames[k - 1]);
        if (k == 5) {
            if (s == 4) SetActive(rewardHold, false);
            return;
        }
        ShowReward(k - 1, false);
        ShowReward(k, true);
        SetText(RewardTitleText, "Come back and win:");
        if (k <= 3)
            SetText(prizeText, kNextPrize[k - 1]);
        else if (prizeText)
            SetActive(prizeText->sceneObject(), false);
    }

    int firstOpen = c + 1;
    if (c <= 0) {
        SetText(RewardTitleText, "Win:");
        Days[0].SetAsTodayIncomplete();
        ShowReward(0, true);
        firstOpen = 2;
    }
    for (int k = firstOpen; k <= 5; ++k) {
        RewardTab& day = Days[static_cast<size_t>(k - 1)];
        if (s == k - 1) {
            day.SetAsTodayIncomplete();
            if (k <= 4) ShowReward(k - 1, true);
        } else {
            SetText(RewardTitleText, "Win:");
            day.SetAsIncomplete(kDayNames[k - 1]);
        }
    }
}

// --- the countdown

std::string DailyTaskPanel::TimeUntilMidnight(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Local midnight of tomorrow; mktime settles the day after the month's last and summer time.
    std::tm midnight = local;
    midnight.tm_mday += 1;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    midnight.tm_isdst = -1;
    auto next = std::chrono::system_clock::from_time_t(std::mktime(&midnight));
    long long left =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(next - now).count());
    return TwoDigits(left / 3600) + ":" + TwoDigits(left / 60 % 60) + ":" + TwoDigits(left % 60);
}

void DailyTaskPanel::Update() {
    auto now = engine::Time::Now();
    std::string text = TimeUntilMidnight(now);
    int second = std::stoi(text.substr(text.size() - 2));
    // Written once a second (and on the first frame, so the scene's text never shows).
    if (shownOnce_ && second == m_PreviousSecond) return;
    shownOnce_ = true;
    m_PreviousSecond = second;
    SetText(TimeRemainingLabel, text);
}

void DailyTaskPanel::OnApplicationPause(bool) {
    UpdateTabs();
}
