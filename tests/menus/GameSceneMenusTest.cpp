// The menus in the game scene "main" as the game builds it: a run paused and left
// through the message box by tapping objects by name, and reloads of the scene
// after which only the live menus hear the events that outlive the scene.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "app/MainScene.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "menus/MenuMain2.h"
#include "menus/MenuPause.h"
#include "menus/MenuPlay.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/level/KDSegmentManager.h"
#include "services/VendraAdsManager.h"
#include "services/VideoRewardHelper.h"
#include "tests/support/TestSupport.h"

namespace {

class GameSceneMenusTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Application::resourcesPath();
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Settings::Set("net.offline", "true");
        engine::Settings::Set("audio.backend", "silent");
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        Step(2);
    }
    void TearDown() override {
        KDSegmentManager::EditorReset();
        KDSegmentManager::ResetData();
        engine::Application::setResourcesPath(previous_);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            realtime_ += 1.0 / 60.0;
            engine::Time::SetRealtime(realtime_);
            engine::World::Step(1.0f / 60.0f);
        }
    }
    // A tap on the UI item of the object of that name, as a finger would give it.
    void TapByName(const std::string& name) {
        engine::SceneObject* obj = engine::World::Find(name);
        ASSERT_NE(obj, nullptr) << name;
        auto* item = obj->GetComponent<engine::UIItem>();
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isTouchable()) << name;
        item->Press();
        item->Release(true);
        Step(1);
    }
    static NMenuManager& Menus() { return *NMenuManager::Manager; }

private:
    std::string previous_;
    double realtime_ = 0.0;
};

TEST_F(GameSceneMenusTest, ScriptedTapsPauseAskHomeKeepThePauseOnNoAndEndOnTheTitleOnYes) {
    engine::InputScript script;
    ASSERT_TRUE(
        engine::InputScript::LoadFile(test::SourcePath("tests/menus/scripts/pause_home_flow.txt"), script));
    auto& ui = engine::UISystem::FrameDrawList;
    for (int f = 1; f <= 360; ++f) {
        script.Apply(f);
        Step(1);
        if (f == 1) Menus().PlayGame();  // as --autoplay starts it
        switch (f) {
            case 119:
                ASSERT_EQ(TempData::GameState, GameState::Playing);
                break;
            case 169:
                ASSERT_EQ(TempData::GameState, GameState::Pause);
                ASSERT_EQ(Menus().Top(), Menus().m_MenuPause);
                break;
            case 220: {
                ASSERT_TRUE(QVMsgBox::IsShowingDialog());
                QVMsgBox* box = QVMsgBox::Instance();
                EXPECT_EQ(box->MainTextLabel->text(), "return to the title screen?");
                // Drawn on screen, over the pause menu, with the screen below dimmed.
                const engine::UIDrawList& list = ui();
                engine::Rect text = list.BoundsOf(box->MainTextLabel.get());
                EXPECT_GT(text.width, 100.0f);
                EXPECT_TRUE(text.x >= 0 && text.xMax() <= 640 && text.y >= 0 && text.yMax() <= 960);
                auto* home = Menus().m_MenuPause->HomeButton->GetComponent<engine::UISprite>();
                auto order = [&](const engine::UIWidget* w) {
                    for (size_t i = 0; i < list.quads.size(); ++i)
                        if (list.quads[i].widget == w) return static_cast<int>(i);
                    return -1;
                };
                auto* dimmer = engine::World::Find("Dimmer")->GetComponent<engine::UISprite>();
                ASSERT_GE(order(home), 0);
                EXPECT_GT(order(dimmer), order(home));
                EXPECT_GT(order(box->MainTextLabel.get()), order(dimmer));
                engine::Rect dim = list.BoundsOf(dimmer);
                EXPECT_TRUE(dim.x <= 0 && dim.xMax() >= 640 && dim.y <= 0 && dim.yMax() >= 960);
                // A finger on the home button meets the box's dimmer, not the button.
                engine::Rect homeRect = list.BoundsOf(home);
                engine::UIItem* hit = engine::UISystem::HitTest(homeRect.center());
                EXPECT_NE(hit, Menus().m_MenuPause->HomeButton);
                break;
            }
            case 259:
                EXPECT_FALSE(QVMsgBox::IsShowingDialog());
                EXPECT_EQ(TempData::GameState, GameState::Pause);
                EXPECT_EQ(Menus().Top(), Menus().m_MenuPause);
                break;
            case 290:
                EXPECT_TRUE(QVMsgBox::IsShowingDialog());
                break;
        }
    }
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    ASSERT_EQ(Menus().MenuStack.size(), 1u);
    EXPECT_EQ(Menus().Top(), Menus().m_MenuMain2);
    EXPECT_TRUE(Menus().m_MenuMain2->IsPanelShowing());
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
}

TEST_F(GameSceneMenusTest, AfterTwoReloadsOnlyTheLiveMenusHearWhatOutlivesTheScene) {
    const size_t videoListeners = PluginInterface::VendraAdsManager::OnVideoWatched.size();
    ASSERT_GT(videoListeners, 0u);
    for (int reload = 0; reload < 2; ++reload) {
        // Leave a box waiting and a run going, as a reload from the editor would find them.
        Menus().PlayGame();
        Step(10);
        QVMsgBox::Show("t", "left behind", QVMsgBoxType::OK);
        engine::World::LoadScene(app::kMainSceneName);
        Step(2);
    }
    ASSERT_EQ(engine::World::FindObjectsOfType<NMenuManager>().size(), 1u);
    EXPECT_EQ(NMenuManager::Manager, engine::World::FindObjectOfType<NMenuManager>());
    ASSERT_EQ(engine::World::FindObjectsOfType<QVMsgBox>().size(), 1u);
    EXPECT_EQ(QVMsgBox::Instance(), engine::World::FindObjectOfType<QVMsgBox>());
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
    EXPECT_TRUE(QVMsgBox::Instance()->queue().empty());

    // The video service outlives the scene: its listeners are the live scene's, as after the first load.
    EXPECT_EQ(PluginInterface::VendraAdsManager::OnVideoWatched.size(), videoListeners);
    auto* revive = Menus().m_MenuResurrection;
    revive->watchingVideo = true;
    revive->videoInFlight = true;
    revive->m_Showing = true;
    VideoRewardHelper::lastVideoRewardType = RewardType::Resurrection;
    PluginInterface::VendraAdsManager::OnVideoWatched.Invoke(false);
    EXPECT_FALSE(revive->watchingVideo);
    EXPECT_FALSE(revive->videoInFlight);
    revive->m_Showing = false;

    // Mission notices reach the new HUD.
    Menus().PlayGame();
    Step(5);
    ASSERT_TRUE(Mission::OnNotify);
    Mission::OnNotify("Mission Complete", "Run 500m");
    auto* hud = Menus().GetPlayMenu();
    EXPECT_TRUE(hud->currentlyShowingNotification || !hud->notificationQueue.empty());

    // A box answered once, by the live box's own button.
    int answers = 0;
    QVMsgBox::Show("t", "m", QVMsgBoxType::YES_NO, [&](QVMsgBoxResponse) { ++answers; });
    Step(1);
    TapByName("ButtonYes");
    EXPECT_EQ(answers, 1);
}

}  // namespace
