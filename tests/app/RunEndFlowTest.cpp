// A player's way through crashes and a run's end in the game scene, by taps on objects by name:
// the free first revive, revives for gems at doubling prices, the give-up, the run-end menu's
// collect, the gift boxes and the title; the collected coins are still there after a restart.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/VideoAds.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "menus/MenuDeath.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuMain2.h"
#include "menus/MenuPlay.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "tests/support/TestSupport.h"

namespace {

class RunEndFlow : public testing::Test {
protected:
    void Open() {
        o_.headless = true;
        o_.autoplay = true;
        o_.dataDir = data_.path();
        app::Configure(o_);
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
        engine::World::LoadSceneImmediate(o_.scene);
        Step(2);
    }
    void Quit() {
        engine::World::SendApplicationQuit();
        test::ResetAll();
        SaveData::Reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            script_.Apply(frame_);
            realtime_ += 1.0 / 60.0;
            engine::Time::SetRealtime(realtime_);
            engine::World::Step(1.0f / 60.0f);
            app::AfterFrame(o_, frame_);
        }
    }
    // A finger on the item of that name, through the input script as a player's tap arrives.
    void Tap(const std::string& name) {
        engine::UIItem* item = engine::UISystem::FindItem(name);
        ASSERT_TRUE(item && item->isTouchable()) << name << " is not on screen";
        engine::Vector2 at;
        ASSERT_TRUE(engine::UISystem::ItemScreenPoint(*item, at));
        engine::UIItem* hit = engine::UISystem::HitTest(engine::UICamera::ScreenToLogical(at));
        ASSERT_EQ(hit, item) << name << " is covered by "
                             << (hit ? hit->transform()->parent()->sceneObject()->name() : "");
        script_ = engine::InputScript::Parse(std::to_string(frame_ + 1) + " tap " + name);
        Step(3);
        script_ = {};
    }
    template <class F>
    bool WaitFor(F done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    static NMenuManager& Menus() { return *NMenuManager::Manager; }
    static bool Top(IMenu* m) { return Menus().Top() == m && m->IsPanelShowing(); }
    // A crash; the revive offer comes up once the death animation has played.
    void Crash() {
        ASSERT_EQ(TempData::GameState, GameState::Playing);
        // Just after a revive the cat is protected for a moment: crash again until it tells.
        bool offered = false;
        for (int tries = 0; tries < 10 && !offered; ++tries) {
            Step(30);
            GamePlayer::m_GamePlayer->KillPlayer(false, nullptr, true);
            offered = WaitFor([] { return Top(Menus().m_MenuResurrection); }, 150);
        }
        ASSERT_TRUE(offered) << "the revive offer";
        Step(30);  // the scale-in
    }
    // The run end asks for an interstitial; when one was loaded, the player closes it.
    bool CloseTheInterstitial() {
        if (!WaitFor([] { return engine::UISystem::FindItem("ServiceOverlays/Interstitial/Close"); }, 30))
            return false;
        Tap("ServiceOverlays/Interstitial/Close");
        return true;
    }
    void ExpectRunning() {
        ASSERT_TRUE(WaitFor([] {
            GamePlayer* g = GamePlayer::m_GamePlayer.get();
            return g && g->currentPlayerState == PlayerState::Running && Top(Menus().m_MenuPlay);
        })) << "running again with the HUD";
    }

    test::TempDir data_;
    app::Options o_;
    engine::InputScript script_;
    int frame_ = 0;
    double realtime_ = 0.0;
};

TEST_F(RunEndFlow, CrashesRevivesTheRunEndGiftBoxesAndTheTitleByTapsAndTheCoinsOutliveARestart) {
    Open();
    ASSERT_TRUE(WaitFor([] { return TempData::GameState == GameState::Playing; }));
    SaveData::SetGems(7);
    MenuResurrection* revive = Menus().m_MenuResurrection;

    // The first revive ever is free, without a countdown.
    Crash();
    EXPECT_EQ(revive->resurrectionCost, 0);
    Step(60 * 4);
    ASSERT_TRUE(Top(revive)) << "no countdown on the free revive";
    Tap("ButtonSaveMeBig");
    EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1) << "after the tap";
    ExpectRunning();
    EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1) << "running";
    EXPECT_EQ(SaveData::Gems(), 7);

    // The free revive counted: the next crash costs 2; the countdown gives up for the player.
    Crash();
    EXPECT_EQ(revive->resurrectionCost, 2);
    ASSERT_TRUE(WaitFor([] { return Top(Menus().m_MenuDeath); }, 60 * 4)) << "given up";
    MenuDeath* death = Menus().m_MenuDeath;
    EXPECT_TRUE(CloseTheInterstitial()) << "an interstitial at the first run end";
    Step(150);  // the screen block lifts, the tally counts
    const int runCoins = TempData::CoinsCollectedOnRun;
    const int bank = SaveData::Coins();
    Tap("collectCoinsBtn");
    EXPECT_EQ(SaveData::Coins(), bank + runCoins);
    Tap("HomeButton");
    ASSERT_TRUE(Top(Menus().m_MenuMain2)) << Menus().Top()->sceneObject()->name() << " on top, title showing "
                                          << Menus().m_MenuMain2->IsPanelShowing();

    // A second run from the title: gem revives at 1, 2 and 4, then the give-up with two gift boxes waiting.
    Step(30);
    Tap("TapToPlay");
    ASSERT_TRUE(WaitFor([] { return TempData::GameState == GameState::Playing; }));
    for (int price : {1, 2, 4}) {
        Crash();
        EXPECT_EQ(revive->resurrectionCost, price);
        const int gems = SaveData::Gems();
        Tap(price == 1 ? "ButtonSaveMe" : "ButtonSaveMeBig");
        ExpectRunning();
        EXPECT_EQ(SaveData::Gems(), gems - price);
    }
    EXPECT_EQ(SaveData::Gems(), 0);
    SaveData::SetUnopenedBoxes(2);
    Crash();
    EXPECT_EQ(revive->resurrectionCost, 8);
    engine::Input::QueueKeyDown(engine::KeyCode::Escape);
    Step(2);
    engine::Input::QueueKeyUp(engine::KeyCode::Escape);

    // A new best score: the rating prompt comes up over the first box; the player says "not now".
    Step(5);
    if (engine::SceneObject* rate = engine::World::Find("Rate1"); rate && rate->activeSelf()) {
        Tap("Stars14Btn");
        if (engine::SceneObject* second = engine::World::Find("Rate2"); second && second->activeSelf())
            Tap("NotNowBtn");
    }

    MenuGiftBox* gift = Menus().m_MenuGiftBox;
    const auto owned = [] {
        return SaveData::Coins() + SaveData::Gems() + SaveData::Helmet() + SaveData::SuperBoost() +
               SaveData::TokenOne() + SaveData::TokenTwo() + SaveData::TokenThree();
    };
    for (int box = 0; box < 2; ++box) {
        ASSERT_TRUE(WaitFor([&] { return Top(gift); }, 30)) << "gift box " << box;
        Step(30);
        const int before = owned();
        Tap("tapBtn");
        EXPECT_GT(owned(), before) << "the box paid";
        ASSERT_TRUE(WaitFor([&] { return gift->continueBtn->sceneObject()->activeInHierarchy(); }, 90));
        Tap("ContinueButton");
    }
    ASSERT_TRUE(Top(death));
    EXPECT_EQ(SaveData::UnopenedBoxes(), 0);
    CloseTheInterstitial();
    Step(150);
    const int collected = SaveData::Coins() + TempData::CoinsCollectedOnRun;
    Tap("collectCoinsBtn");
    EXPECT_EQ(SaveData::Coins(), collected);
    Tap("HomeButton");
    EXPECT_EQ(Menus().MenuStack, std::vector<IMenu*>{Menus().m_MenuMain2});
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);

    ASSERT_GT(collected, 0);
    // Quit and start again on the same data folder: the coins were stored.
    Quit();
    Open();
    EXPECT_EQ(SaveData::Coins(), collected);
    Quit();
}

class RatingPromptFlow : public RunEndFlow {
protected:
    static bool PromptUp() {
        engine::SceneObject* rate = engine::World::Find("Rate1");
        return rate && rate->activeInHierarchy();
    }
    // A crash, given up with the back key, and the run end as the player finds it.
    void EndRun() {
        Crash();
        PressBack();
        ASSERT_TRUE(WaitFor([] { return Top(Menus().m_MenuDeath); }, 60 * 4)) << "given up";
        CloseTheInterstitial();
        Step(150);
    }
    void PressBack() {
        engine::Input::QueueKeyDown(engine::KeyCode::Escape);
        Step(2);
        engine::Input::QueueKeyUp(engine::KeyCode::Escape);
        Step(2);
    }
    // Collects the coins, home, and the next run from the title.
    void NextRun() {
        Tap("collectCoinsBtn");
        Tap("HomeButton");
        Step(30);
        Tap("TapToPlay");
        ASSERT_TRUE(WaitFor([] { return TempData::GameState == GameState::Playing; }));
    }
};

TEST_F(RatingPromptFlow, ThePromptComesOnlyWhereItShouldAndAnAnswerOrTheBackKeyClosesIt) {
    Open();
    SaveData::SetCompletedResTutorial(true);
    SaveData::SetTotalRuns(1);
    SaveData::SetBestScore(1.0e9f);  // out of reach: no new best in these runs
    ASSERT_TRUE(WaitFor([] { return TempData::GameState == GameState::Playing; }));

    EndRun();  // the second run
    EXPECT_FALSE(PromptUp()) << "second run end";
    NextRun();

    EndRun();  // the third: the prompt, over the coin choice
    ASSERT_TRUE(PromptUp()) << "third run end";
    engine::UIItem* collect = engine::UISystem::FindItem("collectCoinsBtn");
    engine::Vector2 at;
    ASSERT_TRUE(collect && engine::UISystem::ItemScreenPoint(*collect, at));
    EXPECT_NE(engine::UISystem::HitTest(engine::UICamera::ScreenToLogical(at)), collect)
        << "the prompt is on top";
    PressBack();
    EXPECT_FALSE(PromptUp()) << "the back key closes it, coins claimed or not";
    EXPECT_EQ(Menus().Top(), Menus().m_MenuDeath) << "and nothing else";
    NextRun();

    EndRun();  // the fourth
    EXPECT_FALSE(PromptUp()) << "fourth run end";
    NextRun();
    EndRun();  // the fourth run end since the scene loaded: the full-screen house advert's turn
    NextRun();

    // A new best over a best above 0: the prompt again, and "1 to 4 stars" closes it.
    SaveData::SetBestScore(1.0f);
    TempData::LoadSavedData();
    Step(60);
    EndRun();
    ASSERT_TRUE(PromptUp()) << "a new best";
    Tap("Stars14Btn");
    EXPECT_FALSE(PromptUp());
    NextRun();

    // A later launch, no new best: the first run end asks nothing.
    Quit();
    Open();
    Step(30);
    Tap("TapToPlay");
    ASSERT_TRUE(WaitFor([] { return TempData::GameState == GameState::Playing; }));
    SaveData::SetBestScore(1.0e9f);
    TempData::LoadSavedData();
    EndRun();
    EXPECT_FALSE(PromptUp()) << "first run end of a later launch";
    Tap("collectCoinsBtn");
    Quit();
}

}  // namespace
