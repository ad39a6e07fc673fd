#pragma once
// The pause menu: freezes the run and its sounds; resume goes through the HUD's
// countdown, and a confirmed return to the title abandons the run.
#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

namespace engine {
class UIButton;
}

class MenuPause : public IMenu {
public:
    engine::SceneObject* notEnoughCoinsMenu = nullptr;
    engine::UIButton* ResumeButton = nullptr;
    engine::UIButton* HomeButton = nullptr;
    engine::SceneObject* mainPanel = nullptr;
    engine::SceneObject* bottomPanel = nullptr;
    bool m_Animating = false;

    void Start() override;
    void Show() override;
    void OnBackButtonPressed() override;

    // Resume.
    void BackButtonOnClick();
    // Asks "return to the title screen?" and abandons the run on a yes.
    void MainMenuButtonOnClick();
    // The answer of that question.
    void OnMainMenuAnswer(bool yes);

private:
    engine::Routine SlideOut(std::function<void()> completion);
    engine::Vector3 origMainPanelPos{0.0f};
    engine::Vector3 origBottomPanelPos{0.0f};
};
