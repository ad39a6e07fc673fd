// The display-ads manager: every advert event with its log text and effect, the
// interstitial's reloads on real time, and the consent answer in every request.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DisplayAds.h"
#include "engine/prefs/Prefs.h"
#include "services/AdConsent.h"
#include "services/AdmoraAds.h"
#include "services/VideoRewardHelper.h"
#include "tests/support/TestSupport.h"

namespace {

using Ads = PluginInterface::AdmoraAds;

engine::DisplayAdsStandIn& StandIn() {
    return engine::DisplayAds::StandIn();
}

// Create alone is not enough: the first banner and interstitial loads report their results over
// the following frames, so a test that needs a ready advert has to start here.
Ads* StartedAds() {
    auto* ads = PluginInterface::AdmoraAdsInstance();
    ads->Create();
    test::StepFrames(3);
    return ads;
}

// Uses find because the map is const and a lookup must not insert an entry. In these tests "1"
// goes with no consent given and "0" with personalised adverts allowed.
std::string Npa(const engine::AdRequest& r) {
    auto it = r.extras.find("npa");
    return it == r.extras.end() ? "" : it->second;
}

// A display-ads service whose every event the test raises by hand.
class HandFiredAds : public engine::DisplayAds {
public:
    // Load raises no event, so the only banner events are those the test fires itself. The shown
    // flag records whether the manager really called Show, apart from what the manager believes.
    struct Banner : engine::BannerView {
        void Load(const engine::AdRequest&) override {}
        void Show() override { shown = true; }
        void Hide() override { shown = false; }
        void SetPosition(engine::AdPosition) override {}
        float heightInPixels() const override { return 100.0f; }
        float widthInPixels() const override { return 640.0f; }
        void Destroy() override {}
        bool shown = false;
    };
    // One load pays for one show: Load sets the flag at once, without raising onLoaded, and Show
    // clears it again.
    struct Interstitial : engine::InterstitialAd {
        void Load(const engine::AdRequest&) override { loaded = true; }
        bool isLoaded() const override { return loaded; }
        void Show() override { loaded = false; }
        void Destroy() override {}
        bool loaded = false;
    };
    // Completes inside the call, so the banner and the interstitial exist as soon as Create
    // returns and no frame has to be stepped first.
    void Initialize(std::function<void()> onComplete) override { onComplete(); }
    std::shared_ptr<engine::BannerView> CreateBanner(const std::string&, engine::AdPosition) override {
        // The typed pointer is kept beside the returned one so that the test can reach the events
        // and flags of the very object the manager uses.
        banner = std::make_shared<Banner>();
        return banner;
    }
    std::shared_ptr<engine::InterstitialAd> CreateInterstitial(const std::string&) override {
        interstitial = std::make_shared<Interstitial>();
        return interstitial;
    }
    struct Rewarded : engine::RewardedAd {
        void Load(const engine::AdRequest&) override { loaded = true; }
        bool isLoaded() const override { return loaded; }
        void Show() override { loaded = false; }
        void Destroy() override {}
        bool loaded = false;
    };
    std::shared_ptr<engine::RewardedAd> CreateRewardedAd(const std::string&) override {
        rewarded = std::make_shared<Rewarded>();
        return rewarded;
    }
    std::shared_ptr<Banner> banner;
    std::shared_ptr<Interstitial> interstitial;
    // Stays null until the manager asks for a rewarded advert, which the test uses to see that the
    // request was made.
    std::shared_ptr<Rewarded> rewarded;
};

TEST(AdmoraAdsEvents, EveryEventLogsItsTextAndABannerThatFailsOrClosesStaysHidden) {
    auto fake = std::make_unique<HandFiredAds>();
    // The raw pointer is taken before the move because the backend owner takes the object over; it
    // is valid only while this backend stays installed.
    HandFiredAds* service = fake.get();
    engine::DisplayAds::SetBackend(std::move(fake));
    engine::LogCapture log;
    auto* ads = PluginInterface::AdmoraAdsInstance();
    ads->Create();
    ASSERT_TRUE(Ads::AdsCreated);
    EXPECT_TRUE(log.Contains("Admora Ads Created"));
    auto& banner = service->banner->events;
    auto& inter = service->interstitial->events;
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The rewarded advert is not made by Create. It needs a connection, hence the reachability set
    // just before, and a stepped frame before the service is asked for it.
    ads->LoadRewardedAd();
    test::StepFrames(1);
    ASSERT_TRUE(service->rewarded);
    auto& rewarded = service->rewarded->events;

    struct Case {
        std::function<void()> fire;
        const char* text;
    };
    const Case cases[] = {
        {[&] { banner.onLoaded(); }, "AdmoraAds: Banner Loaded"},
        {[&] { banner.onOpened(); }, "AdmoraAds: Banner Opened"},
        {[&] { banner.onLeavingApplication(); }, "AdmoraAds: Banner Leaving Application"},
        {[&] { banner.onClosed(); }, "AdmoraAds: Banner Closed"},
        {[&] { banner.onFailedToLoad("No fill"); }, "AdmoraAds: Banner Failed to Load: No fill"},
        {[&] { inter.onLoaded(); }, "AdmoraAds: Interstital Loaded"},
        {[&] { inter.onOpened(); }, "AdmoraAds: Interstital Opened"},
        {[&] { inter.onLeavingApplication(); }, "AdmoraAds: Interstital Leaving App"},
        {[&] { inter.onFailedToLoad("Timeout"); }, "AdmoraAds: Interstital Failed to Load: Timeout"},
        {[&] { inter.onClosed(); }, "AdmoraAds: Interstital Closed"},
        {[&] { rewarded.onLoaded(); }, "AdmoraAds: Rewarded Ad Loaded"},
        {[&] { rewarded.onOpening(); }, "AdmoraAds: Rewarded Ad Opening"},
        {[&] { rewarded.onEarnedReward(); }, "AdmoraAds: Rewarded Ad Earned"},
        {[&] { rewarded.onFailedToLoad("No fill"); }, "AdmoraAds: Rewarded Ad Failed To Load: No fill"},
        {[&] { rewarded.onFailedToShow(); }, "AdmoraAds: Rewarded Ad Failed To Show"},
        {[&] { rewarded.onClosed(); }, "AdmoraAds: Rewarded Ad Closed"},
    };
    // No frame is stepped inside the loop, so the reloads that a close or a failure starts cannot
    // run in between, add log lines or replace the adverts behind the event references.
    for (const Case& c : cases) {
        log.Clear();
        c.fire();
        // Exactly one line after the clear catches an event that logs nothing as well as one that
        // logs twice. The text is then compared whole, so the spelling in the table must match the
        // manager's letter for letter.
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_EQ(log.lines()[0].message, c.text);
    }

    // A closed banner counts as not loaded: later shows are ignored, nothing reloads it.
    banner.onLoaded();
    // The table left the banner closed and failed, so the loaded event is raised once more to give
    // the next close something to undo.
    EXPECT_TRUE(ads->bannerLoaded());
    banner.onClosed();
    EXPECT_FALSE(ads->bannerLoaded());
    ads->ShowBanner(engine::AdPosition::Top);
    test::StepFrames(2);
    EXPECT_FALSE(ads->isBannerShowing);
    // Checks the service side too: the ignored show must not have reached the banner object.
    EXPECT_FALSE(service->banner->shown);
}

TEST(AdmoraAdsTest, TheInterstitialShowsOnlyWhenLoadedAndIsReplacedATenthOfASecondAfterClosing) {
    auto* ads = StartedAds();
    ASSERT_TRUE(ads->IsInterstitialReady());
    const size_t before = StandIn().loadRequests().size();
    engine::Time::setTimeScale(0.0f);  // the run-end menu may be paused: real time counts
    ads->ShowInterstitial();
    // Readiness ends with the call itself, while the advert is on screen only after the frames
    // stepped below.
    EXPECT_FALSE(ads->IsInterstitialReady());
    ads->ShowInterstitial();  // nothing loaded: nothing happens
    test::StepFrames(2);
    ASSERT_TRUE(StandIn().interstitialShowing());

    engine::Prefs::SetInt("personalisedAdsAllowed", 1);  // read when the new request is built
    ASSERT_TRUE(StandIn().CloseInterstitial());
    test::StepFrames(2, 0.02f);  // closed event, then 0.02 s of the 0.1 s wait
    EXPECT_EQ(StandIn().loadRequests().size(), before);
    // Four more frames bring the wait from 0.02 s to 0.10 s, which is just enough for the new
    // request.
    test::StepFrames(4, 0.02f);
    ASSERT_EQ(StandIn().loadRequests().size(), before + 1);
    // The preference changed while the old advert was showing, so "0" proves that the replacement
    // got a newly built request and not the one kept from creation.
    EXPECT_EQ(Npa(StandIn().loadRequests().back()), "0");
    test::StepFrames(2);
    EXPECT_TRUE(ads->IsInterstitialReady());
    // The time scale is global and would otherwise stay at zero for later tests.
    engine::Time::setTimeScale(1.0f);
}

TEST(AdmoraAdsTest, AFailedInterstitialRetriesEveryFiveSecondsWithItsFirstRequest) {
    // Results are used up in the order of the loads, and the banner loads first, so its success
    // has to be queued ahead of the two failures.
    StandIn().SetNextLoadResult(true);              // the banner
    StandIn().SetNextLoadResult(false, "No fill");  // the interstitial, twice
    StandIn().SetNextLoadResult(false, "No fill");
    auto* ads = StartedAds();
    const size_t first = StandIn().loadRequests().size();
    // Changed after the first request was built: a retry that built a new request would carry "0"
    // and fail the check below.
    engine::Prefs::SetInt("personalisedAdsAllowed", 1);
    // 49 frames of 0.1 s make 4.9 s, just short of the retry; the two frames after them pass the
    // five seconds.
    test::StepFrames(49, 0.1f);
    EXPECT_EQ(StandIn().loadRequests().size(), first);
    test::StepFrames(2, 0.1f);
    ASSERT_EQ(StandIn().loadRequests().size(), first + 1);
    EXPECT_EQ(Npa(StandIn().loadRequests().back()), "1");  // the request kept from creation
    // 5.2 s covers the second wait and the frame in which the failure arrives. No result is queued
    // for this third load, so it succeeds.
    test::StepFrames(52, 0.1f);
    ASSERT_EQ(StandIn().loadRequests().size(), first + 2);
    test::StepFrames(2);
    EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST(AdmoraAdsTest, OfflineAfterACloseTheInterstitialComesBackWithinTenSecondsOfReconnecting) {
    auto* ads = StartedAds();
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ads->ShowInterstitial();
    test::StepFrames(2);
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    const size_t before = StandIn().loadRequests().size();
    ASSERT_TRUE(StandIn().CloseInterstitial());
    test::StepFrames(300, 0.1f);  // half a minute offline
    EXPECT_EQ(StandIn().loadRequests().size(), before);
    EXPECT_FALSE(ads->IsInterstitialReady());
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // 10.2 s is one full ten-second wait plus a little slack. Exactly one new request may follow,
    // however many tries went by while offline.
    test::StepFrames(102, 0.1f);
    EXPECT_EQ(StandIn().loadRequests().size(), before + 1);
}

TEST(AdmoraAdsTest, RequestsCarryTheConsentAnswerAndAChangeRebuildsThem) {
    auto* ads = StartedAds();
    // Fixing the count at two also fixes the indexes used below: the rebuilt banner and
    // interstitial requests are numbers 2 and 3.
    ASSERT_EQ(StandIn().loadRequests().size(), 2u);  // banner and interstitial
    for (const auto& r : StandIn().loadRequests()) EXPECT_EQ(Npa(r), "1") << "never answered";

    ads->ShowBanner(engine::AdPosition::Top);
    test::StepFrames(1);
    ASSERT_TRUE(StandIn().bannerVisible());
    engine::Prefs::SetInt("personalisedAdsAllowed", 1);
    AdConsent::Changed();
    // No frame has been stepped since Changed, so both adverts are requested again within that
    // call.
    ASSERT_EQ(StandIn().loadRequests().size(), 4u);
    EXPECT_EQ(Npa(StandIn().loadRequests()[2]), "0");
    EXPECT_EQ(Npa(StandIn().loadRequests()[3]), "0");
    test::StepFrames(3);
    EXPECT_TRUE(ads->isBannerShowing);  // shown again where it showed
    EXPECT_TRUE(StandIn().bannerVisible());
    // Zero is the top edge, so the rebuilt banner kept the position it was last shown at.
    EXPECT_EQ(StandIn().bannerRect().y, 0.0f);
    EXPECT_TRUE(ads->IsInterstitialReady());

    // The test-device request of LoadInterstitial.
    ads->LoadInterstitial();
    EXPECT_EQ(StandIn().loadRequests().back().testDevices.size(), 1u);
    EXPECT_EQ(StandIn().loadRequests().back().testDevices[0].size(), 32u);
}

TEST(AdmoraAdsTest, TwoShowsInOneFrameShowTheBannerOnceAtTheSecondPosition) {
    auto* ads = StartedAds();
    // A show takes effect in the next frame, so the second call still replaces the position of the
    // first.
    ads->ShowBanner(engine::AdPosition::Bottom);
    ads->ShowBanner(engine::AdPosition::Top);
    test::StepFrames(1);
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_EQ(StandIn().bannerRect().y, 0.0f);
}

TEST(AdmoraAdsTest, TheRewardedAdvertLoadsOnlineRewardsAWatchedShowAndReportsAMissedReward) {
    engine::Settings::Set("services.focus_on_overlay", "false");
    auto* ads = StartedAds();
    int completed = 0;
    std::vector<RewardType> failed;
    // Both handlers capture locals by reference, so they must not be called once this test has
    // returned.
    ads->OnVideoComplete.Add([&] { ++completed; });
    ads->OnVideoFailed.Add([&](RewardType t) { failed.push_back(t); });

    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    const size_t before = StandIn().loadRequests().size();
    ads->LoadRewardedAd();
    test::StepFrames(120);  // two seconds offline: nothing is made
    EXPECT_EQ(StandIn().loadRequests().size(), before);
    EXPECT_FALSE(ads->VideoAvailable());
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // At 60 frames a second this is about 1.08 s. LoadRewardedAd is not called again: the ask made
    // while offline is still waiting and goes on by itself.
    test::StepFrames(65);
    ASSERT_EQ(StandIn().loadRequests().size(), before + 1);
    EXPECT_EQ(StandIn().loadRequests().back().testDevices.size(), 1u)
        << "the rewarded request names the test device";
    EXPECT_EQ(Npa(StandIn().loadRequests().back()), "1");
    ASSERT_TRUE(ads->VideoAvailable());

    // Watched to its end: earned, closed, then the reward is reported once and a new advert loads.
    engine::LogCapture log;
    StandIn().SetRewardedSeconds(1.0f);
    ads->ShowRewarded(RewardType::Gems);
    EXPECT_EQ(VideoRewardHelper::lastVideoRewardType, RewardType::Gems);
    EXPECT_TRUE(StandIn().rewardedShowing());
    // 70 frames are about 1.17 s, enough for the one-second advert to end and for its close to be
    // handled.
    test::StepFrames(70);
    EXPECT_FALSE(StandIn().rewardedShowing());
    EXPECT_TRUE(log.Contains("AdmoraAds: Rewarded Ad Opening"));
    EXPECT_TRUE(log.Contains("AdmoraAds: Rewarded Ad Earned"));
    EXPECT_TRUE(log.Contains("AdmoraAds: Rewarded Ad Closed"));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(failed.empty());
    // The mark is cleared once the reward is reported; left set, it would turn the next advert,
    // closed early, into a rewarded one.
    EXPECT_FALSE(ads->earnedReward);
    test::StepFrames(3);
    EXPECT_EQ(StandIn().loadRequests().size(), before + 2);
    ASSERT_TRUE(ads->VideoAvailable());

    // Closed before its end: ten frames without the reward, then the failure with the reward type.
    ads->ShowRewarded(RewardType::Coins);
    // About 0.17 s of a one-second advert, so the close below comes before the reward is earned.
    test::StepFrames(10);
    ASSERT_TRUE(StandIn().CloseRewarded());
    test::StepFrames(2);
    EXPECT_TRUE(failed.empty()) << "the reward may still be reported";
    // Together with the two frames above this makes twelve, past the ten-frame wait for a late
    // reward.
    test::StepFrames(10);
    // Comparing the whole list checks the reward type and also that the failure is reported only
    // once.
    EXPECT_EQ(failed, std::vector<RewardType>{RewardType::Coins});
    EXPECT_EQ(completed, 1);

    // A show that fails loads a new advert.
    test::StepFrames(3);
    ASSERT_TRUE(ads->VideoAvailable());
    // Counted afresh, because the advert closed early has already caused a load of its own.
    const size_t loads = StandIn().loadRequests().size();
    StandIn().FailNextRewardedShow();
    ads->ShowRewarded(RewardType::Gems);
    test::StepFrames(4);
    EXPECT_TRUE(log.Contains("AdmoraAds: Rewarded Ad Failed To Show"));
    EXPECT_EQ(StandIn().loadRequests().size(), loads + 1);
    EXPECT_EQ(completed, 1);
}

TEST(OstrelAdManagerTest, TheFirstManagerIsTheInstanceUntilItIsDestroyed) {
    EXPECT_FALSE(OstrelAdManager::_instance);
    auto* first = engine::SceneObject::Create("OstrelAdManager")->AddComponent<OstrelAdManager>();
    auto* second = engine::SceneObject::Create("OstrelAdManager2")->AddComponent<OstrelAdManager>();
    // A second manager does not push out the first, although it was added later.
    EXPECT_EQ(OstrelAdManager::_instance.get(), first);
    engine::World::Destroy(first->sceneObject());
    test::StepFrames(1);
    // The second manager is still alive here and does not take over the empty place.
    EXPECT_FALSE(OstrelAdManager::_instance) << "a destroyed manager is no instance";
    engine::World::Destroy(second->sceneObject());
    test::StepFrames(1);
}

}  // namespace
