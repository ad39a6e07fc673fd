#pragma once
// Rewarded video adverts: initialise with a game id, ask whether a placement is ready,
// show it and get exactly one result, on the main thread on a later frame.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ServiceQueue.h"

namespace engine {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* ShowResultName(ShowResult r);

class VideoAdsStandIn;

class VideoAds {
public:
    virtual ~VideoAds() = default;
    // May be called many times; only the first call starts the service.
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> onResult) = 0;
    // Consent and similar flags, e.g. ("gdpr", "consent", "true").
    virtual void SetMetaData(const std::string& category, const std::string& key,
                             const std::string& value) = 0;
    // Raised when a video starts playing, with its placement.
    std::function<void(const std::string& placement)> onVideoStarted;

    static VideoAds& Get();
    static void SetBackend(std::unique_ptr<VideoAds> backend);
    static VideoAdsStandIn& StandIn();
};

// Local stand-in: ready from the frame after the first Initialize. A shown video plays a
// countdown; "Skip" gives Skipped, the end of the countdown gives Finished. A scripted
// result (SetNextResult) replaces the viewer.
class VideoAdsStandIn : public VideoAds, public ServiceStandIn {
public:
    VideoAdsStandIn();
    void Initialize(const std::string& gameId) override;
    bool isInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;
    void SetMetaData(const std::string& category, const std::string& key, const std::string& value) override;

    // The next shown video ends with this result, delivered at the frame set by FireAt
    // (or the next one) instead of waiting for the viewer.
    void SetNextResult(ShowResult result) { nextResult_ = result; }
    void SetReady(bool ready) { ready_ = ready; }
    // Seconds of the countdown (unscaled game time); default 5.
    void SetVideoSeconds(float seconds) { videoSeconds_ = seconds; }
    // The viewer's choice on the video on screen; false when no video shows.
    bool Skip();

    const std::vector<std::string>& initializeCalls() const { return gameIds_; }
    // "category.key" -> value, the last value written wins.
    const std::map<std::string, std::string>& metaData() const { return metaData_; }
    bool showing() const { return showing_; }
    float secondsLeft() const;

    void Reset();

private:
    void Finish(ShowResult result);
    void Tick();
    void Overlays(std::vector<ServiceOverlay>& out) const;

    std::vector<std::string> gameIds_;
    std::map<std::string, std::string> metaData_;
    bool initialized_ = false;
    bool ready_ = false;
    bool showing_ = false;
    bool scripted_ = false;
    bool focus_ = false;  // this video holds the game's focus
    float videoSeconds_ = 5.0f;
    float startedAt_ = 0.0f;
    std::string placement_;
    std::function<void(ShowResult)> onResult_;
    std::optional<ShowResult> nextResult_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace engine
