// The rewarded-video flow: payouts and result texts per reward and outcome, saved
// balances across a restart, the messages, the in-flight rule and the OK button.
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/VideoAds.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDrawList.h"
#include "menus/MenuPlay.h"
#include "menus/MenuResurrection.h"
#include "menus/MenuScene.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "services/VendraAdsManager.h"
#include "services/VideoRewardHelper.h"
#include "tests/support/SilentVideoAds.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::ShowResult;

// Counts exact matches of the whole message: each comparison adds 0 or 1, so a longer line that
// merely contains the text is not counted.
int Lines(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.message == text;
    return n;
}

class VideoRewardTest : public testing::Test {
protected:
    // The network is set reachable first, so the flow starts online. The menus come before the
    // helper because the helper is built on the parent of the menu manager. The ads instance is
    // requested only for the effect of the call, and before the frames that let everything start.
    // The final assertions stop a test early if the flow is not ready for a video.
    void SetUp() override {
        engine::Application::setInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        manager = menus::BuildMenuObjects();
        helper = BuildVideoRewardHelper(manager->transform()->parent()->sceneObject());
        PluginInterface::VendraAdsInstance();
        test::StepFrames(2);  // started, and the video service is ready
        ASSERT_EQ(VideoRewardHelper::Instance(), helper);
        ASSERT_TRUE(helper->GetAdd());
    }
    // Puts the preferences back on the memory store for whatever runs next, whether or not the
    // test opened a file.
    void TearDown() override {
        engine::Prefs::Close();
        engine::Prefs::UseMemory();
    }

    // Shows a video for the type and lets the stand-in report the result.
    void Watch(RewardType type, ShowResult result) {
        videos().SetNextResult(result);
        switch (type) {
            case RewardType::Coins:
                helper->WatchVideoCoins();
                break;
            case RewardType::Gems:
                helper->WatchVideoGems();
                break;
            case RewardType::MultpilyCoins:
                helper->WatchVideoMultiplyCoins();
                break;
            case RewardType::Boost:
                helper->WatchVideoBoost();
                break;
            // The helper is given no call for this type here; the revive video is started from its
            // own menu, as the revive test does.
            case RewardType::Resurrection:
                break;
        }
        test::StepFrames(3);
    }
    static engine::VideoAdsStandIn& videos() { return engine::VideoAds::StandIn(); }
    bool BoxShown() const { return helper->videoWatchedObject->activeSelf(); }
    // A new process on the same data folder: the store reopened, nothing cached.
    void Restart(const std::string& file) {
        // Resetting SaveData makes the next balance come from the reopened file and not from
        // memory. TempData is not touched, so the coins collected on the run and the boost level
        // carry over a Restart.
        engine::Prefs::Close();
        SaveData::Reset();
        ASSERT_TRUE(engine::Prefs::OpenFile(file));
    }

    // The message box's text on screen, or "" when none shows; the queue must be empty.
    static std::string BoxMessage() {
        // A missing box and a waiting message both give "queued", which no test expects. A second
        // message hidden behind the visible one therefore fails the comparison instead of going
        // unnoticed.
        QVMsgBox* box = QVMsgBox::Instance();
        if (!box || !box->queue().empty()) return "queued";
        return box->current() ? box->current()->Message : "";
    }

    NMenuManager* manager = nullptr;
    VideoRewardHelper* helper = nullptr;
};

// Runs every row through the same steps: restart, note the balances, clear the box, watch, check
// the screen, restart again and compare the saved balances. All rows share one file, so the
// payouts add up and each row checks a difference: the multiply row expects 111 more on top of the
// 1000 the first row left. Boost differs from the rest, as its level rises by one and no box
// appears even when the video is skipped or fails.
TEST_F(VideoRewardTest, EachRewardAndOutcomePaysAndSaysWhatItShould) {
    struct Case {
        RewardType type;
        ShowResult result;
        int coins;  // added to the balance
        int gems;
        int boostLevels;
        bool box;
        const char* main;
        const char* more;  // "" when the second line is hidden
    };
    const Case cases[] = {
        {RewardType::Coins, ShowResult::Finished, 1000, 0, 0, true, "You earned 1000 coins", "GET MORE!"},
        {RewardType::Coins, ShowResult::Skipped, 0, 0, 0, true, "Advert Skipped!", "Try again?"},
        {RewardType::Coins, ShowResult::Failed, 0, 0, 0, true, "Advert Skipped!", "Try again?"},
        {RewardType::Gems, ShowResult::Finished, 0, 1, 0, true, "You earned  1 gem", "GET MORE!"},
        {RewardType::Gems, ShowResult::Skipped, 0, 0, 0, true, "Advert Skipped!", "Try again?"},
        {RewardType::Gems, ShowResult::Failed, 0, 0, 0, true, "Advert Skipped!", "Try again?"},
        {RewardType::MultpilyCoins, ShowResult::Finished, 111, 0, 0, true, "You earned 111 coins", ""},
        {RewardType::MultpilyCoins, ShowResult::Skipped, 0, 0, 0, true, "Advert Skipped!", "Try again?"},
        {RewardType::MultpilyCoins, ShowResult::Failed, 0, 0, 0, true, "Advert Skipped!", "Try again?"},
        {RewardType::Boost, ShowResult::Finished, 0, 0, 1, false, "", ""},
        {RewardType::Boost, ShowResult::Skipped, 0, 0, 1, false, "", ""},
        {RewardType::Boost, ShowResult::Failed, 0, 0, 1, false, "", ""},
    };
    test::TempDir data;
    const std::string file = data.File("prefs.db");
    ASSERT_TRUE(engine::Prefs::OpenFile(file));
    for (const Case& c : cases) {
        const std::string name = std::string(RewardTypeName(c.type)) + "/" + engine::ShowResultName(c.result);
        Restart(file);
        const int coins = SaveData::Coins();
        const int gems = SaveData::Gems();
        const int boost = TempData::SuperBoostLevel;
        // With 37 coins from the run and a multiplier of 3, a finished video pays 37 x 3 = 111.
        // The same 111 replaces the run's own count, while a skipped or failed video leaves it at
        // 37.
        TempData::CoinsCollectedOnRun = 37;
        helper->coinMultiplyValue = 3;
        // Clears what the previous row left behind, as old texts could satisfy the checks below.
        // Boost rows depend on this: they expect no box and a main line that is still empty. The
        // second line is switched on again so that an empty result for the multiply row means the
        // flow hid it.
        helper->CloseVideoWatchedBox();
        helper->rewardText->setText("");
        helper->moreText->setText("");
        helper->moreText->sceneObject()->SetActive(true);
        engine::LogCapture log;

        Watch(c.type, c.result);

        EXPECT_TRUE(helper->adReddy()) << name;
        EXPECT_EQ(TempData::SuperBoostLevel - boost, c.boostLevels) << name;
        EXPECT_EQ(BoxShown(), c.box) << name;
        EXPECT_EQ(helper->rewardText->text(), c.main) << name;
        const bool moreShown = helper->moreText->sceneObject()->activeSelf();
        EXPECT_EQ(moreShown ? helper->moreText->text() : std::string(), c.more) << name;
        // The log line belongs to coin and gem payouts only. A boost row has neither, so it
        // expects no such line although its level goes up.
        const bool paid = c.coins > 0 || c.gems > 0;
        EXPECT_EQ(log.Contains(std::string("AdmoraAdsManager: Video reward: ") + RewardTypeName(c.type)),
                  paid)
            << name;
        if (c.type == RewardType::MultpilyCoins) {
            EXPECT_EQ(TempData::CoinsCollectedOnRun, c.result == ShowResult::Finished ? 111 : 37) << name;
        }

        Restart(file);  // what was paid was saved
        EXPECT_EQ(SaveData::Coins() - coins, c.coins) << name;
        EXPECT_EQ(SaveData::Gems() - gems, c.gems) << name;
        // Restart does not reset TempData, so the boost level is cleared by hand before the next
        // row.
        TempData::SuperBoostLevel = 0;
    }
}

// Covers the two reasons a video is refused, no network and no video ready. Each gives one
// message, and a second press while that message is up must neither replace it nor queue another.
TEST_F(VideoRewardTest, OfflineAndNotReadyGiveTheirMessagesOnlyWhenNoBoxIsShowing) {
    ASSERT_NE(QVMsgBox::Instance(), nullptr);
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    helper->WatchVideoCoins();
    test::StepFrames(1);
    EXPECT_EQ(BoxMessage(), "No Internet Connection");
    helper->WatchVideoGems();  // a box is up: nothing more
    test::StepFrames(1);
    EXPECT_EQ(BoxMessage(), "No Internet Connection");
    // The first message has to be closed before the next part, or the box would still be up and
    // the "No Video Available" text could not appear.
    QVMsgBox::Instance()->OkButtonOnClick();
    test::StepFrames(1);
    EXPECT_EQ(BoxMessage(), "");

    // A mobile data connection counts as online too, so the refusal that follows comes from the
    // video not being ready.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    videos().SetReady(false);
    helper->WatchVideoCoins();
    test::StepFrames(1);
    EXPECT_EQ(BoxMessage(), "No Video Available");
    helper->WatchVideoCoins();
    test::StepFrames(1);
    EXPECT_EQ(BoxMessage(), "No Video Available");
    // A refused request must not count as in flight: nothing is showing and the helper still
    // accepts the next press.
    EXPECT_FALSE(videos().showing());
    EXPECT_TRUE(helper->adReddy());
}

// From the moment a video starts until its result arrives, adReddy is false and further presses
// are dropped silently. Three presses therefore leave a single start line in the log, and the
// result that ends the wait is the one for the first press.
TEST_F(VideoRewardTest, APressWhileAVideoIsInFlightStartsNothingAndSaysNothing) {
    engine::LogCapture log;
    helper->WatchVideoCoins();
    EXPECT_TRUE(videos().showing());
    EXPECT_FALSE(helper->adReddy());
    helper->WatchVideoCoins();
    helper->WatchVideoGems();
    test::StepFrames(1);
    EXPECT_EQ(BoxMessage(), "");
    EXPECT_EQ(Lines(log, "QV show video started"), 1);
    ASSERT_TRUE(videos().Skip());
    test::StepFrames(2);
    EXPECT_TRUE(helper->adReddy());
    EXPECT_EQ(helper->rewardText->text(), "Advert Skipped!");
}

TEST_F(VideoRewardTest, SkipOnTheVideoPlaceholderGivesTheSkippedBoxAndPaysNothing) {
    const int coins = SaveData::Coins();
    helper->WatchVideoCoins();
    test::StepFrames(2);
    const auto overlays = engine::ServiceOverlays::Visible();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].kind, engine::ServiceOverlay::Kind::Video);
    ASSERT_EQ(overlays[0].buttons, std::vector<std::string>{"Skip"});
    engine::ServiceOverlays::Press(engine::ServiceOverlay::Kind::Video, "Skip");
    test::StepFrames(2);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(helper->rewardText->text(), "Advert Skipped!");
    EXPECT_EQ(helper->moreText->text(), "Try again?");
    EXPECT_EQ(SaveData::Coins(), coins);
    EXPECT_TRUE(engine::ServiceOverlays::Visible().empty());
}

// Uses a video service that starts a video but gives no result, so only the helper's own time
// limits can free the flow. Each limit is checked from both sides, just before and just after it
// runs out.
TEST_F(VideoRewardTest, AVideoThatNeverReportsStopsBlockingLaterOnes) {
    // Focus comes back without a result: five seconds later videos start again.
    test::SilentVideoAds& silent = test::SilentVideoAds::Install();
    PluginInterface::VendraAdsInstance()->SetVideoKey("1234567");
    helper->WatchVideoCoins();
    ASSERT_EQ(silent.shows, 1);
    ASSERT_FALSE(helper->adReddy());
    engine::Time::setTimeScale(0.0f);  // the run is paused meanwhile; real time counts
    engine::World::SendApplicationFocus(false);
    // Six seconds without focus, more than the five-second limit, and the flow is still blocked:
    // the short wait starts only when focus returns. After that, 48 frames of 0.1 s make 4.8 s,
    // still blocked, and three more make 5.1 s, which frees it.
    test::StepFrames(60, 0.1f);
    EXPECT_FALSE(helper->adReddy());
    engine::World::SendApplicationFocus(true);
    test::StepFrames(48, 0.1f);
    EXPECT_FALSE(helper->adReddy());
    test::StepFrames(3, 0.1f);
    EXPECT_TRUE(helper->adReddy());

    // No focus change at all: two minutes.
    helper->WatchVideoGems();
    ASSERT_EQ(silent.shows, 2);
    ASSERT_FALSE(helper->adReddy());
    // 1190 frames of 0.1 s are 119 s, just under the two minutes, and 12 more reach 120.2 s. The
    // time scale is still zero here, so this limit also counts real time.
    test::StepFrames(1190, 0.1f);
    EXPECT_FALSE(helper->adReddy());
    test::StepFrames(12, 0.1f);
    EXPECT_TRUE(helper->adReddy());
    engine::Time::setTimeScale(1.0f);
}

// Follows the OK button after a gem video: it stays unpressable while the loading text grows, then
// offers another video of the same type. A multiply result swaps it for the plain close button.
TEST_F(VideoRewardTest, TheOkButtonLoadsForCoinsAndGemsAndOffersTheSameVideoAgain) {
    Watch(RewardType::Gems, ShowResult::Skipped);
    engine::UILabel* ok = helper->okButtonText();
    engine::UICollider* collider = helper->okButtonCollider();
    ASSERT_TRUE(ok && collider);
    EXPECT_TRUE(helper->okButton->sceneObject()->activeSelf());
    EXPECT_FALSE(helper->okCloseButton->sceneObject()->activeSelf());
    // The result arrived during the last of the three frames: step to its times.
    struct Step {
        float after;
        const char* text;
        bool pressable;
    };
    const float dt = 0.05f;
    // Time is counted in frames of 0.05 s. Each step runs up to its mark and then one frame past
    // it, so the checks fall at about 0.05, 0.55, 1.55 and 2.55 s. The 1e-4 margin absorbs
    // rounding in the repeated additions, which could otherwise leave the sum a hair below 0.5 and
    // cost an extra frame.
    float elapsed = 0.0f;
    for (const Step& s : {Step{0.0f, "Video Loading\n.", false}, Step{0.5f, "Video Loading\n. .", false},
                          Step{1.5f, "Video Loading\n. . .", false}, Step{2.5f, "OK   ", true}}) {
        while (elapsed + 1e-4f < s.after) {
            test::StepFrames(1, dt);
            elapsed += dt;
        }
        test::StepFrames(1, dt);
        elapsed += dt;
        EXPECT_EQ(ok->text(), s.text) << s.after;
        EXPECT_EQ(collider->enabled(), s.pressable) << s.after;
        EXPECT_EQ(helper->vidIcon->activeSelf(), s.pressable) << s.after;
    }
    EXPECT_FLOAT_EQ(ok->transform()->localScale().x, 1.75f);

    videos().SetNextResult(ShowResult::Finished);
    const int gems = SaveData::Gems();
    // Invoking the event calls the handler directly and bypasses the collider, so whether a finger
    // could press the button is proved by the collider check above, not by this call. The last
    // video was for gems, so one more gem is expected.
    helper->okButton->onClick.Invoke();
    EXPECT_FALSE(BoxShown());  // the next video replaces the box
    test::StepFrames(3);
    EXPECT_EQ(SaveData::Gems(), gems + 1);
    EXPECT_EQ(helper->rewardText->text(), "You earned  1 gem");

    // Multiply offers no further video: only the close button.
    Watch(RewardType::MultpilyCoins, ShowResult::Finished);
    EXPECT_FALSE(helper->okButton->sceneObject()->activeSelf());
    EXPECT_TRUE(helper->okCloseButton->sceneObject()->activeSelf());
    helper->okCloseButton->onClick.Invoke();
    EXPECT_FALSE(BoxShown());
}

TEST_F(VideoRewardTest, TheResultBoxIsDrawnOnScreenOverTheMenus) {
    Watch(RewardType::Coins, ShowResult::Finished);
    const engine::UIDrawList& list = engine::UISystem::BuildDrawList();
    const engine::Rect screen(0.0f, 0.0f, 640.0f, 960.0f);
    for (const engine::UIWidget* w :
         {static_cast<const engine::UIWidget*>(helper->rewardText.get()),
          static_cast<const engine::UIWidget*>(helper->moreText.get()),
          static_cast<const engine::UIWidget*>(helper->okButtonText()),
          static_cast<const engine::UIWidget*>(helper->closeButton->GetComponent<engine::UISprite>())}) {
        // The width is checked as well because an empty rectangle at the origin would pass the
        // on-screen test. The y axis points up, so a larger y is higher on the screen.
        engine::Rect r = list.BoundsOf(w);
        EXPECT_GT(r.width, 0.0f) << w->sceneObject()->name();
        EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.xMax() <= screen.xMax() &&
                    r.yMax() <= screen.yMax())
            << w->sceneObject()->name();
    }
    // The main line sits above the second, both above the OK button.
    EXPECT_GT(list.BoundsOf(helper->rewardText.get()).y, list.BoundsOf(helper->moreText.get()).y);
    // Compares the bottom of the second line with the top edge of the OK text, so the two may not
    // overlap. The check before it compares only the bottom edges of the two lines.
    EXPECT_GT(list.BoundsOf(helper->moreText.get()).y, list.BoundsOf(helper->okButtonText()).yMax());
}

TEST_F(VideoRewardTest, TheReviveVideoIsPaidByTheReviveMenuAndFreesTheFlow) {
    int revives = 0;
    // The hook refers to a local counter, so it must not be called after the test body has ended.
    RunHooks::OnMenuResurrect = [&] { ++revives; };
    MenuResurrection* revive = manager->m_MenuResurrection;
    manager->OpenResurrectionMenu();
    test::StepFrames(2);
    videos().SetNextResult(ShowResult::Finished);
    // The revive menu starts this video itself but still records the type in the helper's static
    // field, which is read before any frame passes. The reward arrives through the hook, exactly
    // once, and the helper shows no result box.
    revive->WatchVidPressed();
    EXPECT_EQ(VideoRewardHelper::lastVideoRewardType, RewardType::Resurrection);
    test::StepFrames(5);
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(helper->adReddy());

    // A boost video marks the HUD as watching, so losing focus does not pause the run.
    videos().SetVideoSeconds(1000.0f);
    // The long duration keeps the video from ending by itself. No frame is stepped before the
    // check, so the call itself has to set the flag on the play menu.
    helper->WatchVideoBoost();
    EXPECT_TRUE(manager->GetPlayMenu()->watchingAd);
}

}  // namespace
