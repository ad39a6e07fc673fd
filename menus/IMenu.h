#pragma once
// What a menu is for the menu stack: one panel switched on and off, the flags the
// stack reads when it shows the menu, the top bar it points at itself, the banner
// rule and the default back-key reaction.
#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"

class MenuTopBar;

class IMenu : public engine::Behaviour {
public:
    MenuTopBar* topBar = nullptr;
    bool showTopBar = false;
    bool showPlusButtons = true;
    bool showBanner = false;
    static constexpr float TWEEN_POSITION_TIME = 0.4f;
    static constexpr float TWEEN_SCALE_TIME = 0.35f;
    bool RequiresAudioFilter = false;
    bool ShouldPlayMusic = true;
    bool RequiresShadowBackground = false;
    int IPadCurrentCoinsOffset = 0;
    engine::SceneObject* Panel = nullptr;
    engine::SceneObject* AdLabel = nullptr;
    engine::SceneObject* Banner = nullptr;
    static const engine::Vector3 RightOffset;
    static const engine::Vector3 LeftOffset;
    static const engine::Vector3 UpOffset;
    static const engine::Vector3 DownOffset;

    virtual void Show();
    virtual void ResetTopBar();
    virtual void GemClick() {}
    virtual void CoinClick() {}
    virtual void Hide();
    virtual void OnBackButtonPressed();
    virtual void StartCameraTransition() {}
    bool IsPanelShowing() const;

protected:
    // The consent form's panel is up: back keys belong to it.
    static bool ConsentFormShowing();
};
