/*
 * Drives a banner, an interstitial and a rewarded advert through the engine's display-ads service.
 * Create starts the service, and its callback makes the banner and the interstitial; from then on
 * the adverts' events set the loaded and showing flags and start the reload routines. Handlers
 * that touch the manager hold a Ref and test it, so an event arriving after the manager is gone
 * changes nothing. A routine's old handle is stopped before a new one is stored, which keeps one
 * show and one reload pending at most. A changed consent answer enters through RebuildRequests.
 */
#include "services/AdmoraAds.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/AdConsent.h"
#include "services/VideoRewardHelper.h"

bool PluginInterface::AdmoraAds::AdsCreated = false;
// Advert unit ids and the test device are build settings.
const char* PluginInterface::AdmoraAds::BannerKeySetting = "ads.banner_unit";
const char* PluginInterface::AdmoraAds::InterstitialKeySetting = "ads.interstitial_unit";
const char* PluginInterface::AdmoraAds::RewardedKeySetting = "ads.rewarded_unit";
const char* PluginInterface::AdmoraAds::TestDeviceSetting = "ads.test_device";

bool OstrelAdManager::shownAd = false;
engine::Ref<OstrelAdManager> OstrelAdManager::_instance;
engine::EventList<bool> OstrelAdManager::AdCallBack;

bool OstrelAdManager::IsAdLoaded() {
    return PluginInterface::AdmoraAdsInstance()->IsInterstitialReady();
}

// A second instance leaves the registration alone, and OnDestroy clears it only for the registered
// one, so destroying a duplicate doesn't unregister the first.
void OstrelAdManager::Awake() {
    if (!_instance) _instance = engine::Ref<OstrelAdManager>(this);
}

void OstrelAdManager::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

namespace {
// The consent answer is read when the request is built, so a changed answer reaches
// every request made after it.
engine::AdRequest BuildRequest(bool withTestDevice) {
    engine::AdRequest request;
    request.extras.emplace("npa", AdConsent::NonPersonalisedExtra());
    // Only the LoadInterstitial and rewarded requests ask for the test device; the banner and a
    // newly created interstitial go without it.
    if (withTestDevice)
        request.testDevices.push_back(engine::Settings::Get(PluginInterface::AdmoraAds::TestDeviceSetting,
                                                            "00000000000000000000000000000000"));
    return request;
}

// Any kind of connection counts. The reload routines poll this before they ask for an advert.
bool Online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void Log(const std::string& text) {
    engine::Log::Info("AdmoraAds: " + text);
}
}  // namespace

void PluginInterface::AdmoraAds::Create() {
    // The flag is set before the service answers, so a second call made while it is still starting
    // is ignored too.
    if (createRequested_) return;
    createRequested_ = true;
    engine::Ref<AdmoraAds> self(this);
    engine::DisplayAds::Get().Initialize([self] {
        if (auto* ads = self.get()) ads->OnServiceStarted();
    });
}

void PluginInterface::AdmoraAds::OnServiceStarted() {
    engine::Log::Info("Admora Ads Created");
    // Both adverts are made before AdsCreated is set, because IsInterstitialReady and
    // RebuildRequests take that flag to mean they exist.
    CreateBanner();
    CreateInterstitial();
    AdsCreated = true;
}

// ---------------------------------------------------------------- banner

void PluginInterface::AdmoraAds::CreateBanner() {
    // Also used to replace a banner. The loaded flag drops with the old one, so ShowBanner is
    // refused until the new banner reports its own load.
    if (banner_) banner_->Destroy();
    bannerLoaded_ = false;
    banner_ = engine::DisplayAds::Get().CreateBanner(engine::Settings::Get(BannerKeySetting, "test-banner"),
                                                     engine::AdPosition::Bottom);
    engine::Ref<AdmoraAds> self(this);
    auto& events = banner_->events;
    events.onLoaded = [self] {
        Log("Banner Loaded");
        if (auto* ads = self.get()) {
            ads->bannerLoaded_ = true;
            // Set by RebuildRequests when the replaced banner was on screen. It is cleared before
            // the show, so it works once and a later load event doesn't bring back a banner hidden
            // since.
            if (ads->showBannerWhenLoaded_) {
                ads->showBannerWhenLoaded_ = false;
                ads->ShowBanner(ads->bannerPosition_);
            }
        }
    };
    events.onFailedToLoad = [self](const std::string& message) {
        Log("Banner Failed to Load: " + message);
        if (auto* ads = self.get()) {
            ads->bannerLoaded_ = false;
            ads->showBannerWhenLoaded_ = false;
        }
    };
    events.onOpened = [] { Log("Banner Opened"); };
    events.onClosed = [self] {
        Log("Banner Closed");
        if (auto* ads = self.get()) ads->bannerLoaded_ = false;
    };
    events.onLeavingApplication = [] { Log("Banner Leaving Application"); };
    // The handlers are attached before the load starts, so no result can arrive unheard. The
    // banner is then hidden and stays so until a show.
    bannerRequest_ = BuildRequest(false);
    banner_->Load(bannerRequest_);
    banner_->Hide();
}

void PluginInterface::AdmoraAds::ShowBanner(engine::AdPosition position) {
    if (isBannerShowing || !bannerLoaded_) return;
    // The latest call wins: Top and then Bottom within one frame leaves a single routine, which
    // shows the banner at the bottom.
    StopRoutine(pendingShow_);
    pendingShow_ = StartRoutine(ShowBannerAtEndOfFrame(position));
}

engine::Routine PluginInterface::AdmoraAds::ShowBannerAtEndOfFrame(engine::AdPosition position) {
    co_await engine::EndOfFrame();
    // Checked again because the banner may have failed, closed or been replaced while the routine
    // waited for the end of the frame.
    if (!bannerLoaded_ || !banner_) co_return;
    banner_->SetPosition(position);
    banner_->Show();
    bannerPosition_ = position;
    isBannerShowing = true;
}

void PluginInterface::AdmoraAds::HideBanner() {
    // Without this, a show asked for earlier in the same frame would still run and put the banner
    // back after it was hidden. Clearing the flag below does the same for a show that waits on a
    // load.
    StopRoutine(pendingShow_);
    showBannerWhenLoaded_ = false;
    if (banner_) banner_->Hide();
    isBannerShowing = false;
}

float PluginInterface::AdmoraAds::GetBannerHeight() const {
    return banner_ ? banner_->heightInPixels() : 0.0f;
}
float PluginInterface::AdmoraAds::GetBannerWidth() const {
    return banner_ ? banner_->widthInPixels() : 0.0f;
}

void PluginInterface::AdmoraAds::Reload() {
    // A pending show belongs to the old banner and its loaded state, so it is dropped before the
    // banner is replaced.
    StopRoutine(pendingShow_);
    isBannerShowing = false;
    CreateBanner();
}

// ---------------------------------------------------------------- interstitial

void PluginInterface::AdmoraAds::CreateInterstitial() {
    interstitial_ = engine::DisplayAds::Get().CreateInterstitial(
        engine::Settings::Get(InterstitialKeySetting, "test-interstitial"));
    interstitialShowing_ = false;
    engine::Ref<AdmoraAds> self(this);
    auto& events = interstitial_->events;
    events.onLoaded = [] { Log("Interstital Loaded"); };
    events.onFailedToLoad = [self](const std::string& message) {
        Log("Interstital Failed to Load: " + message);
        // A failed load keeps the advert object and tries it again five seconds after a connection
        // is there.
        if (auto* ads = self.get()) {
            ads->StopRoutine(ads->reload_);
            ads->reload_ = ads->StartRoutine(ads->ReloadInterstitial(false, 5.0f));
        }
    };
    events.onOpened = [self] {
        Log("Interstital Opened");
        if (auto* ads = self.get()) ads->interstitialShowing_ = true;
    };
    events.onClosed = [self] {
        Log("Interstital Closed");
        // A closed advert is replaced by a new one. The work goes to a routine because destroying
        // the advert here would remove it inside its own event.
        if (auto* ads = self.get()) {
            ads->interstitialShowing_ = false;
            ads->StopRoutine(ads->reload_);
            ads->reload_ = ads->StartRoutine(ads->ReloadInterstitial(true, 0.1f));
        }
    };
    events.onLeavingApplication = [] { Log("Interstital Leaving App"); };
    interRequest_ = BuildRequest(false);
    interstitial_->Load(interRequest_);
}

void PluginInterface::AdmoraAds::DestroyInterstitial() {
    if (!interstitial_) return;
    // The handlers are detached first, so nothing the old advert reports while being destroyed can
    // start another reload or change the showing flag.
    interstitial_->events = {};
    interstitial_->Destroy();
    interstitial_.reset();
    interRequest_ = {};
}

// Waits for a connection, looking every ten seconds, then either replaces the interstitial or
// loads the same one again. A replacement builds a new request and so reads the current consent
// answer, while a retry reuses the stored request.
engine::Routine PluginInterface::AdmoraAds::ReloadInterstitial(bool destroy, float waitSeconds) {
    while (!Online()) co_await engine::RealSeconds(10.0f);
    if (!interstitial_) co_return;
    if (destroy) {
        co_await engine::RealSeconds(0.1f);
        DestroyInterstitial();
        CreateInterstitial();
    } else {
        co_await engine::RealSeconds(waitSeconds);
        // The advert may have been destroyed during the wait.
        if (interstitial_) interstitial_->Load(interRequest_);
    }
}

void PluginInterface::AdmoraAds::ShowInterstitial() {
    // The ready test also covers a null interstitial, so the call needs no check of its own.
    if (IsInterstitialReady()) interstitial_->Show();
}

bool PluginInterface::AdmoraAds::IsInterstitialReady() const {
    return AdsCreated && interstitial_ && interstitial_->isLoaded();
}

void PluginInterface::AdmoraAds::LoadInterstitial() {
    if (!interstitial_) return;
    // The new request replaces the stored one, so a retry after a failed load names the test
    // device as well.
    interRequest_ = BuildRequest(true);
    interstitial_->Load(interRequest_);
}

// ---------------------------------------------------------------- rewarded display advert

void PluginInterface::AdmoraAds::LoadRewardedAd() {
    // Restarting is safe at any point of the routine's waits: the old advert is destroyed only
    // after the last of them, directly before the new one is made.
    StopRoutine(m_ILoadRewardedAd);
    m_ILoadRewardedAd = StartRoutine(LoadRewarded());
}

engine::Routine PluginInterface::AdmoraAds::LoadRewarded() {
    // Started from the old advert's own events: the new one is made once they have returned.
    co_await engine::EndOfFrame();
    while (!Online()) co_await engine::RealSeconds(1.0f);
    DestroyRewarded();
    rewardedAd_ = engine::DisplayAds::Get().CreateRewardedAd(
        engine::Settings::Get(RewardedKeySetting, "test-rewarded"));
    engine::Ref<AdmoraAds> self(this);
    auto& events = rewardedAd_->events;
    events.onLoaded = [] { Log("Rewarded Ad Loaded"); };
    // Failing to load or to show both lead back to LoadRewardedAd, so a new advert is made each
    // time until one loads.
    events.onFailedToLoad = [self](const std::string& message) {
        Log("Rewarded Ad Failed To Load: " + message);
        if (auto* ads = self.get()) ads->LoadRewardedAd();
    };
    events.onOpening = [] { Log("Rewarded Ad Opening"); };
    events.onFailedToShow = [self] {
        Log("Rewarded Ad Failed To Show");
        if (auto* ads = self.get()) ads->LoadRewardedAd();
    };
    events.onClosed = [self] {
        Log("Rewarded Ad Closed");
        if (auto* ads = self.get()) {
            ads->StopRoutine(ads->m_IWaitForReward);
            ads->m_IWaitForReward = ads->StartRoutine(ads->WaitForReward());
            ads->LoadRewardedAd();
        }
    };
    events.onEarnedReward = [self] {
        Log("Rewarded Ad Earned");
        if (auto* ads = self.get()) ads->earnedReward = true;
    };
    rewardedRequest_ = BuildRequest(true);
    rewardedAd_->Load(rewardedRequest_);
}

void PluginInterface::AdmoraAds::DestroyRewarded() {
    if (!rewardedAd_) return;
    rewardedAd_->events = {};
    rewardedAd_->Destroy();
    rewardedAd_.reset();
    rewardedRequest_ = {};
}

// The reward may be reported just after the close: up to ten frames are given for it.
engine::Routine PluginInterface::AdmoraAds::WaitForReward() {
    for (int frame = 0; frame < 10; ++frame) {
        co_await engine::EndOfFrame();
        if (earnedReward) {
            VideoComplete();
            earnedReward = false;
            co_return;
        }
    }
    VideoFailed();
}

void PluginInterface::AdmoraAds::ShowRewarded(RewardType rewardType) {
    // Drops a mark left by an earlier advert, so only a reward reported after this call counts.
    earnedReward = false;
    VideoRewardHelper::lastVideoRewardType = rewardType;
    if (VideoAvailable()) rewardedAd_->Show();
}

bool PluginInterface::AdmoraAds::VideoAvailable() const {
    return rewardedAd_ && rewardedAd_->isLoaded();
}

void PluginInterface::AdmoraAds::VideoComplete() {
    OnVideoComplete.Invoke();
}

void PluginInterface::AdmoraAds::VideoFailed() {
    // The advert's events carry no reward type, so listeners get the one noted by the last
    // ShowRewarded.
    OnVideoFailed.Invoke(VideoRewardHelper::lastVideoRewardType);
}

// ---------------------------------------------------------------- consent

void PluginInterface::AdmoraAds::RebuildRequests() {
    if (!AdsCreated) return;  // the first requests read the answer when they are built
    // Read before Reload, which cancels the pending show and clears the showing flag. A banner on
    // screen gives true here, is replaced by a hidden one, and appears again at its last position
    // once that has loaded.
    bool wasShowing = isBannerShowing || pendingShow_.running();
    Reload();
    showBannerWhenLoaded_ = wasShowing;
    // A showing interstitial is re-created when it closes, with the answer read then.
    if (interstitialShowing_) return;
    // A reload still waiting would otherwise act on the interstitial created below and replace it
    // or load it a second time.
    StopRoutine(reload_);
    DestroyInterstitial();
    CreateInterstitial();
}

// The interstitial and rewarded helpers return at once when there is no advert, so this also works
// before the service has started.
void PluginInterface::AdmoraAds::OnDestroy() {
    if (banner_) banner_->Destroy();
    DestroyInterstitial();
    DestroyRewarded();
}
