/*
 * Checks the menu manager as a stack: what pushes, pops and display calls leave on it, which
 * panels are visible afterwards and which cues were sent. The tests start with the title alone on
 * the stack, call the manager or press a key, and step enough frames for slides and fades. Stack
 * and panels are compared separately, since an entry can be stacked without being visible and a
 * panel visible without being stacked. Further tests cover coins, application focus, and the
 * static hooks the manager sets for the mission, daily word and run code, which must be empty
 * again once it is destroyed.
 */
#include <functional>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/MenuTopBar.h"
#include "menus/NMenuManager.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/MenuHooks.h"
#include "run/runner/GamePlayer.h"
#include "services/OstrelMoreGamesManager.h"
#include "tests/menus/MenuTestFixture.h"

using engine::KeyCode;

TEST_F(MenuTest, StartShowsTheTitleAloneAndHidesEveryOtherPanel) {
    ASSERT_EQ(NMenuManager::Manager, manager);
    ASSERT_EQ(manager->MenuStack.size(), 1u);
    EXPECT_EQ(manager->Top(), main);
    EXPECT_TRUE(Showing(main));
    for (IMenu* other : std::initializer_list<IMenu*>{play, pause, revive, death, gift, mega})
        EXPECT_FALSE(Showing(other)) << other->sceneObject()->name();
    EXPECT_EQ(manager->m_MenuPlay, play);
    EXPECT_EQ(manager->m_MenuResurrection, revive);
    ASSERT_NE(manager->GetMoreGames(), nullptr);
    EXPECT_TRUE(manager->GetMoreGames()->adverts.empty());
}

TEST_F(MenuTest, PushSavesCoinsAndPlaysForwardEvenWhenTheMenuIsAlreadyOnTop) {
    manager->DisplayPlayMenu();
    SetCoins(SaveData::Coins() + 250);
    int expected = SaveData::Coins();
    Take();
    manager->DisplayPlayMenu();  // already on top
    EXPECT_EQ(Without(Take(), "cue:ResumeMusic"), std::vector<std::string>{"cue:MenuForward"});
    EXPECT_EQ(manager->MenuStack.size(), 2u);
    SaveData::Reset();  // forget the cached value: the store must hold the rise
    EXPECT_EQ(SaveData::Coins(), expected);
}

TEST_F(MenuTest, PushHidesTheTopAndPopShowsTheOneBelowWithoutAForwardSound) {
    manager->DisplayPlayMenu();
    EXPECT_FALSE(Showing(main));
    EXPECT_TRUE(Showing(play));
    Take();
    manager->PopMenu();
    EXPECT_TRUE(Showing(main));
    EXPECT_FALSE(Showing(play));
    EXPECT_EQ(Count("cue:MenuForward"), 0);
}

TEST_F(MenuTest, PoppingTheLastMenuQuitsAndAnEmptyStackPopDoesNothing) {
    // The title is the last entry, so taking it off asks the application to quit; the second pop
    // must cope with an empty stack.
    manager->PopMenu();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(manager->MenuStack.empty());
    manager->PopMenu();
    EXPECT_TRUE(manager->MenuStack.empty());
}

// Both calls end with the title alone on the stack but differ in what they hide: DisplayMainMenu
// leaves the HUD panel up, and ClearToMainMenu hides the entry that was on top.
TEST_F(MenuTest, DisplayMainMenuLeavesMenusVisibleWhileClearToMainMenuHidesTheTop) {
    manager->DisplayPlayMenu();
    manager->DisplayMainMenu();
    EXPECT_TRUE(Showing(play));
    EXPECT_EQ(manager->MenuStack, std::vector<IMenu*>{main});

    manager->DisplayLevelEndMenu();
    manager->ClearToMainMenu();
    EXPECT_FALSE(Showing(death));
    EXPECT_TRUE(Showing(play));  // never the top, never hidden
    EXPECT_EQ(manager->MenuStack, std::vector<IMenu*>{main});
}

TEST_F(MenuTest, RunEndStackShowsOnlyTheTopBoxAndEachContinueUncoversTheNext) {
    manager->DisplayPlayMenu();
    // Takes the HUD off without bringing the title back, as the last of the visibility checks
    // below confirms.
    manager->PopMenu(false);
    manager->PushDeathMenu();
    manager->PushGiftBoxMenu(false);
    manager->PushGiftBoxMenu(false);
    manager->PushMegaGiftBoxMenu(true);
    // One gift menu object stands on the stack twice, one entry for each box to open, so entries
    // cannot be told apart by pointer.
    EXPECT_EQ(manager->MenuStack, (std::vector<IMenu*>{main, death, gift, gift, mega}));
    EXPECT_TRUE(Showing(mega));
    EXPECT_FALSE(Showing(gift));
    EXPECT_FALSE(Showing(death));
    EXPECT_FALSE(Showing(main));

    mega->ContinueClick();
    EXPECT_TRUE(Showing(gift));
    gift->ContinueClick();
    // Still showing, now for the second gift entry: the first was popped and the same panel came
    // up again.
    EXPECT_TRUE(Showing(gift));
    gift->ContinueClick();
    EXPECT_TRUE(Showing(death));
    EXPECT_EQ(manager->Top(), death);
}

TEST_F(MenuTest, BackKeyOnABoxSlidesItOutThenUncoversTheNextEntry) {
    manager->DisplayPlayMenu();
    manager->PopMenu(false);
    manager->PushDeathMenu();
    manager->PushGiftBoxMenu(true);
    // The first press starts the slide-out and leaves the box on the stack until it ends, so a
    // second press in that time must not pop the death menu too.
    PressKey(KeyCode::Escape);
    PressKey(KeyCode::Escape);  // during the slide-out: ignored
    EXPECT_EQ(manager->Top(), gift);
    test::StepFrames(24);
    EXPECT_EQ(manager->Top(), death);
    EXPECT_TRUE(Showing(death));
    EXPECT_EQ(manager->MenuStack, (std::vector<IMenu*>{main, death}));
}

// A plain pop would show the HUD for a moment between the offer and the death menu; here the
// revive entry gives way to death and play stays hidden beneath.
TEST_F(MenuTest, DeathMenuShowReplacesTheTopWithoutShowingTheMenuBelow) {
    manager->DisplayPlayMenu();
    manager->OpenResurrectionMenu();
    manager->OnDeathMenuShow();
    EXPECT_EQ(manager->MenuStack, (std::vector<IMenu*>{main, play, death}));
    EXPECT_FALSE(Showing(revive));
    EXPECT_FALSE(Showing(play));
    EXPECT_TRUE(Showing(death));
}

// The base menu's handler logs a warning and pops, and the log capture uses that to tell it from a
// menu's own handler. P works as a back key just as Escape does.
TEST_F(MenuTest, BackKeyOnAMenuWithoutItsOwnHandlerPopsIt) {
    manager->DisplayMoreGames();
    ASSERT_NE(manager->Top(), main);
    engine::LogCapture log;
    PressKey(KeyCode::Escape);
    EXPECT_EQ(manager->Top(), main);
    EXPECT_TRUE(log.Contains("IMenu: OnBackButtonPressed Not Implemented!!!", engine::LogType::Warning));
    manager->DisplayMoreGames();
    PressKey(KeyCode::P);
    EXPECT_EQ(manager->Top(), main);
}

TEST_F(MenuTest, SpendingCoinsNeedsTheWholePrice) {
    struct Case {
        int coins, price;
        NMenuManager::PurchaseResult result;
        int left;
    };
    // The two cases sit on either side of the limit: 100 coins for a price of 100 pass and leave
    // 0, 99 are refused and left whole.
    for (const Case& c : {Case{100, 100, NMenuManager::PurchaseResult::HAS_ENOUGH_GOLD, 0},
                          Case{99, 100, NMenuManager::PurchaseResult::NO_CURRENCY, 99}}) {
        SetCoins(c.coins);
        Take();
        EXPECT_EQ(manager->CanSpendAmountAndPurchase(c.price), c.result) << c.coins;
        EXPECT_EQ(SaveData::Coins(), c.left);
        EXPECT_EQ(Count("cue:ShopUpgrade"), c.left == 0 ? 1 : 0);
    }
}

TEST_F(MenuTest, OperationsTheManagerDoesNotOfferLogAnErrorAndDoNothing) {
    engine::LogCapture log;
    // The manager has no version of its own for these two calls: the logged text names
    // IMenuManager, so it is the base class that answers.
    IMenuManager& base = *manager;
    EXPECT_NO_THROW(base.DisplayGetJarMenu());
    EXPECT_NO_THROW(base.DisplayFriendsMenu());
    EXPECT_TRUE(log.Contains("IMenuManager: DisplayGetJarMenu Not Implemented", engine::LogType::Error));
    EXPECT_TRUE(log.Contains("IMenuManager: DisplayFriendsMenu Not Implemented", engine::LogType::Error));
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    log.Clear();
    EXPECT_NO_THROW(manager->DisplayMoreCoinsMenu());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(manager->MenuStack, std::vector<IMenu*>{main});
}

TEST_F(MenuTest, TheStorePageRemembersWhereItWasOpenedFrom) {
    manager->DisplayPurchaseMenu("Level Complete");
    EXPECT_EQ(NMenuManager::PrevMenu, "Level Complete");
}

TEST_F(MenuTest, TheConsentFormShowsBesideTheStackAndLeavesItAsItIs) {
    IMenu* form = manager->GetConsentForm();
    ASSERT_TRUE(form);
    manager->DisplayConsentForm();
    EXPECT_TRUE(form->IsPanelShowing());
    EXPECT_EQ(manager->MenuStack, std::vector<IMenu*>{main});
    EXPECT_TRUE(Showing(main));
    manager->HideConsentForm();
    EXPECT_FALSE(form->IsPanelShowing());
    EXPECT_TRUE(Showing(main));
}

TEST_F(MenuTest, HidingTheCoinsOverlayGivesTheTopBarBackToTheMenuInFront) {
    manager->PushDeathMenu();  // on the stack, never shown: the bar still follows the title
    ASSERT_EQ(main->topBar->menu(), main);
    // The bar goes to the top entry of the stack, even though that menu has not been shown.
    manager->HideNotEnoughCoinsMenu();
    EXPECT_EQ(main->topBar->menu(), death);
}

TEST_F(MenuTest, ANotEnoughPromptsCloseButtonPlaysOneBackCue) {
    for (bool gems : {false, true}) {
        SCOPED_TRACE(gems ? "gems" : "coins");
        MenuNotEnoughPrompt* prompt = gems ? static_cast<MenuNotEnoughPrompt*>(manager->m_MenuNotEnoughGems)
                                           : static_cast<MenuNotEnoughPrompt*>(manager->m_MenuNotEnoughCoins);
        ASSERT_TRUE(prompt);
        if (gems)
            manager->DisplayNotEnoughGemsMenu(4);
        else
            manager->DisplayNotEnoughCoinsMenu(40);
        test::StepFrames(30);
        calls.clear();
        ASSERT_TRUE(prompt->ButtonClose);
        prompt->ButtonClose->onClick.Invoke();
        EXPECT_FALSE(prompt->IsPanelShowing());
        EXPECT_EQ(Count("cue:MenuBack"), 1);
    }
}

TEST_F(MenuTest, FocusLossPausesOnlyALiveUnpausedRunOutsideTheReviveOffer) {
    struct Case {
        const char* what;
        GameState state;
        bool paused;
        bool inRevive;
        bool watchingAd;
        bool pauses;
    };
    // Only the first row may pause. Each of the others holds a reason not to: a run already
    // paused, the revive offer, a boost video, the countdown back into the run, or no run at all.
    const Case cases[] = {
        {"playing", GameState::Playing, false, false, false, true},
        {"already paused", GameState::Playing, true, false, false, false},
        {"revive offer open", GameState::Playing, false, true, false, false},
        {"boost video", GameState::Playing, false, false, true, false},
        {"resume countdown", GameState::Pause, true, false, false, false},
        {"title", GameState::MainMenu, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Rebuilds the stack as title and HUD for every case, since the row that pauses leaves the
        // pause menu on top. The flags are set after that, so opening the menus cannot overwrite
        // them.
        manager->DisplayMainMenu();
        manager->DisplayPlayMenu();
        TempData::GameState = c.state;
        TempData::IsPaused = c.paused;
        MenuResurrection::InResMenu = c.inRevive;
        play->watchingAd = c.watchingAd;
        engine::World::SendApplicationFocus(false);
        EXPECT_EQ(manager->Top() == pause, c.pauses) << c.what;
        if (c.pauses) {
            EXPECT_TRUE(TempData::IsPaused) << c.what;
        }
    }
    // The way back: when focus returns after a boost video, the run is released and the video flag
    // cleared.
    play->watchingAd = true;
    TempData::IsPaused = true;
    engine::World::SendApplicationFocus(true);
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_FALSE(play->watchingAd);
}

TEST_F(MenuTest, MissionNoticesReachTheHudUntilTheManagerGoes) {
    ASSERT_TRUE(Mission::OnNotify);
    Mission::OnNotify("Mission Complete", "Collect 100 coins");
    EXPECT_EQ(play->NotificationTitle->text(), "Mission Complete");
    EXPECT_EQ(play->NotificationDescription->text(), "Collect 100 coins");
    // Destroys the manager at once rather than at the end of a frame, so the statics can be
    // checked right after. A hook left set would call into menus that are gone.
    engine::DestroyImmediate(manager->sceneObject());
    EXPECT_EQ(NMenuManager::Manager, nullptr);
    EXPECT_FALSE(Mission::OnNotify);
}

// The daily word and the run sit below the menus and reach them only through the hooks the
// manager sets when it wakes: each call below must show on the HUD, and each hook must go with
// the manager.
TEST_F(MenuTest, TheDailyWordAndTheRunReachTheHudUntilTheManagerGoes) {
    auto* word = engine::SceneObject::Create("DailyTaskManager")->AddComponent<DailyTaskManager>();
    manager->DisplayPlayMenu();
    test::StepFrames(1);
    // With three letters or more, the single award below cannot finish the word, so its notice and
    // the final one stay distinct.
    ASSERT_GE(word->GetCurrentWord().size(), 3u);

    word->AwardLetter();  // the first letter of the word: a notice with the word and the letter
    test::StepFrames(1);
    EXPECT_EQ(play->WordBlack->text(), word->GetCurrentWord());
    EXPECT_EQ(play->WordWhite->text(), word->GetCurrentProgress());
    while (DailyTaskManager::WordAvailable()) word->AwardLetter();
    test::StepFrames(60 * 20);  // the queued notices drop in one at a time
    EXPECT_EQ(play->NotificationTitle->text(), "Daily Task Complete");

    // The value is set first and the hook only asks the HUD to redraw; 1234 appears with a
    // thousands separator.
    TempData::CoinsCollectedOnRun = 1234;
    MenuHooks::Call(MenuHooks::UpdateCoinDisplay);
    EXPECT_EQ(play->CoinText->text(), "1,234");
    TempData::SetScoreMultiplier(2);
    MenuHooks::Call(MenuHooks::UpdateMultiplyerDisplay);
    EXPECT_EQ(play->ScoreMultiplierText->text(), "X2");
    play->HidePauseButton();
    MenuHooks::Call(MenuHooks::OnHideStartingConsumables);
    EXPECT_TRUE(play->PauseButton->sceneObject()->activeInHierarchy());
    ASSERT_TRUE(MenuHooks::SegmentLockHost && MenuHooks::MoreGames);
    EXPECT_EQ(MenuHooks::SegmentLockHost(), manager);
    EXPECT_EQ(MenuHooks::MoreGames(), manager->GetMoreGames());
    ASSERT_TRUE(GamePlayer::RunEndMenus::PushDeathMenu);
    GamePlayer::RunEndMenus::PushDeathMenu();
    EXPECT_EQ(manager->Top(), death);

    engine::DestroyImmediate(manager->sceneObject());
    using RunEnd = GamePlayer::RunEndMenus;
    // Filled after the manager is destroyed: each bool is read when the table is built, so moving
    // it up would record the hooks while they were still set.
    const std::pair<const char*, bool> left[] = {
        {"DailyTaskManager::OnNotify", bool(DailyTaskManager::OnNotify)},
        {"DailyTaskManager::OnLetterCollected", bool(DailyTaskManager::OnLetterCollected)},
        {"RunHooks::GetCurrentWord", bool(RunHooks::GetCurrentWord)},
        {"MenuHooks::UpdateCoinDisplay", bool(MenuHooks::UpdateCoinDisplay)},
        {"MenuHooks::SegmentLockHost", bool(MenuHooks::SegmentLockHost)},
        {"RunEndMenus::PushDeathMenu", bool(RunEnd::PushDeathMenu)},
        {"RunEndMenus::PopMenu", bool(RunEnd::PopMenu)},
    };
    for (const auto& [name, set] : left) EXPECT_FALSE(set) << name << " outlives the manager";
}

TEST_F(MenuTest, WhiteBackFadesInAndOutAndIsLeftOnWhenTheRunEndsMidFade) {
    auto alpha = [this] { return whiteBack->GetComponent<engine::UISprite>()->color.a; };
    TempData::GameState = GameState::Playing;
    whiteBack->SetActive(false);
    manager->OpenResurrectionWhiteBack();
    EXPECT_TRUE(whiteBack->activeSelf());
    // 15 frames are a quarter of a second, by which the fade must be complete.
    test::StepFrames(15);
    EXPECT_NEAR(alpha(), 1.0f, 0.02f);
    manager->CloseResurrectionWhiteBack();
    test::StepFrames(15);
    EXPECT_NEAR(alpha(), 0.0f, 0.02f);
    EXPECT_FALSE(whiteBack->activeSelf());

    manager->OpenResurrectionWhiteBack();
    test::StepFrames(15);
    manager->CloseResurrectionWhiteBack();
    test::StepFrames(3);
    // The run ends three frames into the fade-out: the fade does not complete, the sprite stays
    // more than half opaque, and the object is not switched off.
    TempData::GameState = GameState::Death;
    test::StepFrames(15);
    EXPECT_TRUE(whiteBack->activeSelf());
    EXPECT_GT(alpha(), 0.5f);
}

TEST_F(MenuTest, BackKeyDoesNothingInAnyMenuWhileTheConsentFormShows) {
    auto* form = AddMenu<MenuDeath>("ConsentForm");
    form->Panel->SetActive(true);
    // What counts for the refusal is a menu in m_ConsentForm whose panel is showing; its type does
    // not matter.
    manager->m_ConsentForm = form;
    TempData::GameState = GameState::Playing;
    for (auto open : {&NMenuManager::DisplayPlayMenu, &NMenuManager::DisplayPauseMenu,
                      &NMenuManager::OpenResurrectionMenu, &NMenuManager::DisplayGiftBoxMenu,
                      &NMenuManager::DisplayLevelEndMenu}) {
        (manager->*open)();
        IMenu* top = manager->Top();
        // Lets the opening animation end, because the revive offer for one refuses the key during
        // its 0.3 s scale-in (18 frames), and the test would then pass without the form's part in
        // it.
        test::StepFrames(20);
        Take();
        PressKey(KeyCode::Escape);
        test::StepFrames(30);
        EXPECT_EQ(manager->Top(), top) << top->sceneObject()->name();
        // The run-end tally's cues play on: they are not a back action.
        EXPECT_EQ(
            Without(Without(Without(Take(), "cue:ResumeMusic"), "cue:ScoreTally"), "cue:StopScoreTally"),
            std::vector<std::string>{})
            << top->sceneObject()->name();
    }
}

TEST_F(MenuTest, TheShownMenuSetsTheBackdropTheAudioFilterAndTheMusic) {
    // Set on the pause menu before it is shown, because the manager applies the needs of a menu as
    // it brings it up.
    pause->RequiresShadowBackground = true;
    pause->RequiresAudioFilter = true;
    pause->ShouldPlayMusic = false;
    manager->DisplayPlayMenu();
    Take();
    manager->DisplayPauseMenu();
    EXPECT_TRUE(manager->ShadowBackgroundObject->activeSelf());
    EXPECT_TRUE(manager->lowPassFilter->enabled());
    EXPECT_EQ(Count("cue:PauseMusic"), 1);
    // The HUD comes back with needs of its own, so all three effects of the pause menu are undone.
    manager->PopMenu();
    EXPECT_FALSE(manager->ShadowBackgroundObject->activeSelf());
    EXPECT_FALSE(manager->lowPassFilter->enabled());
    EXPECT_EQ(Count("cue:ResumeMusic"), 1);
}
