/*
 * Slides the prizes page in and out, and hands the menu pop to the slide out as its follow-up.
 */
#include "menus/MenuPrizes.h"

#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "menus/NMenuManager.h"

void MenuPrizes::Start() {
    if (Back) Back->onClick.Add([this] { BackButtonOnClick(); }, this);
    slide_.Capture(mainPanel, nullptr);
}

void MenuPrizes::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Prizes", 0LL);
    slide_.In();
}

void MenuPrizes::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

void MenuPrizes::BackButtonOnClick() {
    // Back is dropped while m_Animating is set, so a repeated press cannot queue a second pop.
    if (m_Animating) return;
    StartRoutine(slide_.Out(m_Animating, [] {
        if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
    }));
}
