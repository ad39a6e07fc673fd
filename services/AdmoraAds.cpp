#include "services/AdmoraAds.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/QVConsentForm.h"

bool PluginInterface::AdmoraAds::AdsCreated = false;
// Advert unit ids are build settings; these defaults are the service's test units.
const char* PluginInterface::AdmoraAds::BannerKeySetting = "ads.banner_unit";
const char* PluginInterface::AdmoraAds::InterstitialKeySetting = "ads.interstitial_unit";

namespace {
engine::AdRequest NonPersonalisedRequest() {
    engine::AdRequest request;
    // Personalised only with the player's consent.
    request.extras.emplace("npa", QVConsentForm::personalisedAdsAllowed() ? "0" : "1");
    return request;
}
}  // namespace

void PluginInterface::AdmoraAds::Create() {
    if (createRequested_) return;
    createRequested_ = true;
    engine::Ref<AdmoraAds> self(this);
    engine::DisplayAds::Get().Initialize([self] {
        if (auto* ads = self.get()) ads->OnServiceStarted();
    });
}

void PluginInterface::AdmoraAds::OnServiceStarted() {
    engine::Log::Info("Admora Ads Created");
    auto& service = engine::DisplayAds::Get();
    banner_ = service.CreateBanner(engine::Settings::Get(BannerKeySetting, "test-banner"),
                                   engine::AdPosition::Bottom);
    engine::Ref<AdmoraAds> self(this);
    banner_->events.onLoaded = [self] {
        if (auto* ads = self.get()) ads->bannerLoaded_ = true;
    };
    banner_->events.onFailedToLoad = [](const std::string& message) {
        engine::Log::Warning("AdmoraAds: Banner Failed To Load: " + message);
    };
    banner_->Load(NonPersonalisedRequest());
    banner_->Hide();
    interstitial_ =
        service.CreateInterstitial(engine::Settings::Get(InterstitialKeySetting, "test-interstitial"));
    interstitial_->Load(NonPersonalisedRequest());
    AdsCreated = true;
}

void PluginInterface::AdmoraAds::ShowBanner(engine::AdPosition position) {
    if (isBannerShowing || !bannerLoaded_) return;
    StopRoutine(pendingShow_);
    pendingShow_ = StartRoutine(ShowBannerAtEndOfFrame(position));
}

engine::Routine PluginInterface::AdmoraAds::ShowBannerAtEndOfFrame(engine::AdPosition position) {
    co_await engine::EndOfFrame();
    if (!bannerLoaded_ || !banner_) co_return;
    banner_->SetPosition(position);
    banner_->Show();
    isBannerShowing = true;
}

void PluginInterface::AdmoraAds::HideBanner() {
    StopRoutine(pendingShow_);
    if (banner_) banner_->Hide();
    isBannerShowing = false;
}

float PluginInterface::AdmoraAds::GetBannerHeight() const {
    return banner_ ? banner_->heightInPixels() : 0.0f;
}
float PluginInterface::AdmoraAds::GetBannerWidth() const {
    return banner_ ? banner_->widthInPixels() : 0.0f;
}

void PluginInterface::AdmoraAds::OnDestroy() {
    if (banner_) banner_->Destroy();
    if (interstitial_) interstitial_->Destroy();
}
