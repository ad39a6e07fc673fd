#pragma once
// Delivery of device-service callbacks. A service never calls back from inside the
// call that caused the event: it posts the callback here, and the queue runs it on the
// main thread at the start of a later frame (before the behaviours' updates).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"

namespace engine {

class ServiceQueue {
public:
    // Runs fn during the first frame whose number is at least frame. A callback whose
    // token has expired (its advert or listener was destroyed) is dropped.
    static void PostAt(int frame, std::function<void()> fn, std::weak_ptr<void> token = {});
    static size_t Pending();
    // Runs what is due now; the frame hook calls it.
    static void Drain();
    // Per-frame work of the stand-ins (countdowns, due notifications); runs after Drain.
    static int AddTicker(std::function<void()> tick);
    // Makes sure the frame hooks run (they are dropped by a world reset).
    static void EnsureRunning();
    static void Reset();
};

// A placeholder the window draws over the game for a service that covers the screen.
struct ServiceOverlay {
    enum class Kind { Banner, Interstitial, RewardedAd, Video, StoreDialog };
    Kind kind = Kind::Banner;
    Rect rect;                         // screen pixels, origin at the top left
    std::string text;                  // what the placeholder says
    std::vector<std::string> buttons;  // labels the viewer may press
    // Covers the whole screen: nothing beneath it takes a tap.
    bool fullScreen() const { return kind != Kind::Banner; }
};
const char* ServiceOverlayKindName(ServiceOverlay::Kind kind);

// The window or UI layer draws overlays through one presenter callback, called once per
// frame with every visible overlay, and reports the viewer's presses back.
class ServiceOverlays {
public:
    using Presenter = std::function<void(const std::vector<ServiceOverlay>&)>;
    static void SetPresenter(Presenter presenter);
    static std::vector<ServiceOverlay> Visible();
    // A full-screen overlay (an interstitial, a video, a purchase dialog) is visible: while it
    // is, the world is suspended (World::SetSuspendQuery), as a phone suspends the game.
    static bool CoversScreen();
    // The viewer pressed a button of a visible overlay; unknown buttons are ignored.
    static void Press(ServiceOverlay::Kind kind, const std::string& button);

    // Stand-ins register what they show and how they take presses.
    using Source = std::function<void(std::vector<ServiceOverlay>&)>;
    using PressHandler = std::function<void(ServiceOverlay::Kind, const std::string&)>;
    static void AddSource(Source source, PressHandler onPress);
    static void Reset();
};

// A phone hands the screen to a full-screen advert, video or purchase dialog: the game
// loses focus and pauses, then resumes and gets focus back before the service reports
// its result. The stand-ins do the same through these two calls (balanced per cover).
// The setting "services.focus_on_overlay" = "false" turns it off for tests that do not want it.
class ServiceFocus {
public:
    // A cover starts: the first one sends focus lost, then pause.
    static void Take();
    // A cover ends: the last one sends resume, then focus.
    static void Give();
    static int covers();
    static void Reset();
};

// Shared scripting of the local stand-ins: when their next event arrives.
class ServiceStandIn {
public:
    virtual ~ServiceStandIn() = default;
    // The next event this stand-in produces arrives at that frame instead of the next one.
    void FireAt(int frame) { fireAt_ = frame; }
    // Frames between a call and its event when no FireAt is pending (at least 1).
    void SetLatency(int frames) { latency_ = frames < 1 ? 1 : frames; }

protected:
    void Post(std::function<void()> fn, std::weak_ptr<void> token = {});
    void ResetScript() {
        fireAt_ = -1;
        latency_ = 1;
    }

private:
    int fireAt_ = -1;
    int latency_ = 1;
};

}  // namespace engine
