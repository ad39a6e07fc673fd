#include "menus/MenuBuyLastChar.h"

#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/QVUtility.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"

void MenuBuyLastChar::Start() {
    if (ButtonBuy) ButtonBuy->onClick.Add([this] { BuyOnClick(); }, this);
    if (ButtonClose) ButtonClose->onClick.Add([this] { CloseOnClick(); }, this);
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
}

void MenuBuyLastChar::ShowPrice() {
    if (!costText) return;
    if (SaveData::CharacterTwelveUnlocked()) {
        costText->setText("Purchased");
        costText->transform()->setLocalPosition(engine::Vector3(0.0f, 0.0f, -0.1f));
        if (Gem) Gem->SetActive(false);
    } else {
        costText->setText("500");
        costText->transform()->setLocalPosition(engine::Vector3(-0.6f, 0.0f, -0.1f));
        if (Gem) {
            Gem->SetActive(true);
            Gem->transform()->setLocalPosition(engine::Vector3(0.6f, 0.0f, -0.1f));
        }
    }
}

void MenuBuyLastChar::Show() {
    IMenu::Show();
    ShowPrice();
    StartRoutine(AnimatedShow());
}

void MenuBuyLastChar::Update() {
    if (IsPanelShowing() && SaveData::CharacterTwelveUnlocked()) ShowPrice();
}

void MenuBuyLastChar::BuyOnClick() {
    if (SaveData::CharacterTwelveUnlocked()) return;
    if (SaveData::Gems() < kPrice) {
        if (NMenuManager::Manager) NMenuManager::Manager->DisplayNotEnoughGemsMenu(kPrice);
        IMenu::Hide();
        return;
    }
    SaveData::SetGems(SaveData::Gems() - kPrice);
    SaveData::SetCharacterTwelveUnlocked(true);
    engine::Analytics::Get().LogEvent("Purchase", "Character", std::string("Princess"));
    SaveData::SetCurrentCharacter(11);
    SaveData::SaveAll();
}

void MenuBuyLastChar::OnBackButtonPressed() {
    if (m_Animating) return;
    StartRoutine(AnimatedHide([] {
        if (NMenuManager::Manager) NMenuManager::Manager->HideMenuBuyLastChar();
    }));
}

engine::Routine MenuBuyLastChar::AnimatedShow() {
    if (!mainPanel) co_return;
    mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
    QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
}

engine::Routine MenuBuyLastChar::AnimatedHide(std::function<void()> finishAction) {
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    if (mainPanel)
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    m_Animating = false;
    finishAction();
}
