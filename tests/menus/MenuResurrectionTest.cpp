// The revive offer: prices, the free first revive, the countdown, paying with
// gems, a revive video and the give-up, each ending in exactly one runner call.
#include "engine/platform/VideoAds.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuBuyLastChar.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/MenuResurrection.h"
#include "player/SaveData.h"
#include "services/VendraAdsManager.h"
#include "services/VideoRewardHelper.h"
#include "tests/menus/MenuTestFixture.h"
#include "tests/support/SilentVideoAds.h"

// Puts each test into a running game with the HUD on top. The first-revive tutorial is marked as
// done, so an offer has its normal price and countdown; the one test of the free revive turns that
// back.
class ReviveTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SaveData::SetCompletedResTutorial(true);
        manager->PlayGame();
        // PlayGame reaches a StartNewGame hook that only records, so the Playing state is set by
        // hand.
        TempData::GameState = GameState::Playing;
        test::StepFrames(1);
    }
    // Opens the offer and drops what was recorded up to then, so the counts in a test start at
    // zero with each crash.
    void Crash() {
        manager->OpenResurrectionMenu();
        Take();
    }
    // Adds up both ways an offer can end: 0 means it is still open, 1 that it ended once, and a
    // second runner call of either kind would make it 2.
    int Ends() const { return Count("OnMenuResurrect") + Count("SendToDeathMenu"); }
    bool On(engine::Component* c) const { return c->sceneObject()->activeSelf(); }
};

TEST_F(ReviveTest, PriceDoublesWithEveryReviveOfTheRunAndTheVideoIsOfferedOnlyFirst) {
    for (int bought : {0, 1, 2, 3}) {
        TempData::BoughtResurrectionsThisRun = bought;
        Crash();
        // The shift gives 1, 2, 4 and 8 gems for 0 to 3 revives already bought.
        EXPECT_EQ(revive->resurrectionCost, 1 << bought);
        EXPECT_EQ(revive->GemsCostTextFront->text(), std::to_string(1 << bought));
        EXPECT_EQ(On(revive->ButtonWatchVid), bought == 0) << bought;
        // ButtonSaveMe stands beside the video button on the first offer; later offers have the
        // single ButtonSaveMeBig instead.
        EXPECT_EQ(On(revive->ButtonSaveMe), bought == 0);
        EXPECT_EQ(On(revive->ButtonSaveMeBig), bought > 0);
        EXPECT_TRUE(MenuResurrection::InResMenu);
        manager->PopMenu();
    }
}

TEST_F(ReviveTest, CountdownRunningOutGivesUpOnce) {
    Crash();
    test::StepFrames(60 * 3 + 10);  // 0.3 s scale-in, then 2.87 s of the 3 s
    EXPECT_EQ(Ends(), 0);
    // 200 frames in all, less the 18 of the scale-in, is 182 or about 3.03 s, just past the limit.
    test::StepFrames(10);
    EXPECT_EQ(Count("SendToDeathMenu"), 1);
    EXPECT_EQ(Ends(), 1);
    EXPECT_FALSE(MenuResurrection::InResMenu);
    test::StepFrames(60);
    EXPECT_EQ(Ends(), 1);
}

TEST_F(ReviveTest, TheRingAndHandShowTheTimeLeft) {
    Crash();
    test::StepFrames(18 + 90);  // the scale-in, then half the countdown
    // Half of the 3 s used gives 1 - 1.5 / 3 = 0.5; the tolerance of 0.03 is about five frames.
    float left = 1.0f - revive->timeInCountdown / MenuResurrection::TIME_ALLOWED;
    EXPECT_NEAR(left, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(revive->CountdownRing->fillAmount(), left);
    EXPECT_EQ(revive->CountdownRing->fillDirection, engine::UIFillDirection::Radial360);
    // At half time this is 0.5 * 360 - 90 = 90 degrees.
    EXPECT_NEAR(revive->CountdownHand->transform()->localEulerAngles().z, left * 360.0f - 90.0f, 0.01f);
}

TEST_F(ReviveTest, HoldingTheSpeedControlKeepsTheOfferUntilReleased) {
    Crash();
    revive->SpeedPressed();
    test::StepFrames(60 * 5);
    EXPECT_EQ(Ends(), 0);
    // Time still runs while the control is held, but it stops just short of 3 s, so the offer
    // cannot end.
    EXPECT_NEAR(revive->timeInCountdown, 2.9999f, 1e-4f);
    revive->SpeedReleased();
    // The stored time is one ten-thousandth of a second from the end, so two frames after the
    // release are enough.
    test::StepFrames(2);
    EXPECT_EQ(Count("SendToDeathMenu"), 1);
}

TEST_F(ReviveTest, FirstReviveEverIsFreeWithoutCountdownAndCannotBeDeclined) {
    SaveData::SetCompletedResTutorial(false);
    SaveData::SetGems(0);
    Crash();
    EXPECT_EQ(revive->resurrectionCost, 0);
    EXPECT_TRUE(On(revive->ButtonSaveMeBig));
    EXPECT_FALSE(On(revive->ButtonWatchVid));
    // Five seconds is longer than the scale-in and countdown together (3.3 s), so a running
    // countdown would have given up by now.
    test::StepFrames(60 * 5);
    revive->BackButtonOnClick();
    EXPECT_EQ(Ends(), 0);

    revive->ButtonSaveMeBig->onClick.Invoke();
    EXPECT_EQ(Count("OnMenuResurrect"), 1);
    EXPECT_TRUE(SaveData::CompletedResTutorial());
    // The free revive counts as a bought one, so the next in the same run is priced at 1 << 1, or
    // 2.
    EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
    EXPECT_EQ(manager->Top(), play);
    EXPECT_TRUE(Showing(play));
}

TEST_F(ReviveTest, ShortOfGemsTheGemsPromptHoldsTheOfferAndClosingItNeverHangsTheRun) {
    SaveData::SetGems(0);
    TempData::BoughtResurrectionsThisRun = 1;  // price 2
    Crash();
    test::StepFrames(20);
    revive->ButtonSaveMeBig->onClick.Invoke();
    MenuNotEnoughGems* prompt = manager->m_MenuNotEnoughGems;
    ASSERT_TRUE(prompt && prompt->IsPanelShowing()) << "the gems prompt for the price";
    test::StepFrames(60 * 5);  // the prompt holds the countdown
    EXPECT_EQ(Ends(), 0);
    revive->BackButtonOnClick();  // refused while it shows
    EXPECT_EQ(Ends(), 0);
    SaveData::SetGems(3);  // bought in the prompt
    // Nothing is pressed here: the offer notices the gems by itself within two frames, takes its 2
    // and leaves 1.
    test::StepFrames(2);
    EXPECT_EQ(Count("OnMenuResurrect"), 1);
    EXPECT_EQ(SaveData::Gems(), 1);
    EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 2);
    EXPECT_EQ(manager->Top(), play);
    EXPECT_FALSE(MenuResurrection::InResMenu);
    manager->HideNotEnoughGemsMenu();
    test::StepFrames(60 * 4);
    EXPECT_EQ(Ends(), 1) << "the revive stopped the countdown";

    // Closed without a purchase: the countdown goes on and gives up; the run never hangs.
    SaveData::SetGems(0);
    // The second crash clears the record, so the counts below belong to this offer alone. Two
    // revives are on the count by now, which makes its price 4.
    Crash();
    test::StepFrames(20);
    revive->ButtonSaveMeBig->onClick.Invoke();
    ASSERT_TRUE(prompt->IsPanelShowing());
    test::StepFrames(60);
    manager->HideNotEnoughGemsMenu();
    test::StepFrames(60 * 4);
    EXPECT_EQ(Count("SendToDeathMenu"), 1);
    // 10 gems would cover the price of 4, so the full balance shows that the ended offer no longer
    // watches it.
    SaveData::SetGems(10);  // a late purchase pays for nothing
    test::StepFrames(3);
    EXPECT_EQ(Count("OnMenuResurrect"), 0);
    EXPECT_EQ(SaveData::Gems(), 10);
}

// The stand-in's real video takes 5 s, longer than the countdown: the offer waits for its result.
TEST_F(ReviveTest, AReviveByTheRealFiveSecondVideoHoldsTheCountdownUntilItsResult) {
    auto& videos = engine::VideoAds::StandIn();
    PluginInterface::VendraAdsInstance();
    test::StepFrames(2);
    videos.SetReady(true);
    videos.SetVideoSeconds(5.0f);
    Crash();
    test::StepFrames(20);
    revive->ButtonWatchVid->onClick.Invoke();
    ASSERT_TRUE(videos.showing());
    // The video lasts 300 frames: 240 leave it on screen, and the 120 further down carry it past
    // its end.
    test::StepFrames(60 * 4);
    EXPECT_EQ(Ends(), 0) << "no give-up while the video plays";
    revive->BackButtonOnClick();
    EXPECT_EQ(Ends(), 0) << "nor by the back key";
    test::StepFrames(60 * 2);
    EXPECT_FALSE(videos.showing());
    EXPECT_EQ(Count("OnMenuResurrect"), 1);
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(manager->Top(), play);
    test::StepFrames(60 * 4);
    EXPECT_EQ(Ends(), 1) << "the revive stopped the countdown";
    // The video revive counts in all three of the run's revive counters; a new run clears the
    // two video counts (the bought count is the runner's to clear).
    EXPECT_EQ(TempData::ResurrectionsThisRun, 1);
    EXPECT_EQ(TempData::FreeResurrectionsThisRun, 1);
    EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
    TempData::ResetData();
    EXPECT_EQ(TempData::ResurrectionsThisRun, 0);
    EXPECT_EQ(TempData::FreeResurrectionsThisRun, 0);
    EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
}

TEST_F(ReviveTest, AReviveVideoWhoseResultNeverComesStopsHoldingTheOffer) {
    test::SilentVideoAds& silent = test::SilentVideoAds::Install();
    PluginInterface::VendraAdsInstance()->SetVideoKey("1234567");
    Crash();
    test::StepFrames(20);
    revive->ButtonWatchVid->onClick.Invoke();
    ASSERT_EQ(silent.shows, 1);
    engine::World::SendApplicationFocus(false);  // the video's screen
    test::StepFrames(60 * 10);
    EXPECT_EQ(Ends(), 0) << "held while the video is away";
    engine::World::SendApplicationFocus(true);
    test::StepFrames(60 * 4);
    EXPECT_EQ(Ends(), 0) << "its result may still come";
    revive->BackButtonOnClick();
    EXPECT_EQ(Ends(), 0);
    // With the 240 frames above this makes 6 s, one past the wait, so the countdown has run on for
    // only about a second and has not ended.
    test::StepFrames(60 * 2);  // five seconds with the focus back: no result will come
    EXPECT_FALSE(revive->videoInFlight);
    EXPECT_EQ(Ends(), 0);
    test::StepFrames(60 * 3 + 10);  // the countdown goes on from where it stood, and runs out
    EXPECT_EQ(Count("SendToDeathMenu"), 1);
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(TempData::ResurrectionsThisRun, 0);
}

TEST_F(ReviveTest, AVideoResultAfterTheGiveUpChangesNothing) {
    Crash();
    test::StepFrames(20);
    revive->BackButtonOnClick();
    ASSERT_EQ(Count("SendToDeathMenu"), 1);
    // A copy, not a reference, so any push or pop by the late result shows in the comparison at
    // the end.
    const auto stack = manager->MenuStack;
    // The reward type is set by hand so that the watched event is one for a revive, not one the
    // offer could ignore for its type.
    VideoRewardHelper::lastVideoRewardType = RewardType::Resurrection;
    PluginInterface::VendraAdsManager::OnVideoWatched.Invoke(true);
    test::StepFrames(3);
    EXPECT_EQ(Count("OnMenuResurrect"), 0);
    EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 0);
    EXPECT_EQ(manager->MenuStack, stack);
}

TEST_F(ReviveTest, TheRegionalOfferIsByVideoOnEveryReviveWithTheLastCatBeside) {
    engine::Prefs::SetInt("isGermany", 1);
    // The ordinary offer changes its buttons after the first revive; counts 0 and 2 show that this
    // one does not.
    for (int bought : {0, 2}) {
        TempData::BoughtResurrectionsThisRun = bought;
        Crash();
        EXPECT_TRUE(On(revive->ButtonWatchVid)) << bought;
        EXPECT_FALSE(On(revive->ButtonSaveMe));
        EXPECT_FALSE(On(revive->ButtonSaveMeBig));
        EXPECT_FALSE(On(revive->ButtonVideoBig));
        EXPECT_TRUE(On(revive->ButtonBuyLastChar));
        EXPECT_FALSE(revive->currentGemsObj->activeSelf());
        manager->PopMenu();
    }
    // The overlay holds the countdown while it shows.
    Crash();
    test::StepFrames(20);
    revive->ButtonBuyLastChar->onClick.Invoke();
    ASSERT_TRUE(manager->m_BuyLastChar->IsPanelShowing());
    test::StepFrames(60 * 5);
    EXPECT_EQ(Ends(), 0);
    manager->HideMenuBuyLastChar();
    test::StepFrames(60 * 4);
    EXPECT_EQ(Count("SendToDeathMenu"), 1);
    engine::Prefs::DeleteKey("isGermany");
}

TEST_F(ReviveTest, BackKeyIsRefusedDuringTheScaleInAndGivesUpAfter) {
    Crash();
    // The press and release take 2 of the scale-in's 18 frames; the 20 frames that follow finish
    // it.
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(Ends(), 0);
    test::StepFrames(20);
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(Count("SendToDeathMenu"), 1);
    // One cue for two presses: the refused press did not stop the countdown sound.
    EXPECT_EQ(Count("cue:StopSaveMeCountdown"), 1);
}

TEST_F(ReviveTest, WithoutAVideoTheOfferSaysSoUnlessABoxIsUp) {
    std::vector<std::string> boxes;
    // Both hooks hold references to this test's local variables, so changing dialog later changes
    // what the offer sees.
    RunHooks::ShowMessage = [&](const std::string& t, const std::string& m) { boxes.push_back(t + "|" + m); };
    bool dialog = false;
    RunHooks::IsShowingDialog = [&] { return dialog; };
    Crash();
    revive->WatchVidPressed();
    EXPECT_EQ(boxes, std::vector<std::string>{"Video Advert|No Video Available"});
    EXPECT_FALSE(revive->watchingVideo);
    dialog = true;
    revive->WatchVidPressed();
    EXPECT_EQ(boxes.size(), 1u);
}
