// The HUD's displays and controls of a run on the laid-out menus: the tutorial prompt, the
// coin-sprint meter, the shield counter, the power-bar rows, the boost strip and video offer,
// the countdown's number fade and the buttons' run-start visibility.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/VideoAds.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIParticles.h"
#include "menus/MenuPlay.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/level/QVTile.h"
#include "run/stCell.h"
#include "services/PluginInterface.h"
#include "services/VendraAdsManager.h"
#include "tests/menus/MenuTestFixture.h"

namespace {
// Both overloads ask for activity in the hierarchy, so an object that is switched on under a
// switched-off parent counts as off. They dereference their argument, which must not be null.
bool On(engine::SceneObject* o) {
    return o->activeInHierarchy();
}
bool On(engine::Component* c) {
    return c->sceneObject()->activeInHierarchy();
}
}  // namespace

// Adds a quick way into a run to the menu fixture. The tests then write the run's state into
// TempData by hand, step a frame and look at what the HUD made of it.
class InRunHudTest : public MenuTest {
protected:
    // The hook is replaced by one that only sets the state to Playing, so no level or runner is
    // needed. The distance is written after PlayGame, so nothing PlayGame does can overwrite it,
    // and the single frame lets the HUD react before the test looks.
    void StartRun(int distance = 0) {
        RunHooks::StartNewGame = [] { TempData::GameState = GameState::Playing; };
        manager->PlayGame();
        TempData::DistanceThisRun = distance;
        test::StepFrames(1);
    }
};

TEST_F(InRunHudTest, PromptTableCoversEveryTileEndingAndItsWaits) {
    // The angle and offset count only in rows with an arrow; elsewhere they are fillers that the
    // loop does not compare.
    struct Case {
        const char* tile;
        float timer;
        bool show;
        const char* text;
        bool arrow;
        float angle;
        engine::Vector3 offset;
        bool hideArrow, tap;
    };
    // The offset points away from the swipe, so the arrow slides in the direction it teaches: a
    // left swipe has angle 90 and offset (1, 0, 0), and up and down use 0 and 180 degrees. The
    // rows at 0.3 and 0.31, and at 0.25 and 0.26, pin both waits as strict: a timer exactly at the
    // limit still shows nothing. The last row is an unlisted tutorial name, which shows an empty
    // prompt and asks for the arrow to be hidden.
    const Case cases[] = {
        {"Tutorial Introduction", 0.0f, true, "Let's run!", false, 0, {}, false, false},
        {"Tutorial Slow Swipe Left", 0.0f, true, "Swipe Left To Move!", true, 90, {1, 0, 0}, false, false},
        {"Tutorial Swipe Right", 0.0f, true, "Swipe Right!", true, -90, {-1, 0, 0}, false, false},
        // A jump or slide prompt waits until the runner takes the swipe it asks for.
        {"Tutorial Slow Jumping", 0.3f, false, "", false, 0, {}, false, false},
        {"Tutorial Slow Jumping", 0.31f, true, "Swipe Up To\nJump!", true, 0, {0, -1, 0}, false, false},
        {"Tutorial Jumping 2", 0.31f, true, "Swipe Up!", true, 0, {0, -1, 0}, false, false},
        {"Tutorial Swipe Left 2", 0.0f, true, "Swipe Left!", true, 90, {1, 0, 0}, false, false},
        {"Tutorial Slow Sliding", 0.25f, false, "", false, 0, {}, false, false},
        {"Tutorial Slow Sliding", 0.26f, true, "Swipe Down To Slide!", true, 180, {0, 1, 0}, false, false},
        {"Tutorial Sliding 2", 0.5f, true, "Swipe Down!", true, 180, {0, 1, 0}, false, false},
        {"Tutorial Coins", 0.0f, true, "Collect Coins!", false, 0, {}, false, false},
        {"Tutorial Invincibility", 0.0f, true, "Double Tap For Rainbow Shield!", false, 0, {}, false, true},
        {"Tutorial End", 0.0f, true, "Great! Let's Keep Running!", false, 0, {}, false, false},
        {"Tutorial FreeMove fill 3", 0.0f, false, "", false, 0, {}, false, false},
        {"Tutorial Something Else", 0.0f, true, "", false, 0, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tile) + " at " + std::to_string(c.timer));
        MenuPlay::TutorialPrompt p = MenuPlay::PromptFor(c.tile, c.timer);
        EXPECT_EQ(p.show, c.show);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.arrow, c.arrow);
        if (c.arrow) {
            EXPECT_FLOAT_EQ(p.angle, c.angle);
            EXPECT_EQ(p.offset, c.offset);
        }
        EXPECT_EQ(p.hideArrow, c.hideArrow);
        EXPECT_EQ(p.tap, c.tap);
    }
}

TEST_F(InRunHudTest, TheArrowFadesInThenSlidesAndSettlesNearItsOrigin) {
    StartRun();
    auto tile = std::make_shared<QVTile>();
    tile->Name = "Tutorial Slow Swipe Left";
    // The cell is built by hand and made the player's current one, which is all the prompt needs;
    // its tile is what the test swaps later.
    auto cell = std::make_shared<stCell>(engine::Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
    cell->TileDefinition = tile;
    TempData::PlayerCurrentCell = cell;
    test::StepFrames(1);
    ASSERT_TRUE(On(play->tutorial));
    EXPECT_EQ(play->tutorialText->text(), "Swipe Left To Move!");
    ASSERT_TRUE(On(play->tutArrow));
    auto* arrow = play->tutArrow->transform();
    EXPECT_NEAR(arrow->localPosition().x, 4.0f, 0.06f);  // 4 x the offset, one step in
    EXPECT_LT(play->tutArrow->color.a, 0.1f);
    test::StepFrames(12);  // 0.2 s: fully visible
    EXPECT_FLOAT_EQ(play->tutArrow->color.a, 1.0f);
    // The arrow stands at 4 times a shrinking share of its offset. The share stops just under 0.3,
    // and 4 x 0.3 = 1.2 gives the upper bound below.
    test::StepFrames(60);
    // The offset stops within a step below 0.3: about 1.2 units out, where it stays.
    float x = arrow->localPosition().x;
    EXPECT_GT(x, 1.1f);
    EXPECT_LE(x, 1.2f);
    test::StepFrames(30);
    EXPECT_FLOAT_EQ(arrow->localPosition().x, x);
    // The absolute value accepts a quarter turn either way, so the direction is not checked here;
    // the prompt table test pins the sign.
    EXPECT_NEAR(std::fabs(engine::math::EulerAngles(arrow->localRotation()).z), 90.0f, 0.01f);

    // The next tile asks for the other direction: the arrow turns and slides in afresh.
    tile = std::make_shared<QVTile>();
    tile->Name = "Tutorial Swipe Right";
    cell->TileDefinition = tile;
    // The cell is the same as before and only its tile has changed, so the jump to 4 x -1 = -4
    // shows that a new tile is enough to restart the slide.
    test::StepFrames(1);
    EXPECT_EQ(play->tutorialText->text(), "Swipe Right!");
    EXPECT_NEAR(arrow->localPosition().x, -4.0f, 0.06f);

    // Once the runner has done the step on this cell, its prompt and arrow go; a cell made from the
    // same tile teaches it again.
    cell->TutorialStepDone = true;
    test::StepFrames(1);
    EXPECT_FALSE(On(play->tutorial));
    EXPECT_FALSE(play->tutArrow->sceneObject()->activeSelf());
    // The done mark sits on the cell, not on the shared tile, so a second cell with the same tile
    // starts without it.
    auto next = std::make_shared<stCell>(engine::Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
    next->TileDefinition = tile;
    TempData::PlayerCurrentCell = next;
    test::StepFrames(1);
    EXPECT_EQ(play->tutorialText->text(), "Swipe Right!");
    EXPECT_TRUE(On(play->tutArrow));
    // The test goes on with the cell the player is now on. Without this, the tile set below would
    // land on the abandoned cell and the HUD would not see it.
    cell = next;

    // A tile that is not the tutorial's takes the prompt and its arrow away.
    tile = std::make_shared<QVTile>();
    tile->Name = "Tut FreeMove Coins";
    cell->TileDefinition = tile;
    test::StepFrames(1);
    EXPECT_FALSE(On(play->tutorial));
    EXPECT_FALSE(play->tutArrow->sceneObject()->activeSelf());
}

TEST_F(InRunHudTest, TheEndOfTheTutorialCheersForTwoSecondsOncePerScene) {
    StartRun();
    TempData::ShowEndTutorial = true;
    int shown = 0;
    // 200 frames are about 3.3 s, well past the two seconds expected (120 frames at 60 a second).
    // A prompt that stayed on, or came back within that time, would push the count over; the
    // tolerance of one allows for rounding at the end.
    for (int f = 0; f < 200; ++f) {
        test::StepFrames(1);
        if (On(play->tutorial) && play->tutorialText->text() == "Great! Let's Keep Running!") ++shown;
    }
    EXPECT_NEAR(shown, 120, 1);
    EXPECT_FALSE(On(play->tutorial));
}

TEST_F(InRunHudTest, TheSprintMeterFillsWithSprintCoinsThenEmptiesOverTheSprint) {
    StartRun();
    struct Case {
        bool sprint;
        int coins, value;
        float time;
        int level;
        float fill;
    };
    const float t0 = SaveData::CoinBoostTimes[0], t2 = SaveData::CoinBoostTimes[2],
                tLast = SaveData::CoinBoostTimes.back();
    // Outside a sprint the fill is coins over value, 3 / 10 = 0.3, and a value of 0 must give 0
    // instead of a division by zero. During a sprint it is the time left over the table entry for
    // the saved level: half of entry 2 gives 0.5. Level -3 reads the first entry, so a quarter of
    // that gives 0.25.
    const Case cases[] = {
        {false, 3, 10, 0.0f, 0, 0.3f},
        {false, 0, 0, 0.0f, 0, 0.0f},  // no sprint value yet: an empty meter
        {true, 0, 10, t2 / 2, 2, 0.5f},
        {true, 0, 10, tLast, 99, 1.0f},  // a saved level past the table reads its last entry
        {true, 0, 10, t0 / 4, -3, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sprint " << c.sprint << " level " << c.level);
        TempData::CoinSprintEnabled = c.sprint;
        TempData::CoinSprint = c.coins;
        TempData::CoinSprintValue = c.value;
        TempData::CoinSprintTime = c.time;
        SaveData::SetCoinBoost(c.level);
        test::StepFrames(1);
        EXPECT_NEAR(play->staminaBar->clipRect.height, c.fill, 1e-4f);
        EXPECT_FLOAT_EQ(play->staminaBar->clipRect.width, 1.0f);
        EXPECT_EQ(On(play->CoinBoostTxt), c.sprint);
        EXPECT_EQ(On(play->StarBar), c.sprint);
        EXPECT_EQ(play->StarBar->isPlaying(), c.sprint);
        if (c.sprint) {
            // The star effect rides on the top of the fill: a full meter puts it at 0, a half at
            // -2.5 and a quarter at -3.75, with its z scale equal to the fill.
            EXPECT_NEAR(play->StarBar->transform()->localPosition().y, 5.0f * c.fill - 5.0f, 1e-4f);
            EXPECT_NEAR(play->StarBar->transform()->localScale().z, c.fill, 1e-4f);
        }
    }
}

TEST_F(InRunHudTest, TheShieldCounterShowsTheStockAndBlinksDuringTheCooldown) {
    StartRun();
    // With no shields in stock the counter is hidden, so the stock is raised before the blink is
    // tried.
    SaveData::SetHelmet(0);
    test::StepFrames(1);
    EXPECT_FALSE(On(play->shields));
    SaveData::SetHelmet(3);
    // The fraction of the second decides: .1 and .2 hide the counter, .3 and .5 show it, .6 hides
    // it, .75 and .8 show it. The edges .5 and .75 both count as shown. A cooldown of 0 means no
    // blinking, so the counter stays on.
    const std::pair<float, bool> cases[] = {{0.0f, true}, {4.3f, true}, {4.1f, false}, {4.6f, false},
                                            {4.5f, true}, {4.8f, true}, {0.2f, false}, {4.75f, true}};
    for (auto [cooldown, visible] : cases) {
        TempData::InvincibilityCooldown = cooldown;
        test::StepFrames(1);
        EXPECT_EQ(On(play->shields), visible) << "cooldown " << cooldown;
        // The rule is also asked directly, so a failure tells whether the rule or the HUD's use of
        // it is wrong.
        EXPECT_EQ(MenuPlay::ShieldVisible(cooldown), visible) << "cooldown " << cooldown;
    }
    EXPECT_EQ(play->shieldTxt->text(), "3");
}

TEST_F(InRunHudTest, PowerBarRowsMoveDownOnceTheOffersHaveGone) {
    StartRun(10);
    // Rows are 2.37 apart (6.55 - 4.18). At distance 30 the bars have moved down by exactly one
    // row, so the second row, checked on bar 4, takes the height the first had, 4.18, and the
    // first goes to 1.81.
    EXPECT_FLOAT_EQ(play->powerBar1->transform()->localPosition().y, 4.18f);
    EXPECT_FLOAT_EQ(play->powerBar3->transform()->localPosition().y, 6.55f);
    EXPECT_FLOAT_EQ(play->powerBar2->transform()->localPosition().x, 11.2f);
    TempData::DistanceThisRun = 30;
    test::StepFrames(1);
    EXPECT_FLOAT_EQ(play->powerBar1->transform()->localPosition().y, 1.81f);
    EXPECT_FLOAT_EQ(play->powerBar4->transform()->localPosition().y, 4.18f);
    EXPECT_FLOAT_EQ(play->powerBar4->transform()->localPosition().x, 11.2f);
}

TEST_F(InRunHudTest, LevelsPastThreeShowTheFullStripAndTheCoinWayTakesTheVideoOffer) {
    SaveData::SetCompletedTutorial(true);
    StartRun();
    ASSERT_TRUE(On(play->boostAd));
    SaveData::SetSuperBoost(5);
    SetCoins(4000);
    auto* sprite = play->boostBarSprite->GetComponent<engine::UISprite>();
    // This clock follows system time, which stepping frames does not advance. The loop below
    // therefore moves it on by hand for each press.
    engine::Time::SetClock([] { return std::chrono::system_clock::now(); });
    play->Boost();
    EXPECT_FALSE(On(play->boostAd));
    EXPECT_TRUE(play->m_Smoke->isPlaying());
    // Boost has already taken level 1, so the presses start at level 2.
    for (int level = 2; level <= 4; ++level) {
        test::StepFrames(20);
        TempData::IsSuperBoosting = false;  // the runner took the request
        int offset = level;
        // The offset puts the presses at about 2, 3 and 4 s after the first boost. It is captured
        // by value because the clock function stays installed after this pass of the loop has
        // ended.
        engine::Time::SetClock(
            [offset] { return std::chrono::system_clock::now() + std::chrono::seconds(offset); });
        play->SuperBoostButtonOnClick();
        if (level == 3) play->SuperBoostButton->sceneObject()->SetActive(true);  // shown again by the scene
    }
    // The level goes on counting to 4, while the strip stays on its third picture and the arrow on
    // the third position, index 2. An index taken straight from the level would be 3.
    EXPECT_EQ(TempData::SuperBoostLevel, 4);
    EXPECT_EQ(sprite->spriteName(), "boost3");
    test::StepFrames(20);
    EXPECT_FLOAT_EQ(play->boostArrow->transform()->localPosition().x, play->arrowPositions[2]);
}

TEST_F(InRunHudTest, TheVideoOfferShowsItsNoticeWithoutAVideoAndTakesALevelAfterOne) {
    SaveData::SetCompletedTutorial(true);
    StartRun();
    auto& videos = engine::VideoAds::StandIn();
    // Without a ready video the offer must only put up its notice: watchingAd stays false, so the
    // HUD is not left waiting for a result.
    videos.SetReady(false);
    play->BoostWatchAd();
    EXPECT_TRUE(On(play->noVideoBoost));
    EXPECT_FALSE(play->watchingAd);
    // 62 frames are just over one second, by which time the notice has to be gone.
    test::StepFrames(62);
    EXPECT_FALSE(On(play->noVideoBoost));

    videos.SetReady(true);
    videos.SetNextResult(engine::ShowResult::Skipped);  // the boost is given all the same
    play->BoostWatchAd();
    EXPECT_TRUE(play->watchingAd);
    // The level is still 0 right after the call, since the boost is given when the video's result
    // comes in, within the next three frames, and not when the video starts.
    EXPECT_EQ(TempData::SuperBoostLevel, 0);
    test::StepFrames(3);
    EXPECT_EQ(TempData::SuperBoostLevel, 1);
    EXPECT_FALSE(On(play->boostAd));
    EXPECT_FALSE(On(play->boostBuy));
    EXPECT_TRUE(On(play->boostBarSprite));
}

TEST_F(InRunHudTest, EachCountdownNumberFadesOutAfterHalfASecond) {
    StartRun(40);
    // The pause is set by hand, without the pause menu, so that the countdown has a paused run to
    // resume.
    TempData::GameState = GameState::Pause;
    TempData::IsPaused = true;
    manager->SetPlayResumeCountdown();
    auto* label = play->ResumeCountdownLabel;
    EXPECT_EQ(label->spriteName(), "3");
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    // The checks follow a running total of frames: 29 (0.48 s) is still in the hold, 34 (0.57 s)
    // is inside the fade, 42 (0.70 s) is on the next number, 85 (1.42 s) on the last and 125 (2.08
    // s) at the end of its fade. Changing one step count shifts every later check.
    test::StepFrames(29);  // 0.48 s
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    test::StepFrames(5);
    EXPECT_GT(label->color.a, 0.0f);
    EXPECT_LT(label->color.a, 1.0f);
    test::StepFrames(8);  // 0.7 s: the next number, opaque again
    EXPECT_EQ(label->spriteName(), "2");
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    test::StepFrames(43);
    EXPECT_EQ(label->spriteName(), "1");
    test::StepFrames(40);  // 2.08 s: 0.5 s held, then 0.18 s of fade, ending at exactly 0
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
}

TEST_F(InRunHudTest, AShowStopsTheDropDownInFlightSoOnlyOneMovesTheNotice) {
    StartRun();
    manager->SendNotification("Mission Complete", "first");
    // The pause comes while the first notice is still down, so its drop-down is in flight when the
    // HUD is shown again.
    test::StepFrames(120);  // 2 s into the first notice's hold
    manager->DisplayPauseMenu();
    manager->PopMenu();  // the HUD is shown again: the queue is emptied
    // The notice must be back at its starting place before the second one is sent, or that one
    // would start from halfway.
    EXPECT_EQ(play->NotificationObject->transform()->localPosition(), play->OrigNotificationPos);
    manager->SendNotification("Mission Complete", "second");
    // The first notice is now 2 + 1.5 = 3.5 s old, so a leftover drop-down would have begun to
    // pull the object up. The second is only 1.5 s old and should still be fully down.
    test::StepFrames(90);  // past the first notice's 3 s hold: it must not pull the second up
    EXPECT_EQ(play->NotificationDescription->text(), "second");
    EXPECT_NEAR(play->NotificationObject->transform()->localPosition().y, play->NotificationDropDownPos.y,
                1e-4f);
    // One cue for each notice: showing the HUD again must not replay the first one's sound.
    EXPECT_EQ(Count("cue:MissionComplete"), 2);
}

TEST_F(InRunHudTest, ARunStartsPausableWithTheStartingConsumablesOfferedWhileOwned) {
    struct Case {
        bool tutorial;
        int boosts, rockets;
        bool boostButton, rocketButton;
    };
    // The third row has the same stock as the first and differs only in the tutorial, which holds
    // back the boost button but not the rocket.
    const Case cases[] = {
        {true, 2, 1, true, true},
        {true, 0, 0, false, false},
        {false, 2, 1, false, true},  // no head start before the tutorial is done
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << " boosts " << c.boosts);
        SaveData::SetCompletedTutorial(c.tutorial);
        SaveData::SetSuperBoost(c.boosts);
        SaveData::SetDeathRocket(c.rockets);
        // Switching the button off first means that the check below passes only if starting a run
        // switches it on again.
        play->PauseButton->sceneObject()->SetActive(false);  // as the last run left it
        StartRun();
        EXPECT_TRUE(On(play->PauseButton));
        EXPECT_EQ(On(play->SuperBoostButton), c.boostButton);
        EXPECT_EQ(On(play->DeathRocketButtonObject), c.rocketButton);
        // The run is ended and the title shown so that each case starts its run from the same
        // menu.
        manager->EndGame();
        manager->DisplayMainMenu();
    }
    // Once armed from its button the rocket waits for the next crash.
    SaveData::SetDeathRocket(1);
    StartRun();
    // The click goes through the button's own event, so its wiring is tested as well. The rocket
    // leaves the stock when it is armed, not when it is used: 1 becomes 0 here.
    play->DeathRocketButton->onClick.Invoke();
    EXPECT_TRUE(TempData::ShouldDeathRocket);
    EXPECT_EQ(SaveData::DeathRocket(), 0);
}

TEST_F(InRunHudTest, TheGliderBarDecaysAndStaysBetweenEmptyAndFull) {
    StartRun();
    TempData::GliderPower = 0.5f;
    // One call takes off 0.1 a second for one frame of 1/60 s, about 0.0017, so 0.5 becomes about
    // 0.4983.
    play->UpdateGliderBar();
    EXPECT_NEAR(TempData::GliderPower, 0.5f - 0.1f / 60.0f, 1e-5f);
    // The same step would take 0.0001 below zero, and 3.0 would still be far above 1. Both are cut
    // to the limit, so the results can be compared exactly.
    TempData::GliderPower = 0.0001f;
    play->UpdateGliderBar();
    EXPECT_EQ(TempData::GliderPower, 0.0f);
    TempData::GliderPower = 3.0f;
    play->UpdateGliderBar();
    EXPECT_EQ(TempData::GliderPower, 1.0f);
}
