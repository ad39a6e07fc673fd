/*
 * Declares the free-currency menu and the gems info panel, which share nothing but their base
 * class. The widgets are plain pointers that may stay null, and the code tests them before use. In
 * the menu, every way out ends in the private Navigate, which takes the action to run once the
 * menu has been popped.
 */
#pragma once
// Free currency: rewarded videos for coins or a gem, and one-time rewards for opening the
// publisher's Facebook and Twitter pages. The info panel gives 5 gems once per installation.
#include "menus/IMenu.h"
#include "menus/MenuSlide.h"

namespace engine {
class UIButton;
}
class ButtonEventHandler;

class MenuFreeCoinGem : public IMenu {
public:
    static constexpr int kFacebookReward = 1000;
    static constexpr int kTwitterReward = 500;

    engine::UIButton* Home = nullptr;
    engine::UIButton* Cats = nullptr;
    engine::UIButton* Shop = nullptr;
    engine::UIButton* MoreCoins = nullptr;
    engine::UIButton* WatchVideoCoin = nullptr;
    engine::UIButton* WatchVideoGem = nullptr;
    engine::UIButton* LikeFacebook = nullptr;
    engine::UIButton* LikeTwitter = nullptr;
    engine::SceneObject* facebookGet = nullptr;
    engine::SceneObject* twitterGet = nullptr;
    engine::SceneObject* facebookComplete = nullptr;
    engine::SceneObject* twitterComplete = nullptr;
    engine::SceneObject* videoWatchedObject = nullptr;
    engine::SceneObject* mainPanel = nullptr;
    engine::SceneObject* bottomPanel = nullptr;
    // Handed to slide_.Out and tested by Navigate, so one slide cannot be started over another.
    bool m_Animating = false;

    void Start() override;
    void Show() override;
    // Both balance taps lead to the purchase menu through MoreCoinsClick, and so obey the same
    // lock as the button.
    void GemClick() override { MoreCoinsClick(); }
    void CoinClick() override { MoreCoinsClick(); }
    void OnBackButtonPressed() override;
    void BackButtonOnClick();
    void HomeClick();
    void CatsClick();
    void ShopClick();
    void MoreCoinsClick();
    void LikeFacebookOnClick();
    void LikeTwitterOnClick();

private:
    void Navigate(std::function<void()> then);
    void UpdateMarkers();
    MenuSlide slide_;
};

class MenuFreeGemsInfoPanel : public IMenu {
public:
    static constexpr int kGift = 5;
    static constexpr float kPopTime = 0.75f;
    // A missing key reads as 0, meaning not yet given, so renaming it would pay the gift again to
    // players who already had it.
    static inline const char* kAwardedKey = "AwardedSaveMe";

    engine::SceneObject* ScaleParent = nullptr;
    ButtonEventHandler* ButtonGetFreeGems = nullptr;
    bool m_Animating = false;

    void Start() override;
    void Show() override;
    void ButtonGetFreeGemsOnClick();

private:
    engine::Routine AnimatedShow();
};
