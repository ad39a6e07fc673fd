#pragma once
// The not-enough-currency prompts: overlays beside the menu stack that offer three store
// packs and tell how much is missing. A purchase of the prompt's currency lowers it.
#include <array>
#include <string>

#include "menus/IMenu.h"

namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

class MenuNotEnoughPrompt : public IMenu {
public:
    engine::SceneObject* ScaleParent = nullptr;
    engine::UIButton* ButtonClose = nullptr;
    engine::UIButton* ButtonBuy1 = nullptr;
    engine::UIButton* ButtonBuy2 = nullptr;
    engine::UIButton* ButtonBuy3 = nullptr;
    engine::UILabel* needAmountTxt = nullptr;
    engine::UILabel* cost1 = nullptr;
    engine::UILabel* cost2 = nullptr;
    engine::UILabel* cost3 = nullptr;
    engine::UILabel* title = nullptr;
    engine::SceneObject* hasInternet = nullptr;
    engine::SceneObject* noInternet = nullptr;
    int amount = 0;
    bool m_Animating = false;
    static constexpr float TIME_ALLOWED = 3.0f;
    static constexpr float kPopTime = 0.3f;

    void Start() override;
    void OnBackButtonPressed() override;
    void BackButtonOnClick();
    void CloseOnClick() { OnBackButtonPressed(); }
    void Buy1OnClick() { Buy(0); }
    void Buy2OnClick() { Buy(1); }
    void Buy3OnClick() { Buy(2); }
    // A purchase of this prompt's currency gave reward: the shortfall text follows, and the
    // prompt closes once the shortfall is more than covered.
    void LowerBy(int reward);

protected:
    // The product numbers offered by the three buttons.
    virtual std::array<int, 3> Offers() const = 0;
    virtual const char* Unit() const = 0;  // "coin" or "gem"
    virtual void HideThroughManager() = 0;
    // The store part of a show; false (and "Not Available") while the store is not ready.
    bool ShowOffers(int shortfall, const std::string& titleText, const std::string& needText);

private:
    void Buy(int button);
    engine::Routine AnimatedShow();
    engine::RoutineHandle pop_;
};

class MenuNotEnoughCoins : public MenuNotEnoughPrompt {
public:
    using IMenu::Show;
    // The shortfall in coins.
    void Show(int cost);

protected:
    std::array<int, 3> Offers() const override { return {0, 2, 5}; }
    const char* Unit() const override { return "coin"; }
    void HideThroughManager() override;
};
