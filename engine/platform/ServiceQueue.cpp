#include "engine/platform/ServiceQueue.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct Entry {
    int frame;
    long order;
    std::function<void()> fn;
    std::weak_ptr<void> token;
    // Whether a live token came with the callback; the weak pointer alone cannot tell "no token"
    // from "token expired".
    bool tokened;
};

struct State {
    std::vector<Entry> entries;
    long nextOrder = 0;
    std::vector<std::function<void()>> tickers;
    // The tickers as a drain began, kept between frames so that a frame allocates nothing.
    std::vector<std::function<void()>> ticking;
    bool draining = false;
    std::vector<std::pair<ServiceOverlays::Source, ServiceOverlays::PressHandler>> sources;
    std::vector<ServiceOverlay> scratch;  // kept, so the per-frame cover test allocates nothing
    ServiceOverlays::Presenter presenter;
    // Alive while our frame hooks are registered; a world reset drops them and this expires.
    std::weak_ptr<int> hookToken;
    int covers = 0;
    bool focusSent = false;  // whether the covers took the focus (the setting may change meanwhile)
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void ServiceQueue::EnsureRunning() {
    State& s = S();
    // The hooks' lambdas own the token, so it lives exactly as long as they stay registered. This
    // check keeps repeated calls from adding the hooks twice.
    if (!s.hookToken.expired()) return;
    auto token = std::make_shared<int>(0);
    s.hookToken = token;
    World::AddFrameHook(World::Phase::PreUpdate, [token] { ServiceQueue::Drain(); });
    World::AddFrameHook(World::Phase::Render, [token] {
        if (S().presenter) S().presenter(ServiceOverlays::Visible());
    });
    World::SetSuspendQuery([] { return ServiceOverlays::CoversScreen(); });
}

void ServiceQueue::PostAt(int frame, std::function<void()> fn, std::weak_ptr<void> token) {
    State& s = S();
    bool tokened = !token.expired();  // an empty token never expires its callback
    s.entries.push_back({frame, s.nextOrder++, std::move(fn), std::move(token), tokened});
    EnsureRunning();
}

size_t ServiceQueue::Pending() {
    return S().entries.size();
}

void ServiceQueue::Drain() {
    State& s = S();
    int now = Time::frameCount();
    // Take what is due first: callbacks may post more, which wait for their own frame.
    if (std::any_of(s.entries.begin(), s.entries.end(), [now](const Entry& e) { return e.frame <= now; })) {
        // The due entries move to a local list, so a callback that posts cannot disturb the loop
        // over them.
        std::vector<Entry> due;
        auto it = std::stable_partition(s.entries.begin(), s.entries.end(),
                                        [now](const Entry& e) { return e.frame > now; });
        due.assign(std::make_move_iterator(it), std::make_move_iterator(s.entries.end()));
        s.entries.erase(it, s.entries.end());
        // Earlier frames go first, then posting order: in frame 5, an entry for frame 4 with order
        // 7 runs before one for frame 5 with order 3.
        std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
        });
        for (auto& e : due) {
            // Tested right before the call, so an earlier callback in the same batch can still
            // cancel a later one by dropping its token.
            if (e.tokened && e.token.expired()) continue;
            e.fn();
        }
    }
    // A copy: a ticker may add tickers. A drain from inside a ticker takes its own copy.
    if (s.draining) {
        auto tickers = s.tickers;
        for (auto& t : tickers) t();
        return;
    }
    // From here to the end ticking is being iterated; the flag keeps a nested drain from
    // overwriting it.
    s.draining = true;
    s.ticking.assign(s.tickers.begin(), s.tickers.end());
    for (auto& t : s.ticking) t();
    s.ticking.clear();
    s.draining = false;
}

int ServiceQueue::AddTicker(std::function<void()> tick) {
    S().tickers.push_back(std::move(tick));
    EnsureRunning();
    return static_cast<int>(S().tickers.size());
}

// Tickers and hooks stay registered; just the posted callbacks go.
void ServiceQueue::Reset() {
    S().entries.clear();
    S().nextOrder = 0;
}

void ServiceOverlays::SetPresenter(Presenter presenter) {
    S().presenter = std::move(presenter);
    ServiceQueue::EnsureRunning();
}

std::vector<ServiceOverlay> ServiceOverlays::Visible() {
    std::vector<ServiceOverlay> out;
    for (auto& [source, press] : S().sources) source(out);
    return out;
}

bool ServiceOverlays::CoversScreen() {
    State& s = S();
    s.scratch.clear();
    for (auto& [source, press] : s.sources) source(s.scratch);
    bool covered = std::any_of(s.scratch.begin(), s.scratch.end(),
                               [](const ServiceOverlay& o) { return o.fullScreen(); });
    s.scratch.clear();
    return covered;
}

// Each handler hears of the press and picks by kind. The copy lets a handler add a source during
// the loop.
void ServiceOverlays::Press(ServiceOverlay::Kind kind, const std::string& button) {
    auto sources = S().sources;
    for (auto& [source, press] : sources) press(kind, button);
}

void ServiceOverlays::AddSource(Source source, PressHandler onPress) {
    S().sources.emplace_back(std::move(source), std::move(onPress));
}

// The sources stay: StoreStandIn, for one, registers its own just once, in its constructor.
void ServiceOverlays::Reset() {
    S().presenter = nullptr;
}

const char* ServiceOverlayKindName(ServiceOverlay::Kind kind) {
    switch (kind) {
        case ServiceOverlay::Kind::Banner:
            return "Banner";
        case ServiceOverlay::Kind::Interstitial:
            return "Interstitial";
        case ServiceOverlay::Kind::RewardedAd:
            return "RewardedAd";
        case ServiceOverlay::Kind::Video:
            return "Video";
        case ServiceOverlay::Kind::StoreDialog:
            return "StoreDialog";
    }
    return "Banner";
}

// With two overlapping covers, only the first Take sends anything, and only the second Give undoes
// it.
void ServiceFocus::Take() {
    State& s = S();
    if (s.covers++ > 0) return;
    s.focusSent = Settings::GetFlag("services.focus_on_overlay", true);
    if (!s.focusSent) return;
    Application::setFocused(false);
    World::SendApplicationFocus(false);
    World::SendApplicationPause(true);
}

void ServiceFocus::Give() {
    State& s = S();
    // A Give without a matching Take is ignored, so the count never drops below zero.
    if (s.covers == 0 || --s.covers > 0) return;
    if (!s.focusSent) return;
    s.focusSent = false;
    World::SendApplicationPause(false);
    Application::setFocused(true);
    World::SendApplicationFocus(true);
}

int ServiceFocus::covers() {
    return S().covers;
}

void ServiceFocus::Reset() {
    // Restores the focus flag without sending the game any focus or pause message.
    if (S().focusSent) Application::setFocused(true);
    S().covers = 0;
    S().focusSent = false;
}

void ServiceStandIn::Post(std::function<void()> fn, std::weak_ptr<void> token) {
    // A pending FireAt serves one event and is then used up. In frame 10 with latency 1, an event
    // goes to frame 11; after FireAt(20) it goes to 20, and the following one uses the latency
    // again.
    int frame = fireAt_ >= 0 ? fireAt_ : Time::frameCount() + latency_;
    fireAt_ = -1;
    ServiceQueue::PostAt(frame, std::move(fn), std::move(token));
}

}  // namespace engine
