#include "menus/MenuGiftBox.h"

#include "engine/platform/Analytics.h"
#include "menus/NMenuManager.h"

void MenuGiftBox::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Giftbox", 0LL);
}

void MenuGiftBox::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    ContinueClick();
}

void MenuGiftBox::ContinueClick() {
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
}

void MenuMegaGiftBox::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Giftbox", 0LL);
}

void MenuMegaGiftBox::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    ContinueClick();
}

void MenuMegaGiftBox::ContinueClick() {
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
}
