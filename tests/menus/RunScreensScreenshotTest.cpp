// What a run puts over the game besides the HUD, in a real window (under Xvfb in the suite): the
// drop-down notices of a finished mission and of a collected letter, the coins prompt over the
// pause menu, the gems prompt over the revive offer, and at the third run's end the interstitial
// placeholder and the two rating prompts. Reached by taps and keys where the player has them;
// each is checked in the draw list and kept beside the build (hud-*.png, *-prompt.png, ...).
#include <string>

#include "engine/platform/ServiceOverlayView.h"
#include "engine/platform/VideoAds.h"
#include "engine/prefs/Prefs.h"
#include "menus/MenuBuyLastChar.h"
#include "menus/MenuDeath.h"
#include "menus/MenuNotEnoughCoins.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/MenuOptions.h"
#include "menus/MenuPause.h"
#include "menus/MenuPlay.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "player/Mission.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "services/RatePrompts.h"
#include "services/VideoRewardHelper.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Rect;
using test::OnScreen;

// Lets a run play by itself up to the moment something is laid over it, then checks that screen in
// the draw list and keeps a picture. Each test waits for the run to be in play, sets the coins,
// gems or counters its case needs, raises the screen by a tap, a key, a crash or a direct call,
// and steps some frames before looking. The save is written before the scene loads, from fields
// that derived fixtures change in their constructors. Once a screen is up, many checks ask whether
// the buttons under it still answer a tap, since a covered menu must wait.
class RunScreens : public test::GameScreenshot {
protected:
    // Autoplay is chosen in the constructor so that it is in place before set-up; the tests can
    // then wait for a run without tapping a play button.
    RunScreens() { options.autoplay = true; }
    // Written before the scene so that the game starts with these values. With the tutorial done,
    // the pause menu also shows its home button, which two of the tests look for.
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCompletedResTutorial(reviveTutorialDone);
        SaveData::SetTotalRuns(runsBefore);
    }
    static NMenuManager& Menus() { return *NMenuManager::Manager; }
    // The last place on the stack is not enough, as a menu can be there with its panel hidden.
    // Being static, it can be called from the captureless lambdas given to StepUntil.
    static bool Top(IMenu* m) { return Menus().Top() == m && m->IsPanelShowing(); }
    void Running() {
        // Waits for the state and not for a fixed time, giving up after 600 steps.
        ASSERT_TRUE(StepUntil([] { return TempData::GameState == GameState::Playing; }, 600));
    }
    // A crash, as an obstacle gives it; the revive offer comes up after the death animation.
    void Crash() {
        Step(30);
        GamePlayer::m_GamePlayer->KillPlayer(false, nullptr, true);
        ASSERT_TRUE(StepUntil([] { return Top(Menus().m_MenuResurrection); }, 200)) << "the revive offer";
        // The wait ends as soon as the panel shows; these extra frames let it settle before a test
        // taps or measures it.
        Step(30);
    }
    // Finds a service overlay by its path below the overlay root. No root, no such child and a
    // child hidden by itself or by a parent all give nullptr, so a test can read nullptr as "not
    // showing". Tap takes the path from the root's own name instead, as in
    // ServiceOverlays/Interstitial/Close.
    static engine::SceneObject* Overlay(const std::string& path) {
        engine::SceneObject* root = engine::ServiceOverlayView::root();
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t && t->sceneObject()->activeInHierarchy() ? t->sceneObject() : nullptr;
    }
    // Both fields are read in BeforeScene, so a derived fixture has to set them in its
    // constructor; a change in a test body comes too late.
    int runsBefore = 0;
    bool reviveTutorialDone = true;
};

TEST_F(RunScreens, TheHudDropsDownAMissionNoticeAndTheDailyLetter) {
    Running();
    Step(60);
    MenuPlay* hud = Menus().GetPlayMenu();
    const Rect resting = Bounds(
        hud->NotificationObject->transform()->Find("Back")->sceneObject()->GetComponent<engine::UISprite>());
    // Two resting states pass: a panel that is not drawn, which has zero width, or one whose lower
    // edge is at or above 960, the top of the screen. Heights grow upward here.
    EXPECT_TRUE(resting.width == 0.0f || resting.y >= 960.0f) << "the notice rests above the screen";
    // As the daily task code tells of a finished task.
    Menus().SendNotification("Mission Complete!", "Collect 50 coins in one run");
    Step(45);
    Shot("hud-notification");
    ExpectText(hud->NotificationTitle, "Mission Complete!");
    ExpectText(hud->NotificationDescription, "Collect 50 coins in one run");
    const Rect back = Bounds(
        hud->NotificationObject->transform()->Find("Back")->sceneObject()->GetComponent<engine::UISprite>());
    EXPECT_TRUE(OnScreen(back));
    for (const engine::UILabel* l : {hud->NotificationTitle, hud->NotificationDescription}) {
        const Rect r = Bounds(l);
        // Both labels must lie wholly inside the panel, edges included, so text too long for the
        // drop-down fails here.
        EXPECT_TRUE(r.x >= back.x && r.xMax() <= back.xMax() && r.y >= back.y && r.yMax() <= back.yMax())
            << l->text() << " outside its panel";
    }
    EXPECT_FALSE(test::Overlap(Bounds(hud->NotificationTitle), Bounds(hud->NotificationDescription)));
    EXPECT_FALSE(test::Overlap(back, Bounds(hud->PauseButton))) << "over the pause button ";
    ExpectDrawn({hud->ScoreText, hud->CoinText});

    // Then a letter of the day's word, in the same drop-down once the notice has gone up.
    Menus().SendLetterNotification();
    // Sent while the first notice may still be down, so the letter has to wait its turn; the
    // word's text turning non-empty marks the moment it comes up.
    ASSERT_TRUE(StepUntil([&] { return !hud->WordBlack->text().empty(); }, 600));
    Step(45);
    Shot("hud-letter");
    ExpectDrawn({hud->WordBlack});
    // The two kinds of notice share one panel, so the mission title must be cleared or it would
    // stand behind the word.
    EXPECT_EQ(hud->NotificationTitle->text(), "");
    // Compared with the panel as measured for the first notice, and sideways only, since both come
    // down in the same place across the screen.
    const Rect word = Bounds(hud->WordBlack);
    EXPECT_TRUE(word.x >= back.x && word.xMax() <= back.xMax()) << "the word inside its panel";
}

TEST_F(RunScreens, ASkipTooDearOnThePauseMenuAsksForCoins) {
    Running();
    Step(60);
    SaveData::Coins();
    SaveData::SetCoins(0);
    Tap("PauseButton", 40);
    ASSERT_TRUE(Top(Menus().m_MenuPause));
    Tap("SkipMissionButton", 30);
    Shot("pause-coins-prompt");
    auto* prompt = Menus().m_MenuNotEnoughCoins;
    ASSERT_TRUE(prompt->Panel->activeInHierarchy());
    ExpectDrawn({prompt->title, prompt->cost1, prompt->cost2, prompt->cost3});
    // With no coins the shortfall is the whole price. The price is taken from mission A, so the
    // tap by name is expected to land on that mission's skip button.
    const int price = Mission::MissionList[static_cast<size_t>(Mission::CurrentMissionA)].Cost();
    ExpectText(prompt->needAmountTxt, "you need " + std::to_string(price) + " more coins");
    // The prompt stands over the pause menu: the pause buttons are under it, not tappable.
    EXPECT_FALSE(Tappable("ResumeButton"));
}

TEST_F(RunScreens, ARevivePaidInGemsNotOwnedAsksForGems) {
    Running();
    SaveData::SetGems(0);
    // Set before the crash so that the offer opens with it: one revive already bought makes this
    // one cost 2 gems, and with 0 owned the prompt asks for 2 more.
    TempData::BoughtResurrectionsThisRun = 1;  // the free revive was used
    Crash();
    MenuResurrection* revive = Menus().m_MenuResurrection;
    ASSERT_EQ(revive->resurrectionCost, 2);
    // The offer has two save buttons, and the test takes whichever answers a tap, the big one
    // first.
    Tap(Tappable("ButtonSaveMeBig") ? "ButtonSaveMeBig" : "ButtonSaveMe", 30);
    Shot("revive-gems-prompt");
    auto* prompt = Menus().m_MenuNotEnoughGems;
    ASSERT_TRUE(prompt->Panel->activeInHierarchy());
    ExpectDrawn({prompt->title, prompt->cost1, prompt->cost2, prompt->cost3});
    ExpectText(prompt->needAmountTxt, "you need 2 more gems");
    EXPECT_EQ(SaveData::Gems(), 0);
}

TEST_F(RunScreens, AHeadStartTooDearSaysSoOverTheRun) {
    Running();
    SaveData::Coins();
    SaveData::SetCoins(0);
    MenuPlay* hud = Menus().GetPlayMenu();
    ExpectButton(hud->boostBuy, "BOOST 2000");
    ExpectButton(hud->boostAd, "FREE BOOST");
    EXPECT_FALSE(test::Overlap(Bounds(hud->boostBuy), Bounds(hud->boostAd)));
    Tap("BoostBuy", 10);
    Shot("hud-boost-no-coins");
    ASSERT_TRUE(hud->noCoinsBoost->activeInHierarchy());
    ExpectText(hud->noCoinsBoost->GetComponent<engine::UILabel>(), "Not enough coins!");
    // The refused boost must leave the balance at 0, not take it to -2000.
    EXPECT_EQ(SaveData::Coins(), 0);
}

TEST_F(RunScreens, TheOptionsOpenOverThePauseMenuAndCloseBackToIt) {
    Running();
    Step(60);
    Tap("PauseButton", 40);
    ASSERT_TRUE(Top(Menus().m_MenuPause));
    Tap("SettingsButton", 60);
    MenuOptions* options = Menus().m_MenuSettings;
    ASSERT_TRUE(Top(options));
    Shot("pause-options");
    ExpectText(LabelUnder(options->bottomPanel, "Title"), "OPTIONS");
    ExpectButton(options->TermsBtn, "Terms of Service");
    ExpectButton(options->PrivacyBtn, "Privacy Policy");
    ExpectButton(options->EmailBtn, "Contact Us");
    ExpectButton(options->CloseButton);
    ExpectText(options->versionText, "v " + engine::Application::version());
    ExpectDrawn({options->SoundToggle->onObject->GetComponentInChildren<engine::UILabel>()});
    // The options stand over the pause menu: nothing of it answers a tap.
    for (const char* covered : {"ResumeButton", "HomeButton", "SettingsButton"})
        EXPECT_FALSE(Tappable(covered));
    EXPECT_EQ(TempData::GameState, GameState::Pause) << "the run stays paused";

    Tap("CloseButton", 60);
    ASSERT_TRUE(Top(Menus().m_MenuPause)) << "back to the pause menu";
    // The same name that failed under the options answers again, which shows that it was covered
    // before and not merely misspelt.
    EXPECT_TRUE(Tappable("ResumeButton"));
}

TEST_F(RunScreens, MainMenuOnThePauseMenuAsksFirstAndResumeCountsDown) {
    Running();
    Step(60);
    Tap("PauseButton", 40);
    Tap("HomeButton", 30);
    Shot("pause-home-question");
    ASSERT_TRUE(QVMsgBox::IsShowingDialog());
    QVMsgBox* box = QVMsgBox::Instance();
    ExpectText(box->MainTextLabel.get(), "return to the title screen?");
    ExpectButton(box->ButtonYes.get(), "YES");
    ExpectButton(box->ButtonNo.get(), "NO");
    EXPECT_FALSE(test::Overlap(Bounds(box->ButtonYes.get()), Bounds(box->ButtonNo.get())));
    // The question's lower edge is compared with the button's upper edge, as y grows upward.
    EXPECT_GT(Bounds(box->MainTextLabel.get()).y, Bounds(box->ButtonYes.get()).yMax())
        << "the question above";
    EXPECT_FALSE(Tappable("ResumeButton")) << "the pause menu waits under the question";

    // No keeps the run; resume counts three, two, one over the frozen run.
    Tap("ButtonNo", 30);
    ASSERT_TRUE(Top(Menus().m_MenuPause));
    // Long enough for the pause menu to slide out, short enough to be still inside the countdown,
    // so the play menu is on top with its number drawn.
    Tap("ResumeButton", 45);
    MenuPlay* hud = Menus().GetPlayMenu();
    Shot("hud-resume-countdown");
    ASSERT_TRUE(Top(hud));
    ExpectDrawn({hud->ResumeCountdownLabel});
    EXPECT_NE(TempData::GameState, GameState::Playing) << "still counting";
    EXPECT_FALSE(Tappable("PauseButton")) << "no pause while counting";
    ASSERT_TRUE(StepUntil([] { return TempData::GameState == GameState::Playing; }, 180));
    // Zero width means that the label is no longer drawn.
    EXPECT_EQ(Bounds(hud->ResumeCountdownLabel).width, 0.0f);
}

TEST_F(RunScreens, TheRunEndDoublesItsCoinsByAVideo) {
    // A one-second video keeps the wait for the result box well inside its 180 steps.
    engine::VideoAds::StandIn().SetVideoSeconds(1.0f);
    Running();
    Crash();
    // Set after the crash so that coins picked up by the autoplay do not change the sum: 40
    // doubled gives the 80 expected below.
    TempData::CoinsCollectedOnRun = 40;
    Key("Escape", 30);  // the give-up
    MenuDeath* death = Menus().m_MenuDeath;
    ASSERT_TRUE(StepUntil([] { return Overlay("Interstitial/Close") != nullptr; }, 120))
        << "the interstitial";
    Tap("ServiceOverlays/Interstitial/Close", 10);
    ASSERT_TRUE(StepUntil([&] { return Tappable("multiplyCoinsBtn"); }, 600)) << "the run-end menu's choice";
    // Read when the choice is already on offer. The balance must then rise by all 80, so the 40 of
    // the run have not been paid in before the tap.
    const int before = SaveData::Coins();
    Tap("multiplyCoinsBtn", 5);
    VideoRewardHelper* helper = VideoRewardHelper::Instance();
    const bool shown = StepUntil([&] { return helper->videoWatchedObject->activeInHierarchy(); }, 180);
    engine::VideoAds::StandIn().SetVideoSeconds(5.0f);
    ASSERT_TRUE(shown) << "the result box";
    Step(20);
    Shot("runend-video-doubled");
    ExpectText(helper->rewardText.get(), "You earned 80 coins");
    EXPECT_EQ(Bounds(helper->moreText.get()).width, 0.0f) << "no offer of another";
    ExpectButton(helper->okCloseButton.get(), "OK");
    EXPECT_EQ(Bounds(helper->okButton.get()).width, 0.0f);
    EXPECT_EQ(SaveData::Coins(), before + 80);
    EXPECT_FALSE(Tappable("HomeButton")) << "the run-end menu waits under the box";
    Tap("OkCloseButton", 20);
    EXPECT_FALSE(helper->videoWatchedObject->activeInHierarchy());
    EXPECT_TRUE(Top(death));
}

// Where revives are by video only, the revive offer sells the last cat instead of a gem revive.
class RegionalRevive : public RunScreens {
protected:
    // The base call writes the tutorial flags and the run count; the region is added to them, also
    // before the scene loads.
    void BeforeScene() override {
        RunScreens::BeforeScene();
        engine::Prefs::SetInt("isGermany", 1);
    }
};

TEST_F(RegionalRevive, TheLastCatTooDearAsksForGemsOverItsOffer) {
    Running();
    // Fewer gems than the price, but not none, so the prompt has to show the difference: at a
    // price of 500 it would ask for 380 more.
    SaveData::SetGems(120);
    Crash();
    Tap("ButtonBuyLastChar", 40);
    MenuBuyLastChar* offer = Menus().m_BuyLastChar;
    ASSERT_TRUE(offer->IsPanelShowing());
    Tap("ButtonBuy", 30);
    Shot("buylastchar-gems-prompt");
    auto* prompt = Menus().m_MenuNotEnoughGems;
    ASSERT_TRUE(prompt->Panel->activeInHierarchy());
    ExpectText(prompt->title, "Not Enough Gems");
    ExpectText(prompt->needAmountTxt,
               "you need " + std::to_string(MenuBuyLastChar::kPrice - 120) + " more gems");
    ExpectDrawn({prompt->cost1, prompt->cost2, prompt->cost3});
    ExpectButton(prompt->ButtonClose);
    // The offer makes way for the prompt, which takes the taps; the revive offer waits under it.
    EXPECT_FALSE(offer->IsPanelShowing());
    // The full path singles out the prompt's own close button from others of that name.
    EXPECT_TRUE(Tappable("MenuNotEnoughGems/MenuNotEnoughGemsPanel/ScaleParent/ButtonClose"));
    EXPECT_FALSE(Tappable("ButtonBuyLastChar"));
    EXPECT_EQ(SaveData::Gems(), 120) << "nothing paid";
    EXPECT_FALSE(SaveData::CharacterTwelveUnlocked());

    Tap("MenuNotEnoughGems/MenuNotEnoughGemsPanel/ScaleParent/ButtonClose", 40);
    EXPECT_FALSE(prompt->IsPanelShowing());
    // Closing the prompt leads back to the revive offer, not to the last-cat offer that raised it.
    EXPECT_TRUE(Top(Menus().m_MenuResurrection));
    EXPECT_TRUE(Tappable("ButtonBuyLastChar")) << "the revive offer again after the prompt";
}

// Leaves the revive tutorial undone, which makes the first offer a free one. The flag is changed
// in the constructor because BeforeScene reads it before the test body runs.
class FirstRevive : public RunScreens {
protected:
    FirstRevive() { reviveTutorialDone = false; }
};

TEST_F(FirstRevive, TheFirstReviveIsFreeWithATapHintAndNoCountdown) {
    Running();
    Crash();
    MenuResurrection* revive = Menus().m_MenuResurrection;
    Step(60);
    Shot("revive-first");
    // No gems and no earlier revive are set up here: the open tutorial alone brings the cost to 0,
    // where a second revive costs 2.
    EXPECT_EQ(revive->resurrectionCost, 0);
    ExpectButton(revive->ButtonSaveMeBig);
    ExpectDrawn({revive->tapAnim->GetComponent<engine::UISprite>()});
    EXPECT_FALSE(revive->timer->activeInHierarchy()) << "no countdown";
    EXPECT_FALSE(revive->GemsCostTextFront2->sceneObject()->activeInHierarchy()) << "no price";
    ExpectText(LabelUnder(revive->ScaleParent, "Title"), "Save Me!");
    // The hint points at the button: they meet on the screen.
    EXPECT_TRUE(test::Overlap(Bounds(revive->tapAnim->GetComponent<engine::UISprite>()),
                              Bounds(revive->ButtonSaveMeBig)));
    Tap("ButtonSaveMeBig", 10);
    // Playing alone would not show that the offer has closed, so the play menu must be on top as
    // well.
    ASSERT_TRUE(
        StepUntil([] { return TempData::GameState == GameState::Playing && Top(Menus().m_MenuPlay); }, 600));
}

// Two runs in the save and the one played here make three, the count at which the rating prompt is
// expected.
class ThirdRunEnd : public RunScreens {
protected:
    ThirdRunEnd() { runsBefore = 2; }
};

TEST_F(ThirdRunEnd, TheInterstitialThenTheRatingPromptAndItsSecondQuestion) {
    Running();
    Crash();
    Key("Escape", 30);  // the give-up
    ASSERT_TRUE(StepUntil([] { return Overlay("Interstitial/Close") != nullptr; }, 120))
        << "the interstitial";
    Step(10);
    Shot("interstitial");
    engine::SceneObject* ad = Overlay("Interstitial");
    const engine::UILabel* message = LabelUnder(ad, "Message");
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->text().empty());
    ExpectDrawn({message});
    ExpectButton(Overlay("Interstitial/Close")->GetComponent<engine::UIButton>(), "Close");
    EXPECT_TRUE(test::OnScreen(
        Bounds(ad->transform()->Find("Blocker")->sceneObject()->GetComponent<engine::UISprite>())));
    Tap("ServiceOverlays/Interstitial/Close", 30);
    // Gone or merely hidden, the overlay gives nullptr either way, so both count as closed.
    EXPECT_EQ(Overlay("Interstitial"), nullptr);

    // The rating prompt of the third run, over the run-end menu.
    ASSERT_TRUE(Top(Menus().m_MenuDeath));
    // Looked up by type and then compared with the object the run-end menu holds, so the prompt
    // checked below is the one that menu opens.
    Rate1* rate = engine::FindObjectOfType<Rate1>(true);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(SaveData::TotalRuns(), 3);
    ASSERT_EQ(Menus().m_MenuDeath->Rate1, rate->sceneObject()) << "the run-end menu knows its prompt";
    ASSERT_TRUE(rate->sceneObject()->activeInHierarchy());
    Step(30);
    Shot("rate-prompt");
    ExpectText(LabelUnder(rate->sceneObject(), "Title"), "Enjoying the game?");
    ExpectButton(rate->Stars5Btn, "5 STARS: RATE IT");
    ExpectButton(rate->Stars14Btn, "1 TO 4 STARS");
    EXPECT_FALSE(test::Overlap(Bounds(rate->Stars5Btn), Bounds(rate->Stars14Btn)));
    for (int i = 1; i <= 5; ++i) {
        engine::Transform* star = rate->sceneObject()->transform()->Find("Star" + std::to_string(i));
        ASSERT_NE(star, nullptr);
        ExpectDrawn({star->sceneObject()->GetComponent<engine::UISprite>()});
    }
    // The same button is tried again at the end of the test, when both prompts are closed, and
    // must answer then.
    EXPECT_FALSE(Tappable("collectCoinsBtn")) << "the run-end menu waits under the prompt";

    // 1 to 4 stars closes the prompt; no answer opens the second one, which is shown here as a
    // flow wanting it would show it.
    Tap("Stars14Btn", 30);
    EXPECT_FALSE(rate->sceneObject()->activeInHierarchy());
    ASSERT_NE(rate->rate2, nullptr);
    EXPECT_FALSE(rate->rate2->activeInHierarchy());
    // Switched on by hand, so what follows checks the second prompt's look and its closing, not a
    // way of reaching it.
    rate->rate2->SetActive(true);
    Step(30);
    Shot("rate-support");
    Rate2* support = rate->rate2->GetComponent<Rate2>();
    ExpectText(LabelUnder(rate->rate2, "Title"), "Tell us what you think");
    ExpectButton(support->EmailUsBtn, "EMAIL US");
    ExpectButton(support->NotNowBtn, "NOT NOW");
    EXPECT_FALSE(test::Overlap(Bounds(support->EmailUsBtn), Bounds(support->NotNowBtn)));
    Tap("NotNowBtn", 30);
    EXPECT_FALSE(rate->rate2->activeInHierarchy());
    EXPECT_TRUE(Tappable("collectCoinsBtn")) << "the run-end menu after the prompts";
}

}  // namespace
