/*
 * Simulates a video advert service in which one video plays at a time. Show starts a countdown,
 * and a scripted result, Skip or the countdown's end in Tick closes it through Finish, which hands
 * the result to the caller. Work put off to a later frame carries a weak token of life_, and Reset
 * replaces that pointer to cancel it. Callers reach this implementation through Get as long as no
 * other backend is set.
 */
#include "engine/platform/VideoAds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Built on first use, so it does not depend on the order in which static objects are initialised.
std::unique_ptr<VideoAds>& Backend() {
    static std::unique_ptr<VideoAds> b;
    return b;
}
}  // namespace

const char* ShowResultName(ShowResult r) {
    switch (r) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Failed";
}

VideoAds& VideoAds::Get() {
    return Backend() ? *Backend() : StandIn();
}
void VideoAds::SetBackend(std::unique_ptr<VideoAds> backend) {
    Backend() = std::move(backend);
}
VideoAdsStandIn& VideoAds::StandIn() {
    static VideoAdsStandIn s;
    return s;
}

// These callbacks capture this without a life_ token, so the object must outlive their use. They
// are registered once here and Reset leaves them in place.
VideoAdsStandIn::VideoAdsStandIn() {
    ServiceQueue::AddTicker([this] { Tick(); });
    ServiceOverlays::AddSource([this](std::vector<ServiceOverlay>& out) { Overlays(out); },
                               [this](ServiceOverlay::Kind kind, const std::string& button) {
                                   if (kind != ServiceOverlay::Kind::Video) return;
                                   if (button == "Skip") Skip();
                               });
}

void VideoAdsStandIn::Initialize(const std::string& gameId) {
    gameIds_.push_back(gameId);
    if (initialized_) return;
    initialized_ = true;
    std::weak_ptr<int> token = life_;
    Post([this] { ready_ = true; }, token);
}

// The placement plays no part: a video showing for one makes all of them unready.
bool VideoAdsStandIn::IsReady(const std::string& placement) const {
    return ready_ && !showing_;
}

void VideoAdsStandIn::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    std::weak_ptr<int> token = life_;
    if (!IsReady(placement)) {
        // Posted even though the outcome is known, so the caller does not get its callback while
        // still inside Show.
        Post(
            [onResult = std::move(onResult)] {
                if (onResult) onResult(ShowResult::Failed);
            },
            token);
        return;
    }
    ServiceQueue::EnsureRunning();
    showing_ = true;
    placement_ = placement;
    onResult_ = std::move(onResult);
    startedAt_ = Time::unscaledTime();
    // The video's screen takes the focus on the next frame, unless its result came first.
    ServiceQueue::PostAt(
        Time::frameCount() + 1,
        [this] {
            // focus_ records that the focus was taken, so Finish gives it back only in that case.
            if (!showing_ || focus_) return;
            focus_ = true;
            ServiceFocus::Take();
        },
        token);
    if (onVideoStarted) {
        // A copy, so the posted call still works if the member is assigned anew before it runs.
        auto started = onVideoStarted;
        ServiceQueue::PostAt(
            Time::frameCount() + 1, [started, placement] { started(placement); }, token);
    }
    // Keeps Tick from finishing the video when the countdown ends before the scripted result
    // arrives.
    scripted_ = nextResult_.has_value();
    if (nextResult_) {
        ShowResult r = *nextResult_;
        nextResult_.reset();
        Post([this, r] { Finish(r); }, token);
    }
}

void VideoAdsStandIn::SetMetaData(const std::string& category, const std::string& key,
                                  const std::string& value) {
    metaData_[category + "." + key] = value;
}

float VideoAdsStandIn::secondsLeft() const {
    if (!showing_) return 0.0f;
    // A 5 second video started at 12.0 has 3.5 left at 13.5; at 18.0 the difference is -1, raised
    // to 0.
    return std::max(0.0f, videoSeconds_ - (Time::unscaledTime() - startedAt_));
}

bool VideoAdsStandIn::Skip() {
    if (!showing_) return false;
    std::weak_ptr<int> token = life_;
    // The video stays on screen until this runs, and a Finish that comes earlier decides the
    // result instead.
    Post([this] { Finish(ShowResult::Skipped); }, token);
    return true;
}

void VideoAdsStandIn::Finish(ShowResult result) {
    if (!showing_) return;  // one result per show, whichever comes first
    showing_ = false;
    if (focus_) {
        focus_ = false;
        ServiceFocus::Give();
    }
    // Moved out and cleared before the call, so the callback may itself start another Show without
    // its new callback being lost.
    auto cb = std::move(onResult_);
    onResult_ = nullptr;
    if (cb) cb(result);
}

void VideoAdsStandIn::Tick() {
    // Nobody closes the video in a run without a window: the countdown's end finishes it.
    if (showing_ && !scripted_ && secondsLeft() <= 0.0f) Finish(ShowResult::Finished);
}

void VideoAdsStandIn::Overlays(std::vector<ServiceOverlay>& out) const {
    if (!showing_) return;
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time is up.
    int left = static_cast<int>(std::ceil(secondsLeft()));
    ServiceOverlay o{ServiceOverlay::Kind::Video,
                     Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                     "Rewarded video (stand-in) " + std::to_string(left),
                     {"Skip"}};
    out.push_back(o);
}

void VideoAdsStandIn::Reset() {
    ResetScript();
    gameIds_.clear();
    metaData_.clear();
    initialized_ = ready_ = showing_ = scripted_ = focus_ = false;
    videoSeconds_ = 5.0f;
    onResult_ = nullptr;
    nextResult_.reset();
    onVideoStarted = nullptr;
    life_ = std::make_shared<int>(0);  // drops every result still on its way
}

}  // namespace engine
