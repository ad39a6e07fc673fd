#include "menus/MenuGiftBox.h"

#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "foundation/utility/QVUtility.h"
#include "menus/NMenuManager.h"

namespace {
void Pop() {
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
}
}  // namespace

void GiftBoxMenuBase::Start() {
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
    if (continueBtn) continueBtn->onClick.Add([this] { ContinueClick(); }, this);
}

void GiftBoxMenuBase::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Giftbox", 0LL);
    if (mainPanel) {
        mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos);
    }
}

void GiftBoxMenuBase::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

void GiftBoxMenuBase::BackButtonOnClick() {
    if (m_Animating) return;
    StartRoutine(AnimatedHide(Pop));
}

void GiftBoxMenuBase::ContinueClick() {
    Pop();
}

engine::Routine GiftBoxMenuBase::AnimatedHide(std::function<void()> finishAction) {
    m_Animating = true;
    if (mainPanel)
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    // Cleared first: popping hides the panel this routine's menu draws.
    m_Animating = false;
    finishAction();
}
