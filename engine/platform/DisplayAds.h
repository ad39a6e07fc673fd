#pragma once
// Display adverts: one SDK start, banner views and interstitials. Every event is
// delivered on the main thread on a later frame (ServiceQueue).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ServiceQueue.h"

namespace engine {

enum class AdPosition { Top, Bottom };

struct AdRequest {
    std::map<std::string, std::string> extras;  // e.g. "npa" = "1"
    std::vector<std::string> testDevices;
};

struct AdEvents {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
};

// An anchored adaptive banner: full screen width, height chosen by the SDK. Once loaded
// it is on screen unless hidden.
class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvents events;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(AdPosition position) = 0;
    virtual float heightInPixels() const = 0;
    virtual float widthInPixels() const = 0;
    // No event of this banner arrives after this, not even one already on its way.
    virtual void Destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvents events;
    virtual void Load(const AdRequest& request) = 0;
    // False again from the moment it is shown.
    virtual bool isLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

// A rewarded display advert: loaded, shown full screen, it reports whether the viewer
// earned its reward, then that it closed.
struct RewardedAdEvents {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onFailedToShow;
    std::function<void()> onClosed;
    std::function<void()> onEarnedReward;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    RewardedAdEvents events;
    virtual void Load(const AdRequest& request) = 0;
    // False again from the moment it is shown.
    virtual bool isLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class DisplayAdsStandIn;

class DisplayAds {
public:
    virtual ~DisplayAds() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;

    // The service in use: the local stand-in unless a device backend was installed.
    static DisplayAds& Get();
    static void SetBackend(std::unique_ptr<DisplayAds> backend);  // none restores the stand-in
    static DisplayAdsStandIn& StandIn();
};

// Local stand-in: loads succeed unless scripted otherwise, a shown interstitial stays up
// until the viewer closes it (Close() or the overlay's "Close" button). A shown rewarded
// advert plays a countdown (unscaled seconds): at its end the reward is earned and the
// advert closes; the viewer's "Close" before that closes it without the reward.
class DisplayAdsStandIn : public DisplayAds, public ServiceStandIn {
public:
    DisplayAdsStandIn();
    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;

    // Outcome of the next loads, in order (every kind of advert shares the script);
    // unscripted loads succeed.
    void SetNextLoadResult(bool ok, std::string failureMessage = "No fill");
    // Banner height in pixels; 0 (default) means round(screen width * 50 / 320).
    void SetBannerHeight(float pixels) { bannerHeight_ = pixels; }
    // The viewer closes the interstitial on screen (Closed event); false when none shows.
    bool CloseInterstitial();
    // The viewer taps the interstitial on screen and leaves the game.
    bool ClickInterstitial();
    // Seconds of the rewarded advert's countdown; default 5.
    void SetRewardedSeconds(float seconds) { rewardedSeconds_ = seconds; }
    // The viewer closes the rewarded advert on screen before its end; false when none shows.
    bool CloseRewarded();
    // The next shown rewarded advert does not show (failed to show).
    void FailNextRewardedShow() { failNextRewardedShow_ = true; }

    // What the game asked for, for tests.
    int initializeCalls() const { return initializeCalls_; }
    const std::vector<AdRequest>& loadRequests() const { return requests_; }
    bool bannerVisible() const;
    Rect bannerRect() const;
    bool interstitialShowing() const;
    bool rewardedShowing() const;

    void Reset();

private:
    class Banner;
    class Interstitial;
    class Rewarded;
    friend class Banner;
    friend class Interstitial;
    friend class Rewarded;
    bool NextLoad(std::string& message);
    // Records a load request and posts its scripted outcome to the advert's events.
    template <class Events>
    void ScheduleLoad(const AdRequest& request, const std::shared_ptr<int>& life, bool& loaded,
                      Events& events);
    void Overlays(std::vector<ServiceOverlay>& out) const;
    void Tick();

    int initializeCalls_ = 0;
    float bannerHeight_ = 0;
    std::deque<std::pair<bool, std::string>> loadScript_;
    std::vector<AdRequest> requests_;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::vector<std::weak_ptr<Interstitial>> interstitials_;
    std::vector<std::weak_ptr<Rewarded>> rewarded_;
    float rewardedSeconds_ = 5.0f;
    bool failNextRewardedShow_ = false;
};

}  // namespace engine
