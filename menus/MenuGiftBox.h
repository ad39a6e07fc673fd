#pragma once
// The gift-box menus shown at the end of a run. Each entry of the stack is one box;
// continuing pops it and uncovers the next one, then the run-end menu.
#include <functional>

#include "engine/maths/Maths.h"

namespace engine {
class UIButton;
}
#include "menus/IMenu.h"

// What the two box menus share: the slide in from the right on every show, the
// slide out to the left before the back key pops the menu, and continue.
class GiftBoxMenuBase : public IMenu {
public:
    engine::SceneObject* mainPanel = nullptr;
    engine::UIButton* continueBtn = nullptr;
    bool m_Animating = false;

    void Start() override;
    void Show() override;
    void OnBackButtonPressed() override;
    void BackButtonOnClick();
    void ContinueClick();

private:
    engine::Routine AnimatedHide(std::function<void()> finishAction);
    engine::Vector3 origMainPanelPos{0.0f};
};

class MenuGiftBox : public GiftBoxMenuBase {};
class MenuMegaGiftBox : public GiftBoxMenuBase {};
