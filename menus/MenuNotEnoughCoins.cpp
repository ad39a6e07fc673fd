/*
 * Shows what the player is short of, with three products to buy, and keeps the remaining need up
 * to date as rewards arrive. The shared prompt does the display, pop animation, purchase and
 * closing; the coin and gem versions work out the shortfall, word it and close through their own
 * manager call. amount carries the shortfall from ShowOffers to LowerBy, and Offers() is read both
 * for the price labels and for the purchase, so its order must match the buttons.
 */
#include "menus/MenuNotEnoughCoins.h"

#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/QVUtility.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "services/IAPPurchaser.h"

void MenuNotEnoughPrompt::Start() {
    if (ButtonClose) ButtonClose->onClick.Add([this] { CloseOnClick(); }, this);
    if (ButtonBuy1) ButtonBuy1->onClick.Add([this] { Buy1OnClick(); }, this);
    if (ButtonBuy2) ButtonBuy2->onClick.Add([this] { Buy2OnClick(); }, this);
    if (ButtonBuy3) ButtonBuy3->onClick.Add([this] { Buy3OnClick(); }, this);
}

// Returns false when the store is not initialised: the prompt still opens, but with the offline
// part and no offers. True means the offers are on show and amount is set.
bool MenuNotEnoughPrompt::ShowOffers(int shortfall, const std::string& titleText,
                                     const std::string& needText) {
    IMenu::Show();
    if (!PluginInterface::IAPPurchaser::IsInitialized()) {
        if (hasInternet) hasInternet->SetActive(false);
        if (noInternet) noInternet->SetActive(true);
        if (title) title->setText("Not Available");
        return false;
    }
    if (hasInternet) hasInternet->SetActive(true);
    if (noInternet) noInternet->SetActive(false);
    if (title) title->setText(titleText);
    amount = shortfall;
    if (needAmountTxt) needAmountTxt->setText(needText);
    // An earlier pop is stopped first; its end would otherwise clear m_Animating halfway through
    // the new one.
    StopRoutine(pop_);
    pop_ = StartRoutine(AnimatedShow());
    std::array<engine::UILabel*, 3> costs{cost1, cost2, cost3};
    std::array<int, 3> offers = Offers();
    for (size_t i = 0; i < costs.size(); ++i) {
        // The table is empty until the store page has started once.
        const auto* product = PluginInterface::IAPPurchaser::Product(offers[i]);
        // A product not found blanks its label, and Buy does nothing for the same entry.
        if (costs[i])
            costs[i]->setText(product ? PluginInterface::IAPPurchaser::LocalizedPrice(product->androidSKU)
                                      : "");
    }
    return true;
}

engine::Routine MenuNotEnoughPrompt::AnimatedShow() {
    // Blocks closing while the prompt grows from a quarter of its size to full size.
    m_Animating = true;
    if (ScaleParent) {
        ScaleParent->transform()->setLocalScale(engine::Vector3(0.25f));
        QVUtility::TweenScaleEaseInOut(ScaleParent, kPopTime, engine::Vector3(1.0f));
    }
    co_await engine::Seconds(kPopTime);
    m_Animating = false;
}

// The index must be 0, 1 or 2 and picks the same entry whose price ShowOffers put on that button.
// The product is looked up again at the press.
void MenuNotEnoughPrompt::Buy(int button) {
    const auto* product = PluginInterface::IAPPurchaser::Product(Offers()[static_cast<size_t>(button)]);
    if (!product) return;
    PluginInterface::PurchaserInstance()->BuyProductID(product->androidSKU);
}

void MenuNotEnoughPrompt::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

void MenuNotEnoughPrompt::BackButtonOnClick() {
    if (m_Animating) return;
    StopAllRoutines();
    // One back cue: the close, a step with no wait, follows at once and plays none of its own.
    PlayCue(MenuCue::MenuBack);
    // Held during the hide so that a close arriving from inside it is dropped, then cleared so the
    // next showing can be closed.
    m_Animating = true;
    HideThroughManager();
    m_Animating = false;
}

// Example: with 5 missing, a reward of 3 leaves 2 and the plural text, a reward of 4 leaves 1 and
// the singular. A reward of 6 gives -1, which blanks the text and closes the prompt.
void MenuNotEnoughPrompt::LowerBy(int reward) {
    amount -= reward;
    std::string unit = Unit();
    if (!needAmountTxt) {
    } else if (amount <= 0) {
        needAmountTxt->setText("");
    } else if (amount == 1) {
        needAmountTxt->setText("You need 1 more " + unit);
    } else {
        needAmountTxt->setText("You need " + std::to_string(amount) + " more " + unit + "s");
    }
    if (amount < 0) HideThroughManager();
}

// The cost passed in is already the shortfall and is shown unchanged: 120 gives "you need 120 more
// coins". Zero leaves the line blank.
void MenuNotEnoughCoins::Show(int cost) {
    ShowOffers(cost, "Not Enough Coins", cost != 0 ? "you need " + std::to_string(cost) + " more coins" : "");
}

void MenuNotEnoughCoins::HideThroughManager() {
    // The manager closes the prompt when there is one; without it the prompt hides itself.
    if (NMenuManager::Manager)
        NMenuManager::Manager->HideNotEnoughCoinsMenu();
    else
        Hide();
}

void MenuNotEnoughGems::Show(int cost) {
    // Unlike the coin prompt, this takes the full price and subtracts the balance: a cost of 30
    // with 29 gems gives 1 and the singular text, with 10 gems it gives 20.
    int shortfall = cost - SaveData::Gems();
    std::string need;
    if (cost != 0)
        need =
            shortfall == 1 ? "you need 1 more gem" : "you need " + std::to_string(shortfall) + " more gems";
    ShowOffers(shortfall, "Not Enough Gems", need);
}

void MenuNotEnoughGems::HideThroughManager() {
    if (NMenuManager::Manager)
        NMenuManager::Manager->HideNotEnoughGemsMenu();
    else
        Hide();
}
