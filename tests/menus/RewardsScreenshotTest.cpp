// The rewards screen (both tabs), the twelve-day card and the mission-complete screen in a real
// window (under Xvfb in the suite), reached by taps by name where the game has a button for it:
// their texts and buttons are on screen in the draw list and drawn on the picture. Skipped without
// a display unless GAME_REQUIRE_GL asks for a failure instead. The pictures are kept beside the
// build (rewards-*.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "menus/DailyTaskPanel.h"
#include "menus/Menu12Days.h"
#include "menus/MenuMissions.h"
#include "menus/MissionCompleteMenu.h"
#include "menus/MissionPanel.h"
#include "menus/NMenuManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

namespace {

using engine::Color;
using engine::Rect;

bool OnScreen(const Rect& r) {
    return r.width > 1.0f && r.height > 1.0f && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= 640.0f &&
           r.yMax() <= 960.0f;
}

int Count(const engine::Texture2D& shot, const Rect& r, const std::function<bool(Color)>& pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            n += pred(shot.GetPixel(x, y));
    return n;
}
bool Dark(Color c) {
    return c.r < 0.4f && c.g < 0.4f && c.b < 0.45f;
}

class RewardsScreenshot : public testing::Test {
protected:
    void SetUp() override {
        engine::WindowOptions wo;
        wo.title = "rewards screenshot test";
        wo.vsync = false;
        if (!std::getenv("DISPLAY") || !engine::Window::Open(wo)) {
            if (std::getenv("GAME_REQUIRE_GL")) FAIL() << "no display for the OpenGL test";
            GTEST_SKIP() << "no display";
        }
        o.dataDir = data.path();
        app::Configure(o);
        engine::Screen::SetSize(640, 960);
        ASSERT_TRUE(test::InstallWindowRenderer());
        ASSERT_TRUE(engine::UIRenderGL::Enable());
        opened = true;
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        Step(40);  // the title's slide-in
    }
    void TearDown() override {
        if (!opened) return;
        engine::World::SendApplicationQuit();
        engine::UIRenderGL::Disable();
        engine::Renderer::Uninstall();
        engine::Window::Close();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            script.Apply(frame);
            engine::Time::SetRealtime(frame / 60.0);
            engine::World::Step(1.0f / 60.0f);
            app::AfterFrame(o, frame);
        }
    }
    // A finger on the item of that name on the next frame, then the frames after it.
    void Tap(const std::string& name, int framesAfter) {
        script = engine::InputScript::Parse(std::to_string(frame + 1) + " tap " + name + "\n");
        Step(framesAfter);
    }
    engine::Texture2D Shot(const std::string& file) {
        engine::Texture2D shot;
        EXPECT_TRUE(engine::Renderer::ReadPixels(shot));
        std::ofstream(test::SourcePath("build/" + file), std::ios::binary) << shot.EncodeToPNG();
        return shot;
    }
    static const engine::UIDrawList& List() { return engine::UISystem::FrameDrawList(); }
    static Rect Bounds(const engine::UIWidget* w) { return List().BoundsOf(w); }
    static Rect Bounds(engine::UIButton* b) { return List().BoundsOf(b->targetSprite()); }

    test::TempDir data;
    app::Options o;
    engine::InputScript script;
    int frame = 0;
    bool opened = false;
};

TEST_F(RewardsScreenshot, TheRewardsScreenWithItsMissionsAndItsDailyWord) {
    NMenuManager& menus = *NMenuManager::Manager;
    Tap("Daily", 60);
    MenuMissions* rewards = menus.m_MenuMissions;
    ASSERT_EQ(menus.Top(), rewards);
    engine::Texture2D shot = Shot("rewards-missions.png");
    MissionPanel* panel = rewards->missionPanel;
    for (engine::UILabel* w : {panel->CurrentMultiplier, panel->ProgressToNext, panel->MissionSetText})
        EXPECT_TRUE(OnScreen(Bounds(w)));
    EXPECT_EQ(panel->MissionSetText->text(), "Set 1 - Complete:");
    for (auto& row : panel->MissionTabs) {
        Rect d = Bounds(row.Description);
        EXPECT_TRUE(OnScreen(d));
        EXPECT_FALSE(row.Description->text().empty());
        EXPECT_TRUE(OnScreen(Bounds(row.SkipMissionButton)));
        EXPECT_GT(Count(shot, d, [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }), 40);
    }
    EXPECT_TRUE(OnScreen(Bounds(rewards->Back)));
    EXPECT_EQ(Bounds(rewards->dailyTaskPanel->TimeRemainingLabel).width, 0.0f) << "the daily tab is closed";

    Tap("DailyTask", 10);
    shot = Shot("rewards-daily.png");
    DailyTaskPanel* daily = rewards->dailyTaskPanel;
    EXPECT_TRUE(OnScreen(Bounds(daily->wordBack)));
    EXPECT_GT(Count(shot, Bounds(daily->wordBack), [](Color c) { return c.r > 0.5f && c.b > 0.55f; }), 100);
    for (auto& day : daily->Days) EXPECT_TRUE(OnScreen(Bounds(day.TabDayLabel)));
    EXPECT_EQ(daily->Days[0].TabDayLabel->text(), "TODAY");
    EXPECT_EQ(daily->Days[4].TabDayLabel->text(), "DAY 5");
    EXPECT_EQ(daily->RewardTitleText->text(), "Win:");
    Rect time = Bounds(daily->TimeRemainingLabel);
    EXPECT_TRUE(OnScreen(time));
    EXPECT_EQ(daily->TimeRemainingLabel->text().size(), 8u);
    EXPECT_GT(Count(shot, time, [](Color c) { return c.r > 0.8f && c.g > 0.4f && c.b < 0.3f; }), 100);
    EXPECT_EQ(Bounds(panel->MissionSetText).width, 0.0f) << "the missions tab is closed";
}

TEST_F(RewardsScreenshot, TheTwelveDayCardWithItsFirstStamp) {
    Tap("eventBtn", 85);
    Menu12Days* event = NMenuManager::Manager->m_Menu12Days;
    engine::Texture2D shot = Shot("rewards-12days.png");
    EXPECT_EQ(event->daysLeftTxt->text(), "11");
    Rect stamp = Bounds(event->ticks[0]);
    ASSERT_TRUE(OnScreen(stamp));
    EXPECT_GT(Count(shot, stamp, [](Color c) { return c.r > 0.8f && c.g < 0.4f; }), 200) << "a red stamp";
    EXPECT_EQ(Bounds(event->ticks[1]).width, 0.0f);
    for (auto* n : event->numbers) {
        Rect r = Bounds(n->GetComponent<engine::UILabel>());
        EXPECT_TRUE(OnScreen(r));
    }
    Rect second = Bounds(event->numbers[1]->GetComponent<engine::UILabel>());
    EXPECT_GT(Count(shot, second, Dark), 30);
    EXPECT_TRUE(OnScreen(Bounds(event->daysLeftTxt)));
    EXPECT_TRUE(OnScreen(Bounds(event->closeBtn)));
    EXPECT_TRUE(OnScreen(Bounds(event->buyBtn)));

    // A full card (as a later process finds it): every stamp, no number, the cat and the play button.
    Tap("closeBtn", 60);
    SaveData::SetEventDaysCompleted(12);
    Tap("eventBtn", 60);
    shot = Shot("rewards-12days-full.png");
    for (auto* t : event->ticks) EXPECT_TRUE(OnScreen(Bounds(t)));
    EXPECT_EQ(Bounds(event->numbers[0]->GetComponent<engine::UILabel>()).width, 0.0f);
    Rect cat = Bounds(event->catHolder->transform()->Find("CatPortrait")->sceneObject()->GetComponent<engine::UISprite>());
    EXPECT_TRUE(OnScreen(cat));
    Rect play = Bounds(event->equipBtn);
    EXPECT_TRUE(OnScreen(play));
    EXPECT_GT(Count(shot, play, [](Color c) { return c.g > 0.6f && c.r < 0.5f; }), 2000) << "a green play button";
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
    engine::Texture2D shot = Shot("rewards-mission-complete.png");
    EXPECT_TRUE(OnScreen(Bounds(screen->Rank.Description)));
    EXPECT_FALSE(screen->Rank.Description->text().empty());
    for (auto& tab : screen->MissionTabs) {
        Rect d = Bounds(tab.Description);
        EXPECT_TRUE(OnScreen(d)) << d.x << ", " << d.y;
        EXPECT_GT(Count(shot, d, [](Color c) { return c.r > 0.85f && c.g > 0.85f; }), 40);
    }
}

}  // namespace
