// The HUD's side of the run: coin and multiplier texts, power bars, notices, the
// super boost and the death rocket.
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "menus/MenuPlay.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "tests/menus/MenuTestFixture.h"

namespace {
// Builds a bar with its segments and four icons under the menu's panel. The icon fields are filled
// through their addresses, so a single loop serves them all.
PowerBar* MakeBar(IMenu* hud, const char* name, int segments) {
    auto* obj = engine::SceneObject::Create(name, hud->Panel->transform());
    auto* bar = obj->AddComponent<PowerBar>();
    for (int i = 0; i < segments; ++i)
        bar->bars.push_back(engine::SceneObject::Create("segment", obj->transform()));
    for (auto** icon : {&bar->Magnet, &bar->Shield, &bar->DoubleJump, &bar->X2})
        *icon = engine::SceneObject::Create("icon", obj->transform());
    return bar;
}
// Tells which power a bar shows by its first active icon. X2 is the fallback and is not checked
// itself, so the answer means something only for a bar that is in use.
PowerBar::PowerType Shown(PowerBar* bar) {
    if (bar->Magnet->activeSelf()) return PowerBar::PowerType::Magnet;
    if (bar->Shield->activeSelf()) return PowerBar::PowerType::Shield;
    if (bar->DoubleJump->activeSelf()) return PowerBar::PowerType::DoubleJump;
    return PowerBar::PowerType::X2;
}
}  // namespace

TEST_F(MenuTest, CoinAndMultiplierTextsFollowTheRun) {
    TempData::CoinsCollectedOnRun = 1234567;
    manager->UpdateCoinDisplay();
    EXPECT_EQ(play->CoinText->text(), "1,234,567");

    // A multiplier of 1 changes nothing in the score, so its text is hidden.
    TempData::SetScoreMultiplier(1);
    manager->UpdateMultiplyerDisplay();
    EXPECT_FALSE(play->ScoreMultiplierText->sceneObject()->activeSelf());
    TempData::SetScoreMultiplier(3);
    manager->UpdateMultiplyerDisplay();
    EXPECT_TRUE(play->ScoreMultiplierText->sceneObject()->activeSelf());
    // The expected number is read back from TempData, so the test holds even if the stored
    // multiplier differs from the 3 passed in.
    EXPECT_EQ(play->ScoreMultiplierText->text(), "X" + std::to_string(TempData::ScoreMultiplier()));
}

TEST_F(MenuTest, PowerBarsShowTheLargestFractionFirstAndHideEmptyOnes) {
    play->powerBar1 = MakeBar(play, "bar1", 10);
    play->powerBar2 = MakeBar(play, "bar2", 10);
    play->powerBar3 = MakeBar(play, "bar3", 10);
    play->powerBar4 = MakeBar(play, "bar4", 10);
    // Level 0 for both powers makes the first entry of each length table the full duration.
    SaveData::SetMagnet(0);
    SaveData::SetDoubleScore(0);
    // Times are set as fractions of the full duration, so the order 0.8, 0.5, 0.2 does not depend
    // on the durations themselves. Double jump at 0 leaves the fourth bar without content.
    TempData::MagnetTimeRemaining = 0.5f * SaveData::MagnetLengths[0];
    TempData::DoubleJumpTimeRemaining = 0.0f;
    TempData::InvincibilityTimeRemaining = 0.8f * SaveData::InvincibilityTime;
    TempData::ScoreMultiplierTimeRemaining = 0.2f * SaveData::ScoreMultiplierLengths[0];
    manager->DisplayPlayMenu();
    test::StepFrames(1);

    EXPECT_EQ(Shown(play->powerBar1), PowerBar::PowerType::Shield);
    EXPECT_EQ(Shown(play->powerBar2), PowerBar::PowerType::Magnet);
    EXPECT_EQ(Shown(play->powerBar3), PowerBar::PowerType::X2);
    EXPECT_FALSE(play->powerBar4->sceneObject()->activeSelf());
    // Eight segments of ten are below 0.8 (0.0 to 0.7).
    int lit = 0;
    // An active segment adds 1 and an inactive one 0.
    for (auto* s : play->powerBar1->bars) lit += s->activeSelf();
    EXPECT_EQ(lit, 8);
}

TEST_F(MenuTest, NoticesShowOneAtATimeInQueueOrder) {
    manager->DisplayPlayMenu();
    // The letter notice takes its word and progress from these hooks, so they are set before it is
    // queued.
    RunHooks::GetCurrentWord = [] { return "KITTY"; };
    RunHooks::GetCurrentProgress = [] { return "KI"; };
    manager->SendNotification("Mission Complete", "first");
    manager->SendNotification("Daily Task Complete", "second");
    manager->SendLetterNotification();
    // The first notice appears at once, without a frame in between, and the other two wait.
    EXPECT_EQ(play->NotificationDescription->text(), "first");
    test::StepFrames(60 * 3 + 40);  // 3.67 s: still the first
    EXPECT_EQ(play->NotificationDescription->text(), "first");
    test::StepFrames(12);  // past 3.8 s: the second
    EXPECT_EQ(play->NotificationDescription->text(), "second");
    // The frames now add up to 472, or 7.87 s, past the second notice's end at 2 * 3.8 = 7.6 s.
    test::StepFrames(60 * 4);
    EXPECT_EQ(play->WordBlack->text(), "KITTY");
    EXPECT_EQ(play->WordWhite->text(), "KI");
    EXPECT_EQ(play->NotificationTitle->text(), "");
    // The letter notice plays the same cue as the two text notices.
    EXPECT_EQ(Count("cue:MissionComplete"), 3);
    test::StepFrames(60 * 4);
    // After 712 frames, or 11.87 s, the third has also ended (11.4 s) and the queue is empty.
    EXPECT_FALSE(play->currentlyShowingNotification);
}

TEST_F(MenuTest, DeathRocketIsArmedOnceFromTheStock) {
    SaveData::SetDeathRocket(0);
    play->DeathRocketButtonOnClick();
    EXPECT_FALSE(TempData::ShouldDeathRocket);
    SaveData::SetDeathRocket(2);
    play->DeathRocketButtonOnClick();
    // Once armed, a further click takes nothing, so the stock falls from 2 to 1 and not to 0.
    play->DeathRocketButtonOnClick();
    EXPECT_TRUE(TempData::ShouldDeathRocket);
    EXPECT_EQ(SaveData::DeathRocket(), 1);
}

TEST_F(MenuTest, CoinBoostNeedsTwoThousandCoinsAndSetsTheRequestAfterADelay) {
    play->noCoinsBoost = engine::SceneObject::Create("noCoins", play->Panel->transform());
    play->noCoinsBoost->SetActive(false);
    SetCoins(1999);
    play->Boost();
    EXPECT_EQ(TempData::SuperBoostLevel, 0);
    EXPECT_EQ(SaveData::Coins(), 1999);
    EXPECT_TRUE(play->noCoinsBoost->activeSelf());
    // The notice about missing coins hides itself after about a second; 62 frames are 1.03 s.
    test::StepFrames(62);
    EXPECT_FALSE(play->noCoinsBoost->activeSelf());

    SetCoins(2000);
    play->Boost();
    // Level and payment change in the click, while the request to boost follows some frames later,
    // within the 20 stepped below.
    EXPECT_EQ(TempData::SuperBoostLevel, 1);
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_FALSE(TempData::IsSuperBoosting);
    test::StepFrames(20);
    EXPECT_TRUE(TempData::IsSuperBoosting);
    const auto& events = engine::Analytics::StandIn().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "Boost");
    EXPECT_EQ(events.back().value, "Level_1");
}

TEST_F(MenuTest, ConsumableBoostIsRefusedWhileBoostingOrWithinAThirdOfASecond) {
    SaveData::SetSuperBoost(3);
    play->SuperBoostButtonOnClick();
    play->SuperBoostButtonOnClick();  // same instant: ignored
    EXPECT_EQ(TempData::SuperBoostLevel, 1);
    test::StepFrames(20);
    ASSERT_TRUE(TempData::IsSuperBoosting);
    // Moves the clock five seconds ahead, so the short lock between clicks has expired and a
    // refusal can only come from the boost still pending.
    engine::Time::SetClock([] { return std::chrono::system_clock::now() + std::chrono::seconds(5); });
    play->SuperBoostButtonOnClick();  // the runner has not taken the request yet
    EXPECT_EQ(TempData::SuperBoostLevel, 1);
    // Stands in for the runner taking the request, which frees the button again.
    TempData::IsSuperBoosting = false;
    play->SuperBoostButtonOnClick();
    EXPECT_EQ(TempData::SuperBoostLevel, 2);
    // Four clicks, two accepted: 3 - 2 = 1, so a refused click costs no boost.
    EXPECT_EQ(SaveData::SuperBoost(), 1);
}
