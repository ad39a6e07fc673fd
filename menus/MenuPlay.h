#pragma once
// The HUD shown while a run is in play: score, run coins, multiplier, power-up bars,
// the coin-sprint meter, the shield counter, drop-down notices, the tutorial prompt,
// the pause button and its resume countdown, the super boost and the death-rocket button.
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
class UIParticles;
}  // namespace engine

class MenuPlay : public IMenu {
public:
    struct Notification {
        std::string Title;
        std::string Description;
        std::string WordOfTheDayBlack;
        std::string WordOfTheDayWhite;
    };

    static constexpr float MULTIPLIER_HEIGHT_DAMPING = 3.0f;
    static constexpr float MULTIPLIER_HEIGHT_SCALE = 370.0f;
    static constexpr float POSITION_TWEEN_TIME = 0.5f;
    static constexpr float ACHIEVEMENT_HOLD_TIME = 3.0f;
    static constexpr int kBoostCoinPrice = 2000;

    engine::SceneObject* tutorial = nullptr;
    engine::UILabel* tutorialText = nullptr;
    engine::UISprite* tutArrow = nullptr;
    engine::SceneObject* tapClip = nullptr;
    engine::UIParticles* m_Smoke = nullptr;
    engine::UIParticles* StarBar = nullptr;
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
    engine::SceneObject* DeathRocketButtonObject = nullptr;
    engine::UIButton* DeathRocketButton = nullptr;
    engine::UIButton* SuperBoostButton = nullptr;
    engine::Vector3 BottomRightButton1Pos{-0.22f, 0.09f, 1.0f};
    engine::Vector3 BottomRightButton2Pos{-0.22f, 0.35f, 1.0f};
    PowerBar* powerBar1 = nullptr;
    PowerBar* powerBar2 = nullptr;
    PowerBar* powerBar3 = nullptr;
    PowerBar* powerBar4 = nullptr;
    engine::SceneObject* staminaBarHolder = nullptr;
    engine::UISprite* staminaBar = nullptr;
    engine::SceneObject* CoinBoostTxt = nullptr;
    float endTutorialTime = 2.0f;
    engine::SceneObject* boostBarSprite = nullptr;
    engine::SceneObject* boostArrow = nullptr;
    engine::SceneObject* boostTxt = nullptr;
    engine::SceneObject* boostBar = nullptr;
    engine::SceneObject* shields = nullptr;
    engine::UILabel* shieldTxt = nullptr;
    engine::UIButton* boostBuy = nullptr;
    engine::UIButton* boostAd = nullptr;
    engine::SceneObject* noCoinsBoost = nullptr;
    engine::SceneObject* noVideoBoost = nullptr;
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
    void UpdateGliderBar();

    void PauseButtonOnClick();
    void ShowPause();
    void HidePauseButton();
    engine::Routine WaitForPauseResume();
    void InstantPauseResume();
    void SuperBoostButtonOnClick();
    void Boost();
    // A boost for a rewarded video, or the no-video notice for a second.
    void BoostWatchAd();
    // A boost video ended: one level.
    void BoostAd();
    void DeathRocketButtonOnClick();
    // Pause button off, the death rocket and the head start on (nothing calls it; a scene
    // control may).
    void ShowPowerups();
    // A new run begins: the buttons take their run-start visibility.
    void OnRunStart();

    // The tutorial prompt for a tile name and how far along the tile the runner is: its text
    // (empty: the prompt is off), the arrow (angle about z in degrees and start offset) or
    // none, whether the arrow is hidden, and the double-tap hint.
    struct TutorialPrompt {
        bool show = false;
        std::string text;
        bool arrow = false;
        float angle = 0.0f;
        engine::Vector3 offset{0.0f};
        bool hideArrow = false;
        bool tap = false;
    };
    static TutorialPrompt PromptFor(const std::string& tileName, float playerTimer);
    // The coin-sprint meter's fill of this frame.
    static float SprintFill();
    // Whether the shield icon shows for a cool-down time left (it blinks twice a second).
    static bool ShieldVisible(float cooldown);

    // The four power-up fractions of this frame, in the order magnet, double jump,
    // shield, score doubler.
    static std::array<float, 4> PowerFractions();

private:
    enum class BoostWay { Consumable, Coins, Video };
    void TakeBoostLevel(BoostWay way);
    void UpdateBannerArea();
    void UpdateLayout();
    void UpdatePowerBars();
    void UpdatePowerBarRows();
    void UpdateShields();
    void UpdateSprintMeter();
    void UpdateTutorial();
    void ShowTutArrow(float angle, engine::Vector3 offset);
    engine::Routine FadeInArrow();
    engine::Routine SlideArrow(engine::Vector3 offset);
    engine::Routine NumberFade();
    void Enqueue(Notification notice);
    engine::Routine DropDown();
    engine::Routine SetSuperBoostingAfterDelay();
    engine::Routine RemovalWatch();
    engine::Routine ShowForOneSecond(engine::SceneObject* obj);
    static double GetTime();
    engine::RoutineHandle dropDown_;
    engine::RoutineHandle arrowFade_;
    engine::RoutineHandle arrowSlide_;
    float arrowAngle_ = 0.0f;
    engine::Vector3 arrowOffset_{0.0f};
    engine::RoutineHandle numberFade_;
};
