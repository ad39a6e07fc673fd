#include "engine/platform/DisplayAds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The function-local static is built on first use, so a backend can be installed from another
// file's static initialiser whatever the initialisation order.
std::unique_ptr<DisplayAds>& Backend() {
    static std::unique_ptr<DisplayAds> b;
    return b;
}
}  // namespace

DisplayAds& DisplayAds::Get() {
    // The choice is made anew on each call. A reference kept from before SetBackend may refer to a
    // backend that has since been destroyed.
    return Backend() ? *Backend() : StandIn();
}
void DisplayAds::SetBackend(std::unique_ptr<DisplayAds> backend) {
    Backend() = std::move(backend);
}
DisplayAdsStandIn& DisplayAds::StandIn() {
    static DisplayAdsStandIn s;
    return s;
}

// A template because AdEvents and RewardedAdEvents are unrelated types that share onLoaded and
// onFailedToLoad. Both loaded and events must be members of the advert that owns life, since the
// posted callback keeps references to them.
template <class Events>
void DisplayAdsStandIn::ScheduleLoad(const AdRequest& request, const std::shared_ptr<int>& life, bool& loaded,
                                     Events& events) {
    requests_.push_back(request);
    std::string message;
    // The outcome is taken from the script at the call, not at delivery, so two loads issued in
    // the same frame use up entries in request order.
    bool ok = NextLoad(message);
    // The advert's own life guards the callback: a destroyed advert hears nothing.
    Post(
        [&loaded, &events, ok, message] {
            // The flag is set before the event so that an onLoaded handler can call Show at once.
            // Handlers are looked up here, so one assigned after Load still hears the result.
            loaded = ok;
            if (ok && events.onLoaded) events.onLoaded();
            if (!ok && events.onFailedToLoad) events.onFailedToLoad(message);
        },
        life);
}

// Show and Hide only flip hidden_, so a banner hidden while it loads stays off screen when the
// load completes.
class DisplayAdsStandIn::Banner : public BannerView {
public:
    Banner(DisplayAdsStandIn& owner, std::string unitId, AdPosition position)
        : owner_(owner), unitId_(std::move(unitId)), position_(position) {}

    void Load(const AdRequest& request) override {
        // Destroy is final because life_ is never made again: a later Load neither records a
        // request nor uses up a scripted outcome.
        if (!life_) return;
        // Remembered for the overlay's text. The count check comes first because at() throws on a
        // missing key.
        npa_ = request.extras.count("npa") ? request.extras.at("npa") : "";
        owner_.ScheduleLoad(request, life_, loaded_, events);
    }
    void Show() override { hidden_ = false; }
    void Hide() override { hidden_ = true; }
    void SetPosition(AdPosition position) override { position_ = position; }
    float heightInPixels() const override {
        if (owner_.bannerHeight_ > 0) return owner_.bannerHeight_;
        // Scales a 320 by 50 banner to the screen width: 1080 pixels give 1080 * 50 / 320 =
        // 168.75, rounded to 169.
        return std::round(static_cast<float>(Screen::width()) * 50.0f / 320.0f);
    }
    float widthInPixels() const override { return static_cast<float>(Screen::width()); }
    void Destroy() override {
        life_.reset();
        loaded_ = false;
    }

    bool visible() const { return life_ && loaded_ && !hidden_; }
    Rect rect() const {
        float h = heightInPixels();
        // Measured from the top edge: a 169 pixel banner at the bottom of a 1920 pixel screen
        // starts at y = 1751.
        float y = position_ == AdPosition::Top ? 0.0f : static_cast<float>(Screen::height()) - h;
        return {0.0f, y, widthInPixels(), h};
    }
    const std::string& npa() const { return npa_; }

private:
    DisplayAdsStandIn& owner_;
    std::string unitId_;
    AdPosition position_;
    std::string npa_;
    bool loaded_ = false;
    bool hidden_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Goes from loaded to showing to closed, and needs a fresh Load before it can be shown again. Show
// without a finished load does nothing and raises no event.
class DisplayAdsStandIn::Interstitial : public InterstitialAd {
public:
    Interstitial(DisplayAdsStandIn& owner, std::string unitId) : owner_(owner), unitId_(std::move(unitId)) {}

    void Load(const AdRequest& request) override {
        if (!life_) return;
        owner_.ScheduleLoad(request, life_, loaded_, events);
    }
    bool isLoaded() const override { return life_ && loaded_; }
    void Show() override {
        if (!isLoaded() || showing_) return;
        loaded_ = false;
        showing_ = true;
        owner_.Post(
            [this] {
                // The advert's screen takes the focus as it opens (unless it was closed already).
                if (showing_ && !focus_) {
                    focus_ = true;
                    ServiceFocus::Take();
                }
                if (events.onOpened) events.onOpened();
            },
            life_);
    }
    void Destroy() override {
        life_.reset();
        loaded_ = false;
        showing_ = false;
        // Posted without the life token, which has just been reset and would cancel it. The lambda
        // captures nothing, so it can run after the advert is gone.
        if (focus_) ServiceQueue::PostAt(Time::frameCount() + 1, [] { ServiceFocus::Give(); });
        focus_ = false;
    }

    bool showing() const { return life_ && showing_; }
    // showing_ drops at once, so the overlay disappears and a second close finds nothing, while
    // focus and onClosed follow by Post. If this runs before the opening callback, that callback
    // sees showing_ false and takes no focus.
    void Close() {
        showing_ = false;
        owner_.Post(
            [this] {
                // The game has its focus back before it hears that the advert closed.
                if (focus_) {
                    focus_ = false;
                    ServiceFocus::Give();
                }
                if (events.onClosed) events.onClosed();
            },
            life_);
    }
    // Reports the tap but leaves showing_ alone, so the advert is still up until it is closed.
    void Click() {
        owner_.Post(
            [this] {
                if (events.onLeavingApplication) events.onLeavingApplication();
            },
            life_);
    }

private:
    DisplayAdsStandIn& owner_;
    std::string unitId_;
    bool loaded_ = false;
    bool showing_ = false;
    bool focus_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Unlike an interstitial it ends by itself: the owner's Tick polls the countdown, and both the
// timed end and the viewer's close go through End.
class DisplayAdsStandIn::Rewarded : public RewardedAd {
public:
    Rewarded(DisplayAdsStandIn& owner, std::string unitId) : owner_(owner), unitId_(std::move(unitId)) {}

    void Load(const AdRequest& request) override {
        if (!life_) return;
        owner_.ScheduleLoad(request, life_, loaded_, events);
    }
    bool isLoaded() const override { return life_ && loaded_; }
    void Show() override {
        if (!life_ || showing_) return;
        // A show with nothing loaded reports failure rather than being ignored, and it uses up a
        // pending forced failure too. When a loaded advert is forced to fail, loaded_ stays true
        // and the next Show can succeed.
        if (!loaded_ || owner_.failNextRewardedShow_) {
            owner_.failNextRewardedShow_ = false;
            owner_.Post(
                [this] {
                    if (events.onFailedToShow) events.onFailedToShow();
                },
                life_);
            return;
        }
        loaded_ = false;
        showing_ = true;
        // The countdown runs from this call, not from onOpening, and on unscaled time so that a
        // game paused through its time scale does not hold it up.
        startedAt_ = Time::unscaledTime();
        ServiceQueue::EnsureRunning();
        owner_.Post(
            [this] {
                if (showing_ && !focus_) {
                    focus_ = true;
                    ServiceFocus::Take();
                }
                if (events.onOpening) events.onOpening();
            },
            life_);
    }
    void Destroy() override {
        life_.reset();
        loaded_ = false;
        showing_ = false;
        // Here too the focus goes back through a callback that does not depend on the advert.
        if (focus_) ServiceQueue::PostAt(Time::frameCount() + 1, [] { ServiceFocus::Give(); });
        focus_ = false;
    }

    bool showing() const { return life_ && showing_; }
    float secondsLeft() const {
        // With 5 seconds set, a start at 12.0 and a clock at 14.5, 2.5 seconds are left. The
        // duration is read from the owner each time, so changing it affects an advert already
        // running.
        return showing_ ? std::max(0.0f, owner_.rewardedSeconds_ - (Time::unscaledTime() - startedAt_))
                        : 0.0f;
    }
    // The countdown ran out: the reward is earned and the advert closes.
    void Tick() {
        if (showing() && secondsLeft() <= 0.0f) End(true);
    }
    // Closes the advert, with or without the reward; the game has its focus back first.
    void End(bool earned) {
        // The first end wins: if the countdown finishes while a viewer's close is still queued,
        // the reward is given and the queued close does nothing.
        if (!showing_) return;
        showing_ = false;
        if (focus_) {
            focus_ = false;
            ServiceFocus::Give();
        }
        // The reward is reported before the close, so a game that resumes in onClosed already
        // knows whether it was earned.
        if (earned && events.onEarnedReward) events.onEarnedReward();
        if (events.onClosed) events.onClosed();
    }

private:
    DisplayAdsStandIn& owner_;
    std::string unitId_;
    bool loaded_ = false;
    bool showing_ = false;
    bool focus_ = false;
    float startedAt_ = 0.0f;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Both registrations capture this, so the object must outlive the queue's and overlays' use of
// them; StandIn() keeps it as a static.
DisplayAdsStandIn::DisplayAdsStandIn() {
    ServiceQueue::AddTicker([this] { Tick(); });
    ServiceOverlays::AddSource([this](std::vector<ServiceOverlay>& out) { Overlays(out); },
                               [this](ServiceOverlay::Kind kind, const std::string& button) {
                                   if (kind == ServiceOverlay::Kind::RewardedAd && button == "Close")
                                       CloseRewarded();
                                   if (kind != ServiceOverlay::Kind::Interstitial) return;
                                   if (button == "Close") CloseInterstitial();
                                   if (button == "Open") ClickInterstitial();
                               });
}

std::shared_ptr<RewardedAd> DisplayAdsStandIn::CreateRewardedAd(const std::string& unitId) {
    auto r = std::make_shared<Rewarded>(*this, unitId);
    // Entries of adverts the game has dropped are pruned at creation, which keeps the list from
    // growing with adverts long gone.
    std::erase_if(rewarded_, [](const std::weak_ptr<Rewarded>& w) { return w.expired(); });
    rewarded_.push_back(r);
    return r;
}

bool DisplayAdsStandIn::CloseRewarded() {
    for (auto& w : rewarded_)
        if (auto r = w.lock(); r && r->showing()) {
            // A weak pointer stands in for the life token, which is private to the advert. Locking
            // it at delivery skips an advert that is gone and keeps a live one in place while its
            // handlers run.
            std::weak_ptr<Rewarded> weak = r;
            Post([weak] {
                if (auto ad = weak.lock()) ad->End(false);
            });
            return true;
        }
    return false;
}

bool DisplayAdsStandIn::rewardedShowing() const {
    for (auto& w : rewarded_)
        if (auto r = w.lock(); r && r->showing()) return true;
    return false;
}

void DisplayAdsStandIn::Tick() {
    // Copies: an event handler may create or destroy adverts.
    auto list = rewarded_;
    // The locked pointer keeps the advert alive through its own handlers, even if one of them
    // drops the game's last reference.
    for (auto& w : list)
        if (auto r = w.lock()) r->Tick();
}

void DisplayAdsStandIn::Initialize(std::function<void()> onComplete) {
    ++initializeCalls_;
    // No advert is involved, so no life token goes along; an empty onComplete is accepted and
    // skipped.
    Post([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

std::shared_ptr<BannerView> DisplayAdsStandIn::CreateBanner(const std::string& unitId, AdPosition position) {
    auto b = std::make_shared<Banner>(*this, unitId, position);
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& w) { return w.expired(); });
    banners_.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> DisplayAdsStandIn::CreateInterstitial(const std::string& unitId) {
    auto i = std::make_shared<Interstitial>(*this, unitId);
    std::erase_if(interstitials_, [](const std::weak_ptr<Interstitial>& w) { return w.expired(); });
    interstitials_.push_back(i);
    return i;
}

void DisplayAdsStandIn::SetNextLoadResult(bool ok, std::string failureMessage) {
    loadScript_.emplace_back(ok, std::move(failureMessage));
}

bool DisplayAdsStandIn::NextLoad(std::string& message) {
    // An unscripted load succeeds and leaves message untouched, which is empty in ScheduleLoad.
    if (loadScript_.empty()) return true;
    // Copied out before pop_front destroys the entry.
    auto [ok, text] = loadScript_.front();
    loadScript_.pop_front();
    message = text;
    return ok;
}

// Acts on the first showing interstitial in creation order and leaves others alone.
bool DisplayAdsStandIn::CloseInterstitial() {
    for (auto& w : interstitials_)
        if (auto i = w.lock(); i && i->showing()) {
            i->Close();
            return true;
        }
    return false;
}

bool DisplayAdsStandIn::ClickInterstitial() {
    for (auto& w : interstitials_)
        if (auto i = w.lock(); i && i->showing()) {
            i->Click();
            return true;
        }
    return false;
}

bool DisplayAdsStandIn::bannerVisible() const {
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->visible()) return true;
    return false;
}

// With several banners visible this gives the one created first; with none, a default Rect.
Rect DisplayAdsStandIn::bannerRect() const {
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->visible()) return b->rect();
    return {};
}

bool DisplayAdsStandIn::interstitialShowing() const {
    for (auto& w : interstitials_)
        if (auto i = w.lock(); i && i->showing()) return true;
    return false;
}

// Rebuilt from the adverts' current state on each call. Seconds are rounded up, so 2.5 left reads
// as 3 and the text reaches 0 only when the time is up. However many interstitials show, one
// overlay is added, matching the single one a button press reaches.
void DisplayAdsStandIn::Overlays(std::vector<ServiceOverlay>& out) const {
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->visible())
            out.push_back(
                {ServiceOverlay::Kind::Banner, b->rect(), "Banner advert (stand-in) npa=" + b->npa(), {}});
    for (auto& w : rewarded_)
        if (auto r = w.lock(); r && r->showing())
            out.push_back(
                {ServiceOverlay::Kind::RewardedAd,
                 Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                 "Rewarded advert (stand-in) " +
                     std::to_string(static_cast<int>(std::ceil(r->secondsLeft()))),
                 {"Close"}});
    if (interstitialShowing())
        out.push_back({ServiceOverlay::Kind::Interstitial,
                       Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                       "Interstitial advert (stand-in)",
                       {"Close", "Open"}});
}

void DisplayAdsStandIn::Reset() {
    ResetScript();
    initializeCalls_ = 0;
    bannerHeight_ = 0;
    loadScript_.clear();
    requests_.clear();
    for (auto& w : banners_)
        if (auto b = w.lock()) b->Destroy();
    for (auto& w : interstitials_)
        if (auto i = w.lock()) i->Destroy();
    for (auto& w : rewarded_)
        if (auto r = w.lock()) r->Destroy();
    banners_.clear();
    interstitials_.clear();
    rewarded_.clear();
    rewardedSeconds_ = 5.0f;
    failNextRewardedShow_ = false;
}

}  // namespace engine
