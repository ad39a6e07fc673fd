#pragma once
// The revive offer after a crash: pay gems (1, 2, 4 ... per revive of the run),
// watch a video on the first revive of a run, or give up. A 3 s countdown gives up
// for the player; the first revive ever is free and has no countdown.
#include "menus/IMenu.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

class MenuResurrection : public IMenu {
public:
    static constexpr float TIME_ALLOWED = 3.0f;
    // Set while the offer is up; the focus-loss pause leaves the run alone then.
    static bool InResMenu;

    engine::UIButton* ButtonSaveMe = nullptr;
    engine::UIButton* ButtonWatchVid = nullptr;
    engine::UIButton* ButtonSaveMeBig = nullptr;
    engine::UILabel* GemsCostTextFront = nullptr;
    engine::UILabel* GemsCostTextFront2 = nullptr;
    engine::UILabel* CurrentGems = nullptr;
    engine::SceneObject* ScaleParent = nullptr;
    engine::SceneObject* timer = nullptr;
    // The countdown ring (its radial fill is the time left) and the hand turned about z.
    engine::UISprite* CountdownRing = nullptr;
    engine::SceneObject* CountdownHand = nullptr;
    engine::SceneObject* tapAnim = nullptr;
    // Open while the player is short of gems; the countdown stands still meanwhile.
    engine::SceneObject* notEnoughGemsOverlay = nullptr;

    int resurrectionCost = 1;
    float timeInCountdown = 0.0f;
    bool m_Showing = false;
    bool m_Animating = false;
    bool speedPressed = false;
    bool watchingVideo = false;

    void Start() override;
    void Show() override;
    void OnBackButtonPressed() override;

    void ButtonSaveMeOnClick();
    void WatchVidPressed();
    void VideoWatched(bool played);
    void SpeedPressed() { speedPressed = true; }
    void SpeedReleased() { speedPressed = false; }
    // The give-up.
    void BackButtonOnClick();

private:
    bool Dialogs() const;
    engine::Routine AnimatedShow();
    engine::Routine CountdownMenu();
    engine::Routine WaitOnGemsPurchased();
    engine::Routine FreeRevive();
    engine::Routine ResumeGame();
    engine::Routine AutoDisableWatchVideo();
};
