// The rewards screen, the daily-word panel, the twelve-day card and the mission-complete screen in
// the game scene "main" as the game builds it, played by taps on objects by name, with the clock
// set to chosen local days and a restart (a new scene over the same preferences file) where the
// saved state is what matters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "app/MainScene.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/Culture.h"
#include "menus/DailyTaskPanel.h"
#include "menus/Menu12Days.h"
#include "menus/MenuDeath.h"
#include "menus/MenuMain2.h"
#include "menus/MenuMissions.h"
#include "menus/MenuNotEnoughCoins.h"
#include "menus/MenuPlay.h"
#include "menus/MissionBadges.h"
#include "menus/MissionCompleteMenu.h"
#include "menus/MissionPanel.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/level/KDSegmentManager.h"
#include "tests/support/TestSupport.h"

namespace {

using Clock = std::chrono::system_clock;

class RewardsFlowTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Application::resourcesPath();
        now_ = test::LocalTime(2026, 12, 1, 12, 0, 0);
        ASSERT_TRUE(engine::Prefs::OpenFile(dir_.File("prefs.db")));
        StartProcess();
    }
    void TearDown() override {
        KDSegmentManager::EditorReset();
        KDSegmentManager::ResetData();
        engine::Prefs::Close();
        engine::Application::setResourcesPath(previous_);
        engine::Time::SetClock({});
    }

    // What a start of the game sets up, then the game scene.
    void StartProcess() {
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Settings::Set("net.offline", "true");
        engine::Settings::Set("audio.backend", "silent");
        engine::Time::SetClock([this] { return now_; });
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        auto game = RunHooks::Cue;
        RunHooks::Cue = [this, game](MenuCue cue) {
            cues_.push_back(cue);
            if (game) game(cue);
        };
        Step(40);  // the title's slide-in
    }
    // The process ends and a new one starts over the same preferences file.
    void Restart() {
        engine::World::SendApplicationQuit();
        engine::Prefs::Close();
        KDSegmentManager::EditorReset();
        KDSegmentManager::ResetData();
        SaveData::Reset();
        Mission::Reset();
        DailyTaskManager::ResetStatics();
        TempData::ResetToProcessStart();
        NMenuManager::Manager = nullptr;
        ASSERT_TRUE(engine::Prefs::OpenFile(dir_.File("prefs.db")));
        StartProcess();
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            script_.Apply(frame_);
            now_ += std::chrono::microseconds(16667);
            realtime_ += 1.0 / 60.0;
            engine::Time::SetRealtime(realtime_);
            engine::World::Step(1.0f / 60.0f);
        }
    }
    // A finger on the item of that name (or path end) on the next frame, then frames more.
    void Tap(const std::string& name, int framesAfter = 2) {
        script_ = engine::InputScript::Parse(std::to_string(frame_ + 1) + " tap " + name + "\n");
        Step(framesAfter);
    }
    static void SetCoins(int coins) {
        SaveData::Coins();
        SaveData::SetCoins(coins);
        SaveData::SaveCoins();
    }

    static NMenuManager& Menus() { return *NMenuManager::Manager; }
    static MenuMissions* Rewards() { return Menus().m_MenuMissions; }
    static MissionPanel* Panel() { return Rewards()->missionPanel; }
    static DailyTaskPanel* Daily() { return Rewards()->dailyTaskPanel; }
    static Menu12Days* Event() { return Menus().m_Menu12Days; }
    static bool Active(engine::SceneObject* obj) { return obj && obj->activeInHierarchy(); }
    static bool Active(engine::Component* c) { return c && c->sceneObject()->activeInHierarchy(); }
    static std::string Text(engine::UILabel* l) { return l ? l->text() : "<none>"; }
    // The coins prompt is up with that shortfall; its close button takes it away.
    void ExpectCoinsPromptThenClose(int shortfall) {
        MenuNotEnoughCoins* prompt = Menus().m_MenuNotEnoughCoins;
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->IsPanelShowing());
        EXPECT_EQ(prompt->amount, shortfall);
        EXPECT_EQ(Text(prompt->needAmountTxt), "you need " + std::to_string(shortfall) + " more coins");
        Step(30);  // its pop-in
        Tap("ButtonClose", 30);
        EXPECT_FALSE(prompt->IsPanelShowing());
    }
    int CueCount(MenuCue cue) const { return static_cast<int>(std::count(cues_.begin(), cues_.end(), cue)); }

    // From the title: its daily and event buttons (the title slides away first).
    void OpenRewards() {
        ASSERT_EQ(Menus().Top(), Menus().m_MenuMain2)
            << (Menus().Top() ? Menus().Top()->sceneObject()->name() : "none");
        Step(30);  // the title's slide-in, when it has just come back
        Tap("Daily", 60);
        ASSERT_EQ(Menus().Top(), Rewards());
    }
    void OpenEvent() {
        ASSERT_EQ(Menus().Top(), Menus().m_MenuMain2);
        Step(30);
        Tap("eventBtn", 85);  // the slides and a stamp's 0.3 s wait and 0.5 s landing
        ASSERT_EQ(Menus().Top(), Event());
    }

    test::TempDir dir_;
    Clock::time_point now_;
    std::vector<MenuCue> cues_;

private:
    std::string previous_;
    engine::InputScript script_;
    int frame_ = 0;
    double realtime_ = 0.0;
};

// --- the missions tab

TEST_F(RewardsFlowTest, SkippingAMissionAsksForTheMissingCoinThenCompletesItForItsPrice) {
    OpenRewards();
    EXPECT_EQ(Text(Panel()->CurrentMultiplier), "x1");
    EXPECT_EQ(Text(Panel()->ProgressToNext), "0/3");
    EXPECT_EQ(Text(Panel()->MissionSetText), "Set 1 - Complete:");
    MissionTabObject& row = Panel()->MissionTabs[0];
    const Mission& first = Mission::MissionList[static_cast<size_t>(Mission::CurrentMissionA)];
    ASSERT_EQ(first.Cost(), 1000);
    EXPECT_EQ(Text(row.costTxt), "1000");

    SetCoins(999);
    Tap("MissionTab0/SkipMissionButton");
    EXPECT_EQ(SaveData::Coins(), 999) << "nothing is taken";
    EXPECT_EQ(Text(row.Skip), "SKIP");
    EXPECT_LT(first.Progress(), static_cast<float>(first.Goal()));
    EXPECT_EQ(Text(Panel()->ProgressToNext), "0/3");
    ExpectCoinsPromptThenClose(1);

    SetCoins(1000);
    Tap("MissionTab0/SkipMissionButton");
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(Text(row.Skip), "COMPLETE");
    EXPECT_TRUE(Active(row.completeTick));
    EXPECT_FALSE(Active(row.SkipMissionButton));
    EXPECT_FALSE(Active(row.costTxt));
    EXPECT_EQ(row.progressBar->clipRect.width, 1.0f);
    EXPECT_EQ(Text(Panel()->ProgressToNext), "1/3");
    EXPECT_GE(CueCount(MenuCue::ShopUpgrade), 1);

    // The skip is saved: a new process shows the mission complete and the coins spent.
    Restart();
    OpenRewards();
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(Text(Panel()->MissionTabs[0].Skip), "COMPLETE");
    EXPECT_EQ(Text(Panel()->ProgressToNext), "1/3");

    // Skipping the other two completes the set: three new missions, the next set and multiplier.
    SetCoins(100000);
    Tap("MissionTab1/SkipMissionButton");
    Tap("MissionTab2/SkipMissionButton");
    Step(1);
    EXPECT_EQ(Text(Panel()->CurrentMultiplier), "x2");
    EXPECT_EQ(Text(Panel()->ProgressToNext), "0/3");
    EXPECT_EQ(Text(Panel()->MissionSetText), "Set 2 - Complete:");
    for (auto& r : Panel()->MissionTabs) EXPECT_EQ(Text(r.Skip), "SKIP");
}

TEST_F(RewardsFlowTest, TheTabsSwapTheirContentsAndLooksAndBackReturnsToTheTitle) {
    SaveData::SetShowingNewMissionTag(true);
    SaveData::SetShowingNewDailyMissionTag(true);
    OpenRewards();
    EXPECT_FALSE(SaveData::ShowingNewDailyMissionTag());
    EXPECT_TRUE(SaveData::ShowingNewMissionTag());
    EXPECT_TRUE(Active(Rewards()->MissionTab));
    EXPECT_FALSE(Active(Rewards()->DailyTaskTab));

    Tap("DailyTask");
    EXPECT_TRUE(Active(Rewards()->DailyTaskTab));
    EXPECT_FALSE(Active(Rewards()->MissionTab));
    EXPECT_EQ(Rewards()->DailyTaskBtn->spriteName(), "small_orange_btn_pressed");
    EXPECT_EQ(Rewards()->MissionBtn->spriteName(), "small_orange_btn");
    Tap("Missions");
    EXPECT_TRUE(Active(Rewards()->MissionTab));
    EXPECT_EQ(Rewards()->MissionBtn->spriteName(), "small_orange_btn_pressed");
    EXPECT_EQ(Rewards()->DailyTaskBtn->spriteName(), "small_orange_btn");

    // The open tab stays open on the next visit.
    Tap("DailyTask");
    cues_.clear();
    Tap("Back", 3);
    Tap("Back", 30);  // ignored while sliding away
    EXPECT_EQ(Menus().Top(), Menus().m_MenuMain2);
    EXPECT_EQ(Menus().MenuStack.size(), 1u);
    EXPECT_EQ(CueCount(MenuCue::MenuBack), 2) << "one back, its sound at the start and the end";
    OpenRewards();
    EXPECT_TRUE(Active(Rewards()->DailyTaskTab));

    // The top bar's plus buttons leave for the store page, named as the opener.
    Rewards()->CoinClick();
    Step(30);
    EXPECT_EQ(NMenuManager::PrevMenu, "Rewards");
}

TEST_F(RewardsFlowTest, AMissionWithAGoalOfZeroShowsAnEmptyBar) {
    OpenRewards();
    Mission nothing("Nothing", MissionType::CollectCoins, 0, 10, false);
    MissionTabObject& row = Panel()->MissionTabs[1];
    row.UpdateWithMission(nothing, true);
    EXPECT_EQ(row.progressBar->clipRect.width, 0.0f);
}

// --- the daily task tab

TEST_F(RewardsFlowTest, FinishingTheDailyWordShowsComeBackTomorrowAndTheNextDaysReward) {
    OpenRewards();
    Tap("DailyTask");
    DailyTaskManager* word = DailyTaskManager::Manager.get();
    ASSERT_NE(word, nullptr);
    std::string upper = word->GetCurrentWord();
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Text(Daily()->wordBack), upper);
    EXPECT_EQ(Text(Daily()->LettersLabel), "");
    EXPECT_TRUE(Active(Daily()->lettersHold));
    EXPECT_EQ(Text(Daily()->Days[0].TabDayLabel), "TODAY");
    EXPECT_TRUE(Active(Daily()->Rewards[0].parent));
    EXPECT_EQ(Text(Daily()->RewardTitleText), "Win:");
    EXPECT_EQ(Text(Daily()->prizeText), "500");
    Tap("Back", 40);

    // Two letters in a run: they sit over the first two of the word.
    word->AwardLetter();
    word->AwardLetter();
    OpenRewards();
    EXPECT_EQ(Text(Daily()->LettersLabel), upper.substr(0, 2));
    EXPECT_EQ(Daily()->LettersLabel->sceneObject()->transform()->localPosition().x,
              Daily()->wordBack->sceneObject()->transform()->localPosition().x);
    Tap("Back", 40);

    SetCoins(0);
    while (DailyTaskManager::WordAvailable() &&
           word->GetNumLettersCollected() < static_cast<int>(upper.size()))
        word->AwardLetter();
    EXPECT_EQ(SaveData::Coins(), 500);
    OpenRewards();
    EXPECT_TRUE(Active(Daily()->tommorow));
    EXPECT_FALSE(Active(Daily()->lettersHold));
    EXPECT_EQ(Text(Daily()->Days[0].TabDayLabel), "TODAY");
    EXPECT_EQ(Daily()->DayTabs[0].back->color.r, DailyTaskPanel::kGrey);
    EXPECT_TRUE(Active(Daily()->Rewards[1].parent));
    EXPECT_EQ(Text(Daily()->prizeText), "750");
    EXPECT_EQ(Text(Daily()->RewardTitleText), "Win:");
    Tap("Back", 40);

    // The next day: a new word, day 1 won, day 2 today.
    now_ = test::LocalTime(2026, 12, 2, 9, 0, 30);
    Step(2);
    Restart();
    OpenRewards();
    Tap("DailyTask");
    EXPECT_TRUE(Active(Daily()->lettersHold));
    EXPECT_EQ(Text(Daily()->Days[0].TabDayLabel), "DAY 1");
    EXPECT_EQ(Text(Daily()->Days[1].TabDayLabel), "TODAY");
    EXPECT_EQ(Daily()->DayTabs[0].back->color.r, DailyTaskPanel::kGrey);
    EXPECT_EQ(Daily()->DayTabs[1].back->color.r, 1.0f);
    EXPECT_TRUE(Active(Daily()->Rewards[1].parent));
    EXPECT_EQ(Text(Daily()->prizeText), "750");
}

struct TabsCase {
    int c, s;
    std::vector<std::string> labels;
    int greyed;                // days 1..greyed are grey, the rest of days 1-4 white
    int picture;               // the reward picture shown (1-5), 0 for none
    std::string title, prize;  // prize "" = hidden
    bool rewardArea;
};

TEST_F(RewardsFlowTest, TheDayTabsFollowTheStreakAndEveryTintIsSetOnEveryUpdate) {
    OpenRewards();
    Tap("DailyTask");
    DailyTaskPanel* p = Daily();
    const std::vector<TabsCase> cases = {
        {0, 0, {"TODAY", "DAY 2", "DAY 3", "DAY 4", "DAY 5"}, 0, 1, "Win:", "500", true},
        {1, 0, {"TODAY", "DAY 2", "DAY 3", "DAY 4", "DAY 5"}, 1, 2, "Win:", "750", true},
        {1, 1, {"DAY 1", "TODAY", "DAY 3", "DAY 4", "DAY 5"}, 1, 2, "Win:", "750", true},
        {3, 3, {"DAY 1", "DAY 2", "DAY 3", "TODAY", "DAY 5"}, 3, 4, "Win:", "1500", true},
        {4, 4, {"DAY 1", "DAY 2", "DAY 3", "DAY 4", "TODAY"}, 4, 5, "Come back and win:", "", true},
        {5, 4, {"DAY 1", "DAY 2", "DAY 3", "DAY 4", "TODAY"}, 4, 5, "Come back and win:", "", false},
        // A streak restarted after a full one, on its second day: day 2 was grey and is today.
        {1, 1, {"DAY 1", "TODAY", "DAY 3", "DAY 4", "DAY 5"}, 1, 2, "Win:", "750", true},
    };
    for (const TabsCase& k : cases) {
        SCOPED_TRACE("c=" + std::to_string(k.c) + " s=" + std::to_string(k.s));
        p->UpdateTabs(k.c, k.s);
        for (int d = 0; d < 5; ++d)
            EXPECT_EQ(Text(p->Days[static_cast<size_t>(d)].TabDayLabel), k.labels[static_cast<size_t>(d)]);
        for (int d = 0; d < 4; ++d) {
            const auto& tab = p->DayTabs[static_cast<size_t>(d)];
            float want = d < k.greyed ? DailyTaskPanel::kGrey : 1.0f;
            EXPECT_EQ(tab.back->color.r, want) << "day " << d + 1;
            EXPECT_EQ(tab.icon->color.g, want);
            EXPECT_EQ(tab.prizeText->color.b, want);
        }
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(Active(p->Rewards[static_cast<size_t>(r)].parent), k.rewardArea && r + 1 == k.picture)
                << "picture " << r + 1;
        EXPECT_EQ(Active(p->rewardHold), k.rewardArea);
        if (k.rewardArea) {
            EXPECT_EQ(Text(p->RewardTitleText), k.title);
            EXPECT_EQ(Active(p->prizeText), !k.prize.empty());
            if (!k.prize.empty()) {
                EXPECT_EQ(Text(p->prizeText), k.prize);
            }
        }
    }
}

TEST_F(RewardsFlowTest, TheCountdownReachesMidnightAndStartsTheNextDayOncePerSecond) {
    now_ = test::LocalTime(2026, 12, 1, 23, 59, 58);
    OpenRewards();
    Tap("DailyTask");
    now_ = test::LocalTime(2026, 12, 1, 23, 59, 58) - std::chrono::microseconds(16667);
    Step(1);
    EXPECT_EQ(Text(Daily()->TimeRemainingLabel), "00:00:02");
    std::vector<std::string> shown{Text(Daily()->TimeRemainingLabel)};
    for (int i = 0; i < 3 * 60; ++i) {
        Step(1);
        if (Text(Daily()->TimeRemainingLabel) != shown.back())
            shown.push_back(Text(Daily()->TimeRemainingLabel));
    }
    // Whole seconds left, as a clock counts down: the next second begins as soon as one has.
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:02", "00:00:01", "00:00:00", "23:59:59", "23:59:58"}));
}

// --- the twelve-day card

TEST_F(RewardsFlowTest, TheEventTakesOneStampADayToTwelveAndStaysCompleteAfterARestart) {
    OpenEvent();
    ASSERT_EQ(Menus().Top(), Event());
    EXPECT_EQ(Text(Event()->daysLeftTxt), "11");
    EXPECT_EQ(SaveData::EventDaysCompleted(), 1);
    EXPECT_EQ(SaveData::PrevEventDate(), QVUtils::Culture::LongDateToday() + "Christmas2016");
    EXPECT_TRUE(Active(Event()->ticks[0]));
    EXPECT_EQ(Event()->ticks[0]->color.a, 1.0f);
    EXPECT_FALSE(Active(Event()->ticks[1]));
    EXPECT_FALSE(Active(Event()->equipBtn));
    cues_.clear();
    Tap("closeBtn", 3);
    Tap("closeBtn", 30);  // ignored while sliding away
    EXPECT_EQ(Menus().Top(), Menus().m_MenuMain2);
    EXPECT_EQ(Menus().MenuStack.size(), 1u);
    EXPECT_EQ(CueCount(MenuCue::MenuBack), 2);

    // The same day again: nothing new.
    OpenEvent();
    EXPECT_EQ(Text(Event()->daysLeftTxt), "11");
    EXPECT_EQ(SaveData::EventDaysCompleted(), 1);
    Tap("closeBtn", 30);

    for (int day = 2; day <= 12; ++day) {
        now_ = test::LocalTime(2026, 12, day, 12, 0, 0);
        OpenEvent();
        ASSERT_EQ(SaveData::EventDaysCompleted(), day);
        EXPECT_EQ(Text(Event()->daysLeftTxt), std::to_string(12 - day));
        for (int i = 0; i < day - 1; ++i) EXPECT_TRUE(Active(Event()->ticks[static_cast<size_t>(i)]));
        if (day < 12) Tap("closeBtn", 30);
    }
    // The twelfth stamp: the numbers go one by one, the cat rises, equip replaces buy.
    EXPECT_TRUE(Active(Event()->ticks[11]));
    int hidden = 0;
    for (auto* n : Event()->numbers) hidden += !Active(n);
    EXPECT_GT(hidden, 0);
    EXPECT_LT(hidden, 12) << "not all at once";
    Step(3 * 60);
    for (auto* n : Event()->numbers) EXPECT_FALSE(Active(n));
    EXPECT_NEAR(Event()->catHolder->transform()->localPosition().y, -1.4f, 1e-4f);
    EXPECT_TRUE(Active(Event()->equipBtn));
    EXPECT_FALSE(Active(Event()->buyBtn));
    EXPECT_TRUE(Event()->PlayedUnlock());
    EXPECT_EQ(Text(Event()->daysLeftTxt), "0");
    const std::string lastKey = SaveData::PrevEventDate();

    // A new process on a later day: the full card as it was left, nothing more saved.
    Restart();
    now_ = test::LocalTime(2026, 12, 13, 12, 0, 0);
    OpenEvent();
    EXPECT_EQ(SaveData::EventDaysCompleted(), 12);
    EXPECT_EQ(SaveData::PrevEventDate(), lastKey);
    for (auto* t : Event()->ticks) EXPECT_TRUE(Active(t));
    for (auto* n : Event()->numbers) EXPECT_FALSE(Active(n));
    auto holder = Event()->catHolder->transform()->localPosition();
    EXPECT_NEAR(holder.y, -1.4f, 1e-4f);
    EXPECT_NEAR(holder.z, -3.0f, 1e-4f);
    EXPECT_TRUE(Active(Event()->equipBtn));
    EXPECT_EQ(Text(Event()->daysLeftTxt), "0");

    // Equip returns to the title and starts a run.
    Tap("equipBtn", 2);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_EQ(Menus().Top(), Menus().m_MenuPlay);
}

// --- the mission-complete screen (no flow opens it; pushed as a flow would)

class MissionCompleteFlowTest : public RewardsFlowTest {
protected:
    MissionCompleteMenu* Push() {
        auto* screen = engine::FindObjectOfType<MissionCompleteMenu>();
        EXPECT_NE(screen, nullptr);
        Menus().PlayGame();
        Step(2);
        // The run has ended, as when the run shows this screen: the run-end interstitial's focus
        // loss must not pause a run.
        TempData::GameState = GameState::Death;
        Menus().MenuStack.back()->Hide();
        Menus().MenuStack.push_back(screen);
        screen->Show();
        return screen;
    }
    void PressBack() {
        engine::Input::QueueKeyDown(engine::KeyCode::Escape);
        Step(1);
        engine::Input::QueueKeyUp(engine::KeyCode::Escape);
        Step(1);
    }
    int Pushes(IMenu* menu) const {
        int n = 0;
        for (IMenu* m : Menus().MenuStack) n += m == menu;
        return n;
    }
};

TEST_F(MissionCompleteFlowTest, WithNothingCompleteItPassesTheTabsAndOpensTheRunEndOnce) {
    MissionCompleteMenu* screen = Push();
    EXPECT_EQ(screen->currentMissionA, &Mission::MissionList[static_cast<size_t>(Mission::CurrentMissionA)]);
    EXPECT_EQ(Text(screen->MissionTabs[0].Description),
              Mission::GenerateDescriptionFromMission(*screen->currentMissionA));
    PressBack();  // during the slide-in: ignored
    Step(90);
    EXPECT_EQ(Menus().Top(), Menus().m_MenuDeath);
    EXPECT_EQ(Pushes(Menus().m_MenuDeath), 1);
    EXPECT_EQ(Menus().MenuStack.front(), Menus().m_MenuMain2) << "the title stays at the bottom";
    EXPECT_FALSE(screen->IsPanelShowing());
}

TEST_F(MissionCompleteFlowTest, TheLastStarOfARankIsCountedOnceAndSwapsInTheNextRank) {
    Mission::StarsInRank = 2;
    Mission& a = Mission::MissionList[static_cast<size_t>(Mission::CurrentMissionA)];
    a.SetProgress(static_cast<float>(a.Goal()));
    SetCoins(0);
    const int multiplier = Mission::CurrentMultiplier;
    const int reward = Mission::RankAt(Mission::CurrentRank).CoinReward;
    MissionCompleteMenu* screen = Push();
    Step(40);
    EXPECT_TRUE(Active(screen->MissionTabs[0].Complete));
    PressBack();  // during the sequence: ignored
    Step(4 * 60);
    EXPECT_EQ(Mission::CurrentMultiplier, multiplier + 1);
    EXPECT_EQ(Mission::StarsInRank, 0);
    EXPECT_EQ(SaveData::Coins(), reward) << "the rank's coins paid once";
    EXPECT_TRUE(screen->showingSlideRank);
    EXPECT_TRUE(screen->showingSlideMission[0]);
    EXPECT_FALSE(screen->showingSlideMission[1]);
    EXPECT_EQ(Menus().Top(), Menus().m_MenuDeath);
    EXPECT_EQ(Pushes(Menus().m_MenuDeath), 1);
}

TEST_F(MissionCompleteFlowTest, BadgesMapLevelsAndTheFirstBadgeKeepsALevelListedTwice) {
    MissionBadges* badges = MissionBadges::Instance.get();
    ASSERT_NE(badges, nullptr);
    EXPECT_NE(badges->GetBadgeAtLevel(1), badges->MoreComingSoon);
    EXPECT_EQ(badges->GetBadgeAtLevel(1), badges->AllBadges[0].BadgeIcon);
    EXPECT_EQ(badges->GetBadgeAtLevel(50), badges->MoreComingSoon);

    auto* obj = engine::SceneObject::Create("Twice");
    auto* twice = obj->AddComponent<MissionBadges>();
    auto* first = engine::SceneObject::Create("First");
    auto* second = engine::SceneObject::Create("Second");
    twice->AllBadges = {{{1, 2}, first}, {{2, 3}, second}};
    EXPECT_EQ(twice->GetBadgeAtLevel(2), twice->MoreComingSoon) << "not built before its start";
    Step(1);
    EXPECT_EQ(twice->GetBadgeAtLevel(2), first);
    EXPECT_EQ(twice->GetBadgeAtLevel(3), second);
}

}  // namespace
