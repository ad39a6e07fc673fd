#include "menus/IMenu.h"

#include "engine/core/Log.h"
#include "engine/platform/DisplayAds.h"
#include "menus/MenuTopBar.h"
#include "menus/NMenuManager.h"
#include "services/AdmoraAds.h"

const engine::Vector3 IMenu::RightOffset{20.0f, 0.0f, 1.0f};
const engine::Vector3 IMenu::LeftOffset{-20.0f, 0.0f, 1.0f};
const engine::Vector3 IMenu::UpOffset{0.0f, 5.0f, 1.0f};
const engine::Vector3 IMenu::DownOffset{0.0f, -5.0f, 1.0f};

void IMenu::Show() {
    if (Panel) Panel->SetActive(true);
    ResetTopBar();
    if (showBanner) {
        engine::Log::Info("Boom");
        PluginInterface::AdmoraAdsInstance()->ShowBanner(engine::AdPosition::Top);
        return;
    }
    if (AdLabel) AdLabel->SetActive(false);
    if (Banner) Banner->SetActive(false);
    if (PluginInterface::AdmoraAds::AdsCreated) PluginInterface::AdmoraAdsInstance()->HideBanner();
}

void IMenu::ResetTopBar() {
    if (!topBar) return;
    topBar->SetShouldShow(showTopBar, showPlusButtons);
    topBar->SetMenu(this);
}

void IMenu::Hide() {
    if (Panel) Panel->SetActive(false);
    if (showBanner && PluginInterface::AdmoraAds::AdsCreated)
        PluginInterface::AdmoraAdsInstance()->HideBanner();
}

void IMenu::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
    engine::Log::Warning("IMenu: OnBackButtonPressed Not Implemented!!!");
}

bool IMenu::IsPanelShowing() const {
    return Panel && Panel->activeSelf();
}

bool IMenu::ConsentFormShowing() {
    auto* manager = NMenuManager::Manager;
    if (!manager) return false;
    IMenu* form = manager->GetConsentForm();
    return form && form->Panel && form->Panel->activeInHierarchy();
}
