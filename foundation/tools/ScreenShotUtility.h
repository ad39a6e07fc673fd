#pragma once
// A developer component: A saves a numbered screenshot under "Screenshots/"
// in the persistent data folder (never over an earlier one), Q shows or hides
// the listed menu objects, and a banner advert is hidden whenever it shows.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ScreenShotUtility : public engine::Cloneable<ScreenShotUtility, engine::Behaviour> {
public:
    int index = 0;
    std::vector<engine::Ref<engine::SceneObject>> menus;
    // The display-ads banner, as the platform services show it; the game's wiring sets these.
    static inline std::function<bool()> isBannerShowing;
    static inline std::function<void()> hideBanner;

    // "Screenshots/Screenshot-<index>.png"
    std::string ScreenshotPath() const;

protected:
    void Update() override;
};
