#pragma once
// The display-ads manager: starts the ads service, keeps one banner and one
// interstitial, and shows and hides the banner for the menus.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/platform/DisplayAds.h"
#include "services/PluginInterface.h"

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

    static const char* BannerKeySetting;
    static const char* InterstitialKeySetting;

protected:
    void OnDestroy() override;

private:
    engine::Routine ShowBannerAtEndOfFrame(engine::AdPosition position);
    void OnServiceStarted();

    bool createRequested_ = false;
    bool bannerLoaded_ = false;
    std::shared_ptr<engine::BannerView> banner_;
    std::shared_ptr<engine::InterstitialAd> interstitial_;
    engine::RoutineHandle pendingShow_;
};
