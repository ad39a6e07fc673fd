#pragma once
// The HUD shown while a run is in play: run coins, multiplier, power-up bars,
// drop-down notices, the pause button and its resume countdown, the super boost
// and the death-rocket button.
#include <array>
#include <deque>
#include <string>

#include "engine/maths/Maths.h"
#include "menus/IMenu.h"
#include "menus/PowerBar.h"

namespace engine {
class UILabel;
class UIButton;
class UISprite;
}  // namespace engine

class MenuPlay : public IMenu {
public:
    struct Notification {
        std::string Title;
        std::string Description;
        std::string WordOfTheDayBlack;
        std::string WordOfTheDayWhite;
    };

    static constexpr float ACHIEVEMENT_HOLD_TIME = 3.0f;
    static constexpr int kBoostCoinPrice = 2000;

    engine::SceneObject* NotificationObject = nullptr;
    engine::UILabel* NotificationTitle = nullptr;
    engine::UILabel* NotificationDescription = nullptr;
    bool currentlyShowingNotification = false;
    engine::Vector3 NotificationDropDownPos{1.95f, -2.0f, -0.55f};
    engine::Vector3 NotificationDropDownPosBanner{1.95f, -4.0f, -0.55f};
    engine::Vector3 NotificationDropDownPosNoBanner{1.95f, -2.0f, -0.55f};
    engine::Vector3 OrigNotificationPos{1.95f, 1.93f, -0.55f};
    std::deque<Notification> notificationQueue;
    engine::UILabel* WordBlack = nullptr;
    engine::UILabel* WordWhite = nullptr;
    engine::UIButton* PauseButton = nullptr;
    engine::UISprite* ResumeCountdownLabel = nullptr;
    engine::UILabel* ScoreText = nullptr;
    engine::UILabel* CoinText = nullptr;
    engine::UILabel* ScoreMultiplierText = nullptr;
    engine::UIButton* DeathRocketButton = nullptr;
    engine::UIButton* SuperBoostButton = nullptr;
    PowerBar* powerBar1 = nullptr;
    PowerBar* powerBar2 = nullptr;
    PowerBar* powerBar3 = nullptr;
    PowerBar* powerBar4 = nullptr;
    engine::SceneObject* boostBarSprite = nullptr;
    engine::SceneObject* boostArrow = nullptr;
    engine::SceneObject* boostTxt = nullptr;
    engine::UIButton* boostBuy = nullptr;
    engine::SceneObject* noCoinsBoost = nullptr;
    engine::SceneObject* scorePanel = nullptr;
    bool watchingAd = false;
    bool assignedPos = false;
    engine::Vector3 AdLabelStart{0.0f};
    engine::Vector3 AdLabelEnd{0.0f};
    double lastClick = 0.0;
    float arrowPositions[3] = {-2.5f, 0.0f, 2.55f};

    void Start() override;
    void Update() override;
    void Show() override;
    void OnBackButtonPressed() override;
    void OnApplicationFocus(bool focused) override;

    void UpdateCoinDisplay();
    void UpdateMultiplier();
    void ShowNotification(const std::string& title, const std::string& description);
    void DisplayLetterNotification();

    void PauseButtonOnClick();
    void ShowPause();
    void HidePauseButton();
    engine::Routine WaitForPauseResume();
    void InstantPauseResume();
    void SuperBoostButtonOnClick();
    void Boost();
    // A boost video ended: one level.
    void BoostAd();
    void DeathRocketButtonOnClick();

    // The four power-up fractions of this frame, in the order magnet, double jump,
    // shield, score doubler.
    static std::array<float, 4> PowerFractions();

private:
    enum class BoostWay { Consumable, Coins, Video };
    void TakeBoostLevel(BoostWay way);
    void UpdateBannerArea();
    void UpdateLayout();
    void UpdatePowerBars();
    void Enqueue(Notification notice);
    engine::Routine DropDown();
    engine::Routine SetSuperBoostingAfterDelay();
    engine::Routine RemovalWatch();
    engine::Routine ShowForOneSecond(engine::SceneObject* obj);
    static double GetTime();
};
