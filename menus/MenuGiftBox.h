#pragma once
// The gift-box menus shown at the end of a run. Each entry of the stack is one box;
// continuing pops it and uncovers the next one, then the run-end menu.
#include "menus/IMenu.h"

class MenuGiftBox : public IMenu {
public:
    void Show() override;
    void OnBackButtonPressed() override;
    void ContinueClick();
};

class MenuMegaGiftBox : public IMenu {
public:
    void Show() override;
    void OnBackButtonPressed() override;
    void ContinueClick();
};
