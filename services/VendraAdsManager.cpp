#include "services/VendraAdsManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/VideoAds.h"

engine::EventList<> PluginInterface::VendraAdsManager::OnVideoShown;
engine::EventList<bool> PluginInterface::VendraAdsManager::OnVideoWatched;
RewardType PluginInterface::VendraAdsManager::lastVideoRewardType = RewardType::Coins;

void PluginInterface::VendraAdsManager::Create() {
    // Every access of the accessor comes here; the service is started only once.
    if (initialised_) return;
    std::string key = engine::Settings::Get(GameIdSetting);
    if (key.empty()) key = GetKey("VendraAds/AndroidKey").value_or("");
    SetVideoKey(key);
}

void PluginInterface::VendraAdsManager::SetVideoKey(const std::string& key) {
    if (key.empty()) {
        engine::Log::Error("VendraAdsManager: no video-ads game id configured");
        return;
    }
    initialised_ = true;
    auto& service = engine::VideoAds::Get();
    service.onVideoStarted = [](const std::string&) { OnVideoShown.Invoke(); };
    service.Initialize(key);
}

bool PluginInterface::VendraAdsManager::VideoAvailable() const {
    return engine::VideoAds::Get().IsReady(Placement);
}

void PluginInterface::VendraAdsManager::ShowVideo(RewardType rewardType) {
    lastVideoRewardType = rewardType;
    engine::Log::Info("QV show video");
    if (!VideoAvailable()) return;
    engine::Log::Info("QV show video started");
    engine::Ref<VendraAdsManager> self(this);
    engine::VideoAds::Get().Show(Placement, [self](engine::ShowResult result) {
        if (auto* manager = self.get()) manager->VideoComplete(result);
    });
}

void PluginInterface::VendraAdsManager::VideoComplete(engine::ShowResult result) {
    engine::Log::Info("VIDEO WATCHEDDDDDDD");
    if (OnVideoWatched.empty()) return;
    engine::Log::Info("VIDEO WATCHEDDDDD 2");
    OnVideoWatched.Invoke(result == engine::ShowResult::Finished);
}

void PluginInterface::VendraAdsManager::ResetStatics() {
    OnVideoShown.Clear();
    OnVideoWatched.Clear();
    lastVideoRewardType = RewardType::Coins;
}
