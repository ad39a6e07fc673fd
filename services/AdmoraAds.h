#pragma once
// The display-ads manager: starts the ads service, keeps one banner and one
// interstitial, and shows and hides the banner for the menus. Every request carries
// the player's personalised-advertising answer.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/platform/DisplayAds.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEvent.h"
#include "services/PluginInterface.h"
#include "services/RewardType.h"

class PluginInterface::AdmoraAds : public engine::Behaviour {
public:
    // Set once the service has started and the banner and interstitial exist.
    static bool AdsCreated;
    // The banner is on screen: from the end of the frame of a show until HideBanner.
    bool isBannerShowing = false;

    // Asks the service to start (once per manager).
    void Create();
    // Shows the banner at the given position at the end of this frame; ignored while
    // it shows already or before it has loaded.
    void ShowBanner(engine::AdPosition position);
    // Cancels a pending show, hides the banner.
    void HideBanner();
    // The banner's size in screen pixels as the service reports it; 0 without a banner.
    float GetBannerHeight() const;
    float GetBannerWidth() const;

    // Shows the interstitial when one is loaded; otherwise nothing happens.
    void ShowInterstitial();
    bool IsInterstitialReady() const;
    // Creates the banner again (hidden, with a new request).
    void Reload();
    // Loads the interstitial again with a request that also names the test device.
    void LoadInterstitial();
    // The consent answer changed: the banner is reloaded (and shown again where it
    // showed) and the interstitial re-created, both with the new answer.
    void RebuildRequests();

    bool bannerLoaded() const { return bannerLoaded_; }

    // --- the rewarded display advert: built and working, but nothing in the game starts it
    // (rewarded videos come from the video-ads manager) and nothing listens to its events.
    engine::EventList<> OnVideoComplete;
    engine::EventList<RewardType> OnVideoFailed;
    // The advert reported that its reward was earned.
    bool earnedReward = false;
    // Starts the load routine (stopping a running one): it waits for a connection, then
    // creates and loads a rewarded advert.
    void LoadRewardedAd();
    // Notes the reward type for the result and shows the advert when one is loaded.
    void ShowRewarded(RewardType rewardType);
    bool VideoAvailable() const;
    void VideoComplete();
    void VideoFailed();

    static const char* BannerKeySetting;
    static const char* InterstitialKeySetting;
    static const char* RewardedKeySetting;
    static const char* TestDeviceSetting;

protected:
    void OnDestroy() override;

private:
    engine::Routine ShowBannerAtEndOfFrame(engine::AdPosition position);
    engine::Routine ReloadInterstitial(bool destroy, float waitSeconds);
    void OnServiceStarted();
    void CreateBanner();
    void CreateInterstitial();
    void DestroyInterstitial();
    engine::Routine LoadRewarded();
    engine::Routine WaitForReward();
    void DestroyRewarded();

    bool createRequested_ = false;
    bool bannerLoaded_ = false;
    bool showBannerWhenLoaded_ = false;
    bool interstitialShowing_ = false;
    engine::AdPosition bannerPosition_ = engine::AdPosition::Top;
    std::shared_ptr<engine::BannerView> banner_;
    engine::AdRequest bannerRequest_;
    std::shared_ptr<engine::InterstitialAd> interstitial_;
    engine::AdRequest interRequest_;
    engine::RoutineHandle pendingShow_;
    engine::RoutineHandle reload_;
    std::shared_ptr<engine::RewardedAd> rewardedAd_;
    engine::AdRequest rewardedRequest_;
    engine::RoutineHandle m_ILoadRewardedAd;
    engine::RoutineHandle m_IWaitForReward;
};

// Reports whether an interstitial is ready; the run-end menu listens to AdCallBack. The first
// one made registers itself as the instance until it is destroyed.
class OstrelAdManager : public engine::Behaviour {
public:
    bool AdLoaded = false;
    static bool shownAd;
    static engine::Ref<OstrelAdManager> _instance;
    static engine::EventList<bool> AdCallBack;
    static bool IsAdLoaded();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Holds the scene object and camera an advert area is laid out against.
class AdAdjuster : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> holder;
    engine::Ref<engine::Camera> cam;
};
