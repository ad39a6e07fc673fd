#pragma once
// The prizes page of the shop: information laid out on its panel; it slides in and out.
#include "menus/IMenu.h"
#include "menus/MenuSlide.h"

namespace engine {
class UIButton;
}

class MenuPrizes : public IMenu {
public:
    engine::UIButton* Back = nullptr;
    engine::SceneObject* mainPanel = nullptr;
    bool m_Animating = false;

    void Start() override;
    void Show() override;
    void OnBackButtonPressed() override;
    void BackButtonOnClick();

private:
    MenuSlide slide_;
};
