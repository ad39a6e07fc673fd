#pragma once
// The revive offer after a crash: pay gems (1, 2, 4 ... per revive of the run),
// watch a video on the first revive of a run, or give up. A 3 s countdown gives up
// for the player; the first revive ever is free and has no countdown.
#include <vector>

#include "menus/IMenu.h"
#include "services/VideoResultWatchdog.h"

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
    // Never shown by the menu; wired like ButtonWatchVid.
    engine::UIButton* ButtonVideoBig = nullptr;
    // Offers the twelfth cat; the regional variant only.
    engine::UIButton* ButtonBuyLastChar = nullptr;
    // Held down, the countdown skips to its end.
    engine::UIButton* SpeedUp = nullptr;
    engine::UILabel* GemsCostTextFront = nullptr;
    engine::UILabel* GemsCostTextFront2 = nullptr;
    engine::UILabel* CurrentGems = nullptr;
    engine::SceneObject* currentGemsObj = nullptr;
    engine::SceneObject* ScaleParent = nullptr;
    engine::SceneObject* timer = nullptr;
    // The countdown ring: its radial fill is the ring's "_Cutoff", the fraction of time left.
    engine::UISprite* CountdownRing = nullptr;
    engine::SceneObject* CountdownHand = nullptr;
    engine::SceneObject* tapAnim = nullptr;

    int resurrectionCost = 1;
    float timeInCountdown = 0.0f;
    bool m_Showing = false;
    bool m_Animating = false;
    bool speedPressed = false;
    bool watchingVideo = false;
    // A revive video was started and its result has not arrived: the countdown holds.
    bool videoInFlight = false;
    bool isGermany = false;

    void Start() override;
    void Show() override;
    void OnBackButtonPressed() override;
    void OnApplicationFocus(bool focused) override;

    void ButtonSaveMeOnClick();
    void WatchVidPressed();
    void VideoWatched(bool played);
    void SpeedPressed() { speedPressed = true; }
    void SpeedReleased() { speedPressed = false; }
    void BuyLastChar();
    // The give-up.
    void BackButtonOnClick();

    // The not-enough-gems prompt is on screen.
    static bool GemsPromptShowing();
    static bool BuyLastCharShowing();

private:
    bool CountdownHeld() const;
    // Stops the countdown and every gem wait: a revive or the give-up has been taken.
    void StopOffer();
    engine::RoutineHandle countdown_;
    std::vector<engine::RoutineHandle> gemWaits_;
    // A revive video whose result never comes stops holding the offer.
    VideoResultWatchdog videoWatchdog_;
    engine::Routine AnimatedShow();
    engine::Routine CountdownMenu();
    engine::Routine WaitOnGemsPurchased();
    engine::Routine FreeRevive();
    engine::Routine ResumeGame();
    engine::Routine AutoDisableWatchVideo();
};
