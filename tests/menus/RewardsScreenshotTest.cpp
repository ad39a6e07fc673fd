// The rewards screen (both tabs), the twelve-day card and the mission-complete screen in a real
// window (under Xvfb in the suite), reached by taps by name where the game has a button for it:
// their texts and buttons are on screen in the draw list and drawn on the picture. Skipped without
// a display unless GAME_REQUIRE_GL asks for a failure instead. The pictures are kept beside the
// build (rewards-*.png) for a look.
#include "menus/DailyTaskPanel.h"
#include "menus/Menu12Days.h"
#include "menus/MenuMissions.h"
#include "menus/MissionCompleteMenu.h"
#include "menus/MissionPanel.h"
#include "menus/NMenuManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Color;
using engine::Rect;
using test::CountPixels;
using test::DarkPixel;
using test::LightPixel;
using test::OnScreen;

// Pixels are counted over a widget's whole box: letters and stamps reach its edge.
constexpr int kWholeBox = 0;

class RewardsScreenshot : public test::GameScreenshot {
protected:
    void SetUp() override {
        GameScreenshot::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) Step(35);  // the title's slide-in, 40 frames in all
    }
};

TEST_F(RewardsScreenshot, TheRewardsScreenWithItsMissionsAndItsDailyWord) {
    NMenuManager& menus = *NMenuManager::Manager;
    TapNextFrame("Daily", 60);
    MenuMissions* rewards = menus.m_MenuMissions;
    ASSERT_EQ(menus.Top(), rewards);
    engine::Texture2D shot = Shot("rewards-missions");
    MissionPanel* panel = rewards->missionPanel;
    for (engine::UILabel* w : {panel->CurrentMultiplier, panel->ProgressToNext, panel->MissionSetText})
        EXPECT_TRUE(OnScreen(Bounds(w)));
    EXPECT_EQ(panel->MissionSetText->text(), "Set 1 - Complete:");
    for (auto& row : panel->MissionTabs) {
        Rect d = Bounds(row.Description);
        EXPECT_TRUE(OnScreen(d));
        EXPECT_FALSE(row.Description->text().empty());
        EXPECT_TRUE(OnScreen(Bounds(row.SkipMissionButton)));
        EXPECT_GT(CountPixels(shot, d, LightPixel, kWholeBox), 40);
    }
    EXPECT_TRUE(OnScreen(Bounds(rewards->Back)));
    EXPECT_EQ(Bounds(rewards->dailyTaskPanel->TimeRemainingLabel).width, 0.0f) << "the daily tab is closed";

    TapNextFrame("DailyTask", 10);
    shot = Shot("rewards-daily");
    DailyTaskPanel* daily = rewards->dailyTaskPanel;
    EXPECT_TRUE(OnScreen(Bounds(daily->wordBack)));
    auto purple = [](Color c) { return c.r > 0.5f && c.b > 0.55f; };
    EXPECT_GT(CountPixels(shot, Bounds(daily->wordBack), purple, kWholeBox), 100);
    for (auto& day : daily->Days) EXPECT_TRUE(OnScreen(Bounds(day.TabDayLabel)));
    EXPECT_EQ(daily->Days[0].TabDayLabel->text(), "TODAY");
    EXPECT_EQ(daily->Days[4].TabDayLabel->text(), "DAY 5");
    EXPECT_EQ(daily->RewardTitleText->text(), "Win:");
    Rect time = Bounds(daily->TimeRemainingLabel);
    EXPECT_TRUE(OnScreen(time));
    EXPECT_EQ(daily->TimeRemainingLabel->text().size(), 8u);
    auto orange = [](Color c) { return c.r > 0.8f && c.g > 0.4f && c.b < 0.3f; };
    EXPECT_GT(CountPixels(shot, time, orange, kWholeBox), 100);
    EXPECT_EQ(Bounds(panel->MissionSetText).width, 0.0f) << "the missions tab is closed";
}

TEST_F(RewardsScreenshot, TheTwelveDayCardWithItsFirstStamp) {
    TapNextFrame("eventBtn", 85);
    Menu12Days* event = NMenuManager::Manager->m_Menu12Days;
    engine::Texture2D shot = Shot("rewards-12days");
    EXPECT_EQ(event->daysLeftTxt->text(), "11");
    Rect stamp = Bounds(event->ticks[0]);
    ASSERT_TRUE(OnScreen(stamp));
    auto red = [](Color c) { return c.r > 0.8f && c.g < 0.4f; };
    EXPECT_GT(CountPixels(shot, stamp, red, kWholeBox), 200) << "a red stamp";
    EXPECT_EQ(Bounds(event->ticks[1]).width, 0.0f);
    for (auto* n : event->numbers) {
        Rect r = Bounds(n->GetComponent<engine::UILabel>());
        EXPECT_TRUE(OnScreen(r));
    }
    Rect second = Bounds(event->numbers[1]->GetComponent<engine::UILabel>());
    EXPECT_GT(CountPixels(shot, second, DarkPixel, kWholeBox), 30);
    EXPECT_TRUE(OnScreen(Bounds(event->daysLeftTxt)));
    EXPECT_TRUE(OnScreen(Bounds(event->closeBtn)));
    EXPECT_TRUE(OnScreen(Bounds(event->buyBtn)));

    // A full card (as a later process finds it): every stamp, no number, the cat and the play button.
    TapNextFrame("closeBtn", 60);
    SaveData::SetEventDaysCompleted(12);
    TapNextFrame("eventBtn", 60);
    shot = Shot("rewards-12days-full");
    for (auto* t : event->ticks) EXPECT_TRUE(OnScreen(Bounds(t)));
    EXPECT_EQ(Bounds(event->numbers[0]->GetComponent<engine::UILabel>()).width, 0.0f);
    Rect cat = Bounds(
        event->catHolder->transform()->Find("CatPortrait")->sceneObject()->GetComponent<engine::UISprite>());
    EXPECT_TRUE(OnScreen(cat));
    Rect play = Bounds(event->equipBtn);
    EXPECT_TRUE(OnScreen(play));
    auto green = [](Color c) { return c.g > 0.6f && c.r < 0.5f; };
    EXPECT_GT(CountPixels(shot, play, green, kWholeBox), 2000) << "a green play button";
    EXPECT_EQ(Bounds(event->buyBtn).width, 0.0f);
    EXPECT_EQ(event->daysLeftTxt->text(), "0");
}

TEST_F(RewardsScreenshot, TheMissionCompleteScreenWithTheRankAndThreeTabs) {
    auto* screen = engine::FindObjectOfType<MissionCompleteMenu>();
    ASSERT_NE(screen, nullptr);
    // Mission A done in the run: its star flies to the rank once the tabs are in.
    Mission& a = Mission::MissionList[static_cast<size_t>(Mission::CurrentMissionA)];
    a.SetProgress(static_cast<float>(a.Goal()));
    // No flow of the game opens it: pushed here as a flow that wants it would.
    NMenuManager::Manager->MenuStack.back()->Hide();
    NMenuManager::Manager->MenuStack.push_back(screen);
    screen->Show();
    Step(45);  // the slide-in, and the star on its way
    engine::Texture2D shot = Shot("rewards-mission-complete");
    EXPECT_TRUE(OnScreen(Bounds(screen->Rank.Description)));
    EXPECT_FALSE(screen->Rank.Description->text().empty());
    for (auto& tab : screen->MissionTabs) {
        Rect d = Bounds(tab.Description);
        EXPECT_TRUE(OnScreen(d)) << d.x << ", " << d.y;
        EXPECT_GT(CountPixels(
                      shot, d, [](Color c) { return c.r > 0.85f && c.g > 0.85f; }, kWholeBox),
                  40);
    }
}

}  // namespace
