#pragma once
// The video-ads manager: initialises the rewarded-video service with the key
// file's game id and the stored consent, and turns each show result into
// OnVideoWatched.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/platform/VideoAds.h"
#include "engine/ui/UIEvent.h"
#include "services/PluginInterface.h"
#include "services/RewardType.h"

class PluginInterface::VendraAdsManager : public engine::Behaviour {
public:
    static constexpr const char* Placement = "rewardedVideo";
    // Overrides the key file's game id when set.
    static constexpr const char* GameIdSetting = "video_ads.game_id";

    // Raised when the service reports that a video has started.
    static engine::EventList<> OnVideoShown;
    // Raised once per show result: true only for a video watched to the end.
    static engine::EventList<bool> OnVideoWatched;
    static engine::EventList<> OnVideoDismissed;
    // Raised when a show is asked for while no video is ready.
    static engine::EventList<std::string> NoVideoAvailable;

    // Initialises the service with the game id under "VendraAds/AndroidKey". Every
    // accessor use calls it; only the first call of this manager reaches the service.
    void Create();
    void SetVideoKey(const std::string& key);
    // Gives the service the stored consent answer ("gdpr" / "consent").
    void PassConsent();
    bool VideoAvailable() const;
    void ShowVideo(RewardType rewardType);
    void VideoComplete(engine::ShowResult result);
    void NoAdAvailable(const std::string& text);
    void VideoShown(const std::string& text);
    void VideoDismissed(const std::string& text);

    static void ResetStatics();

private:
    bool initialised_ = false;
    std::string m_lastZone;
};
