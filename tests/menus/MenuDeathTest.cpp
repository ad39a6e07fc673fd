// The run-end menu: the coin choice pays a run once, the run counts once, the multiplier
// offer, the advert cadence, the tally, the back order; the gift boxes pay once; the
// buy-last-cat overlay.
#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/platform/VideoAds.h"
#include "engine/ui/UIItems.h"
#include "menus/MenuBuyLastChar.h"
#include "menus/MenuDeath.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuNotEnoughGems.h"
#include "player/SaveData.h"
#include "services/PluginInterface.h"
#include "services/VendraAdsManager.h"
#include "services/VideoRewardHelper.h"
#include "tests/menus/MenuTestFixture.h"

// Shared steps for tests that begin at the end of a run. The menus, the recorded calls and the key
// presses come from the base fixture.
class RunEndTest : public MenuTest {
protected:
    // A finished run of some coins, its run-end menu shown as the run shows it.
    void EndRun(int coins, float score = 1234.0f, int distance = 321) {
        // The reset comes first, because it would otherwise wipe the figures set below.
        TempData::ResetData();
        TempData::CoinsCollectedOnRun = coins;
        TempData::ScoreThisRun = score;
        TempData::DistanceThisRun = distance;
        manager->OnDeathMenuShow();
        Take();
    }
    // Reads the state within the hierarchy, whereas checks on activeSelf look at the object's own
    // flag.
    bool On(engine::Component* c) const { return c->sceneObject()->activeInHierarchy(); }
};

TEST_F(RunEndTest, ARunsCoinsArePaidOnceWhateverComesBackToTheMenu) {
    SetCoins(100);
    EndRun(40);
    test::StepFrames(150);  // the block lifts, the tally runs
    EXPECT_EQ(SaveData::Coins(), 100) << "not in the balance before the claim";
    // The claim goes through the button to cover its wiring; the repeat further down calls the
    // handler directly.
    death->collectCoinsBtn->onClick.Invoke();
    EXPECT_EQ(SaveData::Coins(), 140);
    EXPECT_TRUE(death->coinsClaimed);

    // The top bar's plus opens the store page over the menu; its back shows the menu again.
    death->GemClick();
    test::StepFrames(30);
    EXPECT_EQ(Count("EndGame"), 1);
    ASSERT_NE(manager->Top(), death) << "the store page";
    EXPECT_EQ(NMenuManager::PrevMenu, "Level Complete");
    PressKey(engine::KeyCode::Escape);
    test::StepFrames(40);
    ASSERT_EQ(manager->Top(), death);
    EXPECT_TRUE(Showing(death));
    EXPECT_TRUE(death->coinsClaimed) << "the coin choice stays closed";
    // coinsClaimed outlives the trip to the store, so this second collect adds nothing to the 140.
    death->CollectCoins();
    EXPECT_EQ(SaveData::Coins(), 140);
    EXPECT_NEAR(death->ButtonPanel->transform()->localPosition().x, -16.0f, 1e-3f);
}

TEST_F(RunEndTest, TheRunCountsOnceAndTheAdvertsFollowTheRunsNotTheShows) {
    // The saved counter may already hold runs, so the check is on the increase.
    const int runs = SaveData::TotalRuns();
    std::vector<int> requests;
    for (int run = 1; run <= 8; ++run) {
        EndRun(5);
        // The request counter is cumulative over the eight runs: it goes from 2 to 4 on the third
        // run, which asks twice, and stays at 4 on the fourth.
        requests.push_back(death->interstitialRequests);
        death->Show();  // shown again in the same run: nothing more is counted
        death->Show();
        EXPECT_EQ(death->interstitialRequests, requests.back());
    }
    EXPECT_EQ(SaveData::TotalRuns(), runs + 8);
    EXPECT_EQ(death->GameCount, 8);
    // Interstitials on the 1st to 3rd and 5th to 7th shows, none on the 4th and 8th; the 3rd
    // lifetime run asks once more.
    EXPECT_EQ(requests, (std::vector<int>{1, 2, 4, 4, 5, 6, 7, 7}));
}

TEST_F(RunEndTest, TheMultiplierGrowsWithEachCollectAndAWatchedVideoBringsItBack) {
    BuildVideoRewardHelper(manager->transform()->parent()->sceneObject());
    test::StepFrames(1);
    // The multiplier needs both a connection and a ready video; lacking either, it shows a message
    // instead of playing.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto& videos = engine::VideoAds::StandIn();
    // Called for its side effect, the result being dropped; the two frames after it let the
    // service start before a video is announced as ready.
    PluginInterface::VendraAdsInstance();
    test::StepFrames(2);
    videos.SetReady(true);
    std::vector<std::string> offers;
    for (int run = 0; run < 5; ++run) {
        // Each offer is read before the collect that moves the multiplier one step on: 10 coins
        // are offered as 20, 30, 50 and 100, and the last step repeats.
        EndRun(10);
        offers.push_back(death->coinMultiplyValue->text() + "=" + death->coinsCollectedMultiplier->text());
        death->CollectCoins();
    }
    EXPECT_EQ(offers, (std::vector<std::string>{"x2=20", "x3=30", "x5=50", "x10=100", "x10=100"}));

    // Drops what the five collects paid, so the balance below is the payout alone.
    SetCoins(0);
    EndRun(10);
    videos.SetNextResult(engine::ShowResult::Skipped);
    death->multiplyCoinsBtn->onClick.Invoke();
    // The video's result arrives over the following frames and not within the click.
    test::StepFrames(5);
    EXPECT_FALSE(death->coinsClaimed) << "a skipped video leaves collect";
    EXPECT_EQ(SaveData::Coins(), 0);
    videos.SetNextResult(engine::ShowResult::Finished);
    // The skipped video has not used up the offer: the same run can try again at x10, and 10 * 10
    // = 100 is paid.
    death->MultiplyCoins();
    test::StepFrames(5);
    EXPECT_TRUE(death->coinsClaimed);
    EXPECT_EQ(SaveData::Coins(), 100) << "the x10 on offer";
    death->CollectCoins();  // the multiplied payout is not credited again
    EXPECT_EQ(SaveData::Coins(), 100);
    EndRun(10);
    // Finishing the video puts the multiplier back to its first step, where plain collects had
    // kept raising it.
    EXPECT_EQ(death->coinMultiplyValue->text(), "x2");
}

TEST_F(RunEndTest, WithoutConnectionOrVideoTheMultiplierSaysSoAndCollectStays) {
    std::vector<std::string> boxes;
    // Collects title and text of each message box in order, so one comparison covers both refusals
    // and shows that no further box appeared.
    RunHooks::ShowMessage = [&](const std::string& t, const std::string& m) { boxes.push_back(t + "|" + m); };
    EndRun(10);
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    death->MultiplyCoins();
    // With the connection restored, the missing video is the one obstacle left, which gives the
    // second message.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::VideoAds::StandIn().SetReady(false);
    death->MultiplyCoins();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Video Advert|No Internet Connection",
                                               "Video Advert|No Video Available"}));
    // Neither refusal closes the coin choice, so the player can still take the plain coins.
    EXPECT_FALSE(death->coinsClaimed);
}

TEST_F(RunEndTest, TheTallyCountsUpOnceAndShowsTheFinalFiguresAfter) {
    SetCoins(1000);
    EndRun(250, 5000.0f, 1234);
    EXPECT_EQ(death->ScoreValue->text(), "0");
    EXPECT_EQ(death->DistanceValue->text(), "0m");
    // The slide returns at once: the count starts 0.4 s after the show, as the panels settle.
    test::StepFrames(22);
    EXPECT_EQ(death->ScoreValue->text(), "0");
    test::StepFrames(6);
    EXPECT_NE(death->ScoreValue->text(), "0") << "counting 0.45 s after the show";
    EXPECT_NE(death->ScoreValue->text(), "5,000");
    test::StepFrames(240);
    EXPECT_EQ(death->ScoreValue->text(), "5,000");
    EXPECT_EQ(death->DistanceValue->text(), "1,234m");
    EXPECT_EQ(death->CoinsValue->text(), "250");
    // The total already includes the unclaimed coins: 1000 + 250, while the saved balance waits
    // for the claim.
    EXPECT_EQ(death->TotalCoins->text(), "1,250");
    // Set by the first tally. Later shows in the same run go straight to the final figures.
    EXPECT_TRUE(TempData::HasSeenDeathScreenThisRun);
    death->Show();
    test::StepFrames(30);
    EXPECT_EQ(death->ScoreValue->text(), "5,000") << "at once on a later show";
    EXPECT_TRUE(death->DeathText->text().size() > 0);
}

TEST_F(RunEndTest, BackFromTheStorePageItTellsTheSameRunAndStillPaysItsCoins) {
    // As the run controller's end of game does, which the store path calls first.
    RunHooks::EndGame = [this] {
        calls.push_back("EndGame");
        // Clearing the distance here means the menu can show 191m again only from what it kept
        // itself, not from the run's data.
        TempData::DistanceThisRun = 0;
    };
    SetCoins(1000);
    EndRun(250, 5000.0f, 191);
    test::StepFrames(300);  // the whole tally
    // Reads the labels afresh on each call, so the list stored now can be compared with the one
    // after the return.
    auto figures = [&] {
        return std::vector<std::string>{death->ScoreValue->text(), death->DistanceValue->text(),
                                        death->CoinsValue->text(), death->TotalCoins->text(),
                                        death->DeathText->text()};
    };
    const std::vector<std::string> tallied = figures();
    EXPECT_EQ(tallied[1], "191m");
    EXPECT_EQ(tallied[3], "1,250") << "the balance with the run's coins";

    death->CoinClick();
    test::StepFrames(30);
    ASSERT_NE(manager->Top(), death) << "the store page";
    PressKey(engine::KeyCode::Escape);
    test::StepFrames(60);
    ASSERT_EQ(manager->Top(), death);
    EXPECT_EQ(figures(), tallied);

    death->collectCoinsBtn->onClick.Invoke();
    EXPECT_EQ(SaveData::Coins(), 1250);
    // The claim moves the 250 coins into the balance, but the label counted them beforehand and
    // must not add them twice.
    EXPECT_EQ(death->TotalCoins->text(), "1,250");
}

TEST_F(RunEndTest, BackDoesNothingBeforeTheClaimThenClosesWhatIsOpenThenGoesHome) {
    EndRun(10);
    test::StepFrames(30);
    // Before the coin choice is made, back is ignored, so the player cannot leave and lose the
    // coins by accident.
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(manager->Top(), death);
    death->CollectCoins();
    death->fullScreenHouseAd->SetActive(true);
    // One press closes one layer: this one takes the house advert away and leaves the menu on top;
    // the next ends the run and goes home.
    PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(death->fullScreenHouseAd->activeSelf());
    EXPECT_EQ(manager->Top(), death);
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(Count("EndGame"), 1);
    // The whole stack is compared, so a run-end menu left beneath the main one would fail here.
    EXPECT_EQ(manager->MenuStack, std::vector<IMenu*>{main});
    EXPECT_TRUE(Showing(main));
}

TEST_F(RunEndTest, PlayResetsTheRunAndLeavesForCharacterSelect) {
    EndRun(10);
    test::StepFrames(30);
    death->PlayButton->onClick.Invoke();
    EXPECT_EQ(Count("EndGame"), 1);
    EXPECT_EQ(Count("cue:TryAgain"), 1);
    // Play resets the run's data, so the 10 coins of the old run do not carry over into the next.
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 0);
    EXPECT_FALSE(Showing(death));
}

// ---------------------------------------------------------------- gift boxes

TEST_F(RunEndTest, AGiftBoxPaysOnceAndShowsItsRewardUntilTheNextShow) {
    SetCoins(0);
    manager->DisplayGiftBoxMenu();
    test::StepFrames(30);
    EXPECT_TRUE(gift->tapText->activeSelf());
    EXPECT_FALSE(On(gift->continueBtn));
    // Scripted numbers replace the random draws and fix the prize; they have to be queued before
    // the tap that draws them.
    engine::Random::ScriptInts({500000, 0});  // 500 coins
    gift->tapBtn->onClick.Invoke();
    gift->TapClick();  // a second tap pays nothing
    EXPECT_EQ(SaveData::Coins(), 500);
    EXPECT_FALSE(gift->tapText->activeSelf());
    // A fatal check, because the lines below dereference the reward.
    ASSERT_TRUE(gift->reward);
    EXPECT_EQ(gift->reward->transform()->parent(), gift->BoxHolder->transform());
    // The continue button and the caption appear with a delay; 70 frames are about 1.2 s.
    test::StepFrames(70);
    EXPECT_TRUE(On(gift->continueBtn));
    EXPECT_TRUE(gift->youWon->activeSelf());
    // The model is still being scaled, so the wide tolerance accepts anything from 0.15 to 1.05.
    EXPECT_NEAR(gift->reward->transform()->localScale().x, 0.6f, 0.45f) << "growing";
    // The plain pointer is taken now because Show empties the reward field.
    engine::SceneObject* model = gift->reward.get();
    gift->Show();
    test::StepFrames(1);
    EXPECT_FALSE(gift->reward);
    EXPECT_TRUE(model->pendingDestroy() || !engine::World::Find("SmallCoinPrefab(Clone)"));
    EXPECT_TRUE(gift->tapText->activeSelf());
}

TEST_F(RunEndTest, TheJackpotShowsItsAnimationAndNoModel) {
    SetCoins(0);
    manager->DisplayGiftBoxMenu();
    // A first draw of 0 is the jackpot of 100000 coins. It swaps the box animation for its own and
    // creates no reward model.
    engine::Random::ScriptInts({0});
    gift->TapClick();
    EXPECT_EQ(SaveData::Coins(), 100000);
    EXPECT_FALSE(gift->reward);
    EXPECT_TRUE(gift->jackpotAnimation->sceneObject()->activeSelf());
    EXPECT_FALSE(gift->boxAnimation->sceneObject()->activeSelf());
}

TEST_F(RunEndTest, BackBeforeTheTapLeavesTheBoxUnopened) {
    manager->DisplayGiftBoxMenu();
    // The three token counts are summed so that a token of whichever kind would show up as a
    // difference.
    const int tokens = SaveData::TokenOne() + SaveData::TokenTwo() + SaveData::TokenThree();
    const int coins = SaveData::Coins();
    PressKey(engine::KeyCode::Escape);
    test::StepFrames(30);
    EXPECT_EQ(manager->Top(), main);
    EXPECT_EQ(SaveData::TokenOne() + SaveData::TokenTwo() + SaveData::TokenThree(), tokens);
    EXPECT_EQ(SaveData::Coins(), coins);
}

TEST_F(RunEndTest, TheMegaBoxPaysThreeRewardsOnceSideBySide) {
    SaveData::SetGems(0);
    manager->PushMegaGiftBoxMenu(true);
    // Two numbers go to each of the three rewards, and each pair yields one gem.
    engine::Random::ScriptInts({900000, 1, 900000, 1, 900000, 1});  // three gems
    mega->TapClick();
    mega->TapClick();
    EXPECT_EQ(SaveData::Gems(), 3);
    // Unlike the single box, the mega box offers continue without waiting for the reveal.
    EXPECT_TRUE(On(mega->continueBtn)) << "at once";
    ASSERT_TRUE(mega->reward1 && mega->reward2 && mega->reward3);
    EXPECT_FLOAT_EQ(mega->reward1->transform()->localPosition().x, -0.5f);
    EXPECT_FLOAT_EQ(mega->reward3->transform()->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(mega->reward2->transform()->localPosition().y, 0.35f);
    EXPECT_TRUE(mega->starburst->activeSelf());
    test::StepFrames(70);
    EXPECT_FALSE(mega->starburst->activeSelf());
    mega->Show();
    // Show clears the three rewards together, so the next box starts empty.
    EXPECT_FALSE(mega->reward1 || mega->reward2 || mega->reward3);
}

// ---------------------------------------------------------------- the last cat

TEST_F(RunEndTest, TheLastCatSellsForExactly500GemsAndIsChosen) {
    MenuBuyLastChar* buy = manager->m_BuyLastChar;
    ASSERT_TRUE(buy);
    // One gem short of the price, the closest balance that must be refused.
    SaveData::SetGems(499);
    manager->DisplayMenuBuyLastChar();
    EXPECT_EQ(buy->costText->text(), "500");
    EXPECT_TRUE(buy->Gem->activeSelf());
    buy->ButtonBuy->onClick.Invoke();
    EXPECT_FALSE(buy->IsPanelShowing()) << "closed at once for the gems prompt";
    EXPECT_TRUE(manager->m_MenuNotEnoughGems->IsPanelShowing());
    // The prompt is dismissed before the second attempt, so that only the purchase overlay is in
    // play.
    manager->HideNotEnoughGemsMenu();
    EXPECT_FALSE(SaveData::CharacterTwelveUnlocked());

    SaveData::SetGems(500);
    manager->DisplayMenuBuyLastChar();
    buy->BuyOnClick();
    EXPECT_EQ(SaveData::Gems(), 0);
    EXPECT_TRUE(SaveData::CharacterTwelveUnlocked());
    // Characters are numbered from zero, so the twelfth has index 11.
    EXPECT_EQ(SaveData::CurrentCharacter(), 11);
    EXPECT_TRUE(buy->IsPanelShowing());
    buy->BuyOnClick();
    EXPECT_EQ(SaveData::Gems(), 0);
    // The label and the gem icon are brought up to date on the following frame, not in the click.
    test::StepFrames(1);
    EXPECT_EQ(buy->costText->text(), "Purchased");
    EXPECT_FALSE(buy->Gem->activeSelf());
    buy->ButtonClose->onClick.Invoke();
    test::StepFrames(30);
    EXPECT_FALSE(buy->IsPanelShowing());
}
