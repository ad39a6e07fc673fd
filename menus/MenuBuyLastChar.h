#pragma once
// The overlay that sells the twelfth cat for 500 gems, offered by the regional revive menu.
// It is shown beside the menu stack, never pushed; only its close button leaves it.
#include <functional>

#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

class MenuBuyLastChar : public IMenu {
public:
    static constexpr int kPrice = 500;

    engine::SceneObject* mainPanel = nullptr;
    engine::UIButton* ButtonBuy = nullptr;
    engine::UIButton* ButtonClose = nullptr;
    engine::UILabel* costText = nullptr;
    engine::SceneObject* Gem = nullptr;
    bool m_Animating = false;

    void Start() override;
    void Update() override;
    void Show() override;
    void OnBackButtonPressed() override;
    void BuyOnClick();
    void CloseOnClick() { OnBackButtonPressed(); }

private:
    void ShowPrice();
    engine::Routine AnimatedShow();
    engine::Routine AnimatedHide(std::function<void()> finishAction);
    engine::Vector3 origMainPanelPos{0.0f};
};
