/*
 * Shows the coin and gem balance, read afresh from the save data on every update, so nobody has to
 * report a change. Clicks are passed on to the menu last given to SetMenu and dropped when there
 * is none.
 */
#include "menus/MenuTopBar.h"

#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/IMenu.h"
#include "player/SaveData.h"

void MenuTopBar::Start() {
    if (GemBtn) GemBtn->onClick.Add([this] { GemClick(); }, this);
    if (CoinBtn) CoinBtn->onClick.Add([this] { CoinClick(); }, this);
}

void MenuTopBar::Update() {
    if (coinsTxt) {
        int coins = SaveData::Coins();
        coinsTxt->setText(std::to_string(coins));
        // Seven digits need more room: 1000000 still shows at full size, 1000001 at 0.9.
        coinsTxt->transform()->setLocalScale(coins > 1000000 ? engine::Vector3(0.9f, 0.9f, 1.0f)
                                                             : engine::Vector3(1.0f));
    }
    if (gemsTxt) gemsTxt->setText(std::to_string(SaveData::Gems()));
}

// The two flags are independent: hiding the strip does not by itself switch the plus buttons off.
void MenuTopBar::SetShouldShow(bool showTopBar, bool showPlusBtns) {
    if (panel) panel->SetActive(showTopBar);
    for (auto* button : plusBtns)
        if (button) button->SetActive(showPlusBtns);
}

void MenuTopBar::SetMenu(IMenu* menu) {
    m_Menu = engine::Ref<IMenu>(menu);
}
IMenu* MenuTopBar::menu() const {
    return m_Menu.get();
}

void MenuTopBar::GemClick() {
    if (auto* m = m_Menu.get()) m->GemClick();
}
void MenuTopBar::CoinClick() {
    if (auto* m = m_Menu.get()) m->CoinClick();
}
