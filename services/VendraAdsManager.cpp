/*
 * Stands between the game and the video-ads service. Create finds the game id, SetVideoKey hooks
 * up the start callback, passes the consent answer and initialises the service, and ShowVideo asks
 * for a video whose result comes back through VideoComplete. Events go out through static lists
 * that are not tied to one manager, so ResetStatics has to empty them along with the shared reward
 * type. The callbacks given to the service hold a Ref and do nothing when it no longer yields a
 * manager.
 */
#include "services/VendraAdsManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/VideoAds.h"
#include "services/AdConsent.h"
#include "services/VideoRewardHelper.h"

engine::EventList<> PluginInterface::VendraAdsManager::OnVideoShown;
engine::EventList<bool> PluginInterface::VendraAdsManager::OnVideoWatched;
engine::EventList<> PluginInterface::VendraAdsManager::OnVideoDismissed;
engine::EventList<std::string> PluginInterface::VendraAdsManager::NoVideoAvailable;

namespace {
// The missing game id is a build fault: said once, not on every use of the manager.
bool s_reportedMissingKey = false;
}  // namespace

void PluginInterface::VendraAdsManager::Create() {
    if (initialised_) return;
    std::string key = engine::Settings::Get(GameIdSetting);
    if (key.empty()) key = GetKey("VendraAds/AndroidKey").value_or("");
    SetVideoKey(key);
}

// An empty key leaves initialised_ false, so a later Create looks for the id again, while the
// error is logged a single time until ResetStatics.
void PluginInterface::VendraAdsManager::SetVideoKey(const std::string& key) {
    if (key.empty()) {
        if (!s_reportedMissingKey) engine::Log::Error("VendraAdsManager: no video-ads game id configured");
        s_reportedMissingKey = true;
        return;
    }
    initialised_ = true;
    auto& service = engine::VideoAds::Get();
    engine::Ref<VendraAdsManager> self(this);
    service.onVideoStarted = [self](const std::string& placement) {
        if (auto* manager = self.get()) manager->VideoShown(placement);
    };
    // The start callback and the consent answer are both in place before Initialize runs.
    PassConsent();
    service.Initialize(key);
}

void PluginInterface::VendraAdsManager::PassConsent() {
    engine::VideoAds::Get().SetMetaData("gdpr", "consent", AdConsent::VideoConsentValue());
}

bool PluginInterface::VendraAdsManager::VideoAvailable() const {
    return engine::VideoAds::Get().IsReady(Placement);
}

void PluginInterface::VendraAdsManager::ShowVideo(RewardType rewardType) {
    // Stored because the result carries no reward type: VideoRewardHelper::VideoWatched reads it
    // from this field. A press with no video ready changes it too.
    VideoRewardHelper::lastVideoRewardType = rewardType;
    engine::Log::Info("QV show video");
    if (!VideoAvailable()) {
        NoAdAvailable(m_lastZone);
        return;
    }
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

void PluginInterface::VendraAdsManager::NoAdAvailable(const std::string& text) {
    NoVideoAvailable.Invoke(text);
}

void PluginInterface::VendraAdsManager::VideoShown(const std::string&) {
    OnVideoShown.Invoke();
}

void PluginInterface::VendraAdsManager::VideoDismissed(const std::string&) {
    OnVideoDismissed.Invoke();
}

void PluginInterface::VendraAdsManager::ResetStatics() {
    OnVideoShown.Clear();
    OnVideoWatched.Clear();
    OnVideoDismissed.Clear();
    NoVideoAvailable.Clear();
    s_reportedMissingKey = false;
    VideoRewardHelper::lastVideoRewardType = RewardType::Coins;
}
