#pragma once
// The pause menu: freezes the run and its sounds, shows the three active missions and the
// daily word; resume goes through the HUD's countdown, options opens over it, and a
// confirmed return to the title abandons the run.
#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

class MissionPanel;
namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

class MenuPause : public IMenu {
public:
    engine::SceneObject* notEnoughCoinsMenu = nullptr;
    engine::UIButton* ResumeButton = nullptr;
    engine::UIButton* HomeButton = nullptr;
    engine::UIButton* SettingsButton = nullptr;
    MissionPanel* missionPanel = nullptr;
    engine::SceneObject* ResumeObject = nullptr;
    engine::SceneObject* HomeObject = nullptr;
    engine::SceneObject* SettingsObject = nullptr;
    engine::SceneObject* DailyObject = nullptr;
    engine::SceneObject* MissionsObject = nullptr;
    bool m_Animating = false;
    engine::SceneObject* mainPanel = nullptr;
    engine::SceneObject* bottomPanel = nullptr;
    engine::UILabel* wordFront = nullptr;
    engine::UILabel* wordBack = nullptr;
    engine::SceneObject* wordComplete = nullptr;

    void Start() override;
    void Show() override;
    void OnBackButtonPressed() override;

    // Resume.
    void BackButtonOnClick();
    // Slides out, then the options menu opens over this one.
    void SettingsButtonOnClick();
    // Asks "return to the title screen?" and abandons the run on a yes.
    void MainMenuButtonOnClick();
    // The answer of that question.
    void OnMainMenuAnswer(bool yes);

private:
    void ShowDailyWord();
    engine::Routine SlideOut(std::function<void()> completion);
    engine::Vector3 origResumePos{0.0f};
    engine::Vector3 origHomePos{0.0f};
    engine::Vector3 origSettingsButtonPos{0.0f};
    engine::Vector3 origDailyPos{0.0f};
    engine::Vector3 origMissionsPos{0.0f};
    engine::Vector3 origMainPanelPos{0.0f};
    engine::Vector3 origBottomPanelPos{0.0f};
};
