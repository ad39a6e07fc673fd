#pragma once
// Puts the device-service placeholders on screen as UI items, so they draw and take
// taps the same way in a window and in a headless run. Every visible overlay becomes
// an object under the root "ServiceOverlays" (kept across scene loads) on a layer that
// only its own UI camera sees; that camera draws after and is hit-tested before every
// other one. An overlay object is named after its kind ("Banner", "Interstitial",
// "RewardedAd", "Video", "StoreDialog") and holds:
//   "Blocker"   a button over the overlay's whole rectangle that does nothing, so a tap
//               on the overlay never reaches what lies beneath (the whole screen for
//               full-screen overlays)
//   "Message"   the placeholder's text
//   one button per control, named by its label ("Close", "Open", "Skip", "Buy",
//               "Cancel"); a click presses it through ServiceOverlays::Press.
// Scripts tap them by name: "tap Close", or by path, "tap ServiceOverlays/Interstitial/Close".
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/ServiceQueue.h"

namespace engine {

class SceneObject;

// The depth of the overlays' panels, above every menu panel of the game.
inline constexpr int kServiceOverlayDepth = 1000;

class ServiceOverlayView {
public:
    // The UI camera of the overlays: above every UI camera of the game.
    static constexpr int kCameraDepth = 1000;

    // Makes this view the overlays' presenter (again after a reset of the services).
    static void Install();
    // Brings the overlay objects in line with what is visible now; the presenter runs it
    // every frame.
    static void Present(const std::vector<ServiceOverlay>& visible);
    // The root object, or none before anything was shown.
    static SceneObject* root();
};

}  // namespace engine
