/*
 * Sells coin, gem and resource packs from one product table that lasts for the whole process.
 * Start fills the table before it starts the purchaser, Show writes the prices when the store is
 * ready, and a tap sends the product's store identifier to the purchaser. No tap pays anything
 * itself: the reward sits in each product's onPurchase callback. Buttons, price labels and table
 * share one numbering, so their order must change together. Leaving for another page goes through
 * Navigate, which pops this page before the next one is shown.
 */
#include "menus/MenuPurchases.h"

#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "player/SaveData.h"
#include "services/IAPPurchaser.h"
#include "services/VideoRewardHelper.h"

namespace {
using QVIAP = PluginInterface::QVIAP;

// The addition saturates, so a large pack on top of a large balance cannot wrap round to a
// negative one.
void AwardCoins(int amount) {
    SaveData::SetCoins(SaveData::AddSaturated(SaveData::Coins(), amount));
    SaveData::SaveCoins();
    PlayCue(MenuCue::BuyIAP);
}

void AwardGems(int amount) {
    SaveData::SetGems(SaveData::AddSaturated(SaveData::Gems(), amount));
    PlayCue(MenuCue::BuyIAP);
}

void AwardResourcePack() {
    // The flag makes this a one-time payment: a repeated callback for the pack finds it set and
    // adds nothing. The first call pays 100 gems, 100000 coins, five super boosts and five
    // helmets.
    if (SaveData::BoughtResourcePack()) return;
    SaveData::SetBoughtResourcePack(true);
    SaveData::SetGems(SaveData::AddSaturated(SaveData::Gems(), 100));
    SaveData::SetCoins(SaveData::AddSaturated(SaveData::Coins(), 100000));
    SaveData::SetSuperBoost(SaveData::SuperBoost() + 5);
    SaveData::SetHelmet(SaveData::Helmet() + 5);
    PlayCue(MenuCue::BuyIAP);
    // The coins too: a flush alone leaves a coin rise in memory.
    SaveData::SaveCoins();
    SaveData::SaveAll();
}

// Builds one consumable product, with the same identifier for both stores. The price given here is
// only table data, as the page's labels ask for the localised price.
QVIAP Pack(const char* name, const char* sku, const char* price, int amount, QVIAP::Currency currency) {
    QVIAP p;
    p.name = p.displayName = name;
    p.androidSKU = p.iOSSKU = sku;
    p.consumable = true;
    p.price = price;
    p.type = engine::ProductType::Consumable;
    p.rewardAmount = amount;
    p.currency = currency;
    // The amount is captured by value because the callback outlives this call.
    if (currency == QVIAP::Currency::Coins)
        p.onPurchase = [amount] { AwardCoins(amount); };
    else
        p.onPurchase = [amount] { AwardGems(amount); };
    return p;
}
}  // namespace

void MenuPurchases::InitialisePurchases() {
    // Once per process: a second start of the scene must not list (and pay) a product twice.
    auto& products = PluginInterface::products;
    if (!products.empty()) return;
    using C = QVIAP::Currency;
    // Position in the table is the product number: 0 to 5 are the coin packs, 6 to 9 the gem packs
    // and 10 (kResourcePack) the resource pack. Inserting or moving a row shifts what the buttons
    // buy and which prices they show.
    products.push_back(Pack("Small Coins", "drovelcoins1", "$1.29", 6000, C::Coins));
    products.push_back(Pack("Pile of Coins", "drovelcoins2", "$4.99", 40000, C::Coins));
    products.push_back(Pack("Large Pile of Coins", "drovelcoins3", "$9.99", 85000, C::Coins));
    products.push_back(Pack("Bag of Coins", "drovelcoins4", "$17.99", 175000, C::Coins));
    products.push_back(Pack("Chest of Coins", "drovelcoins5", "$49.99", 495000, C::Coins));
    products.push_back(Pack("Pot of Gold", "drovelcoins6", "$99.99", 1100000, C::Coins));
    products.push_back(Pack("Small Gems", "drovelgems1", "$4.99", 25, C::Gems));
    products.push_back(Pack("Pile of Gems", "drovelgems2", "$18.99", 125, C::Gems));
    products.push_back(Pack("Bag of Gems", "drovelgems3", "$49.99", 350, C::Gems));
    products.push_back(Pack("Chest of Gems", "drovelgems4", "$99.99", 750, C::Gems));
    QVIAP pack;
    pack.name = pack.displayName = "Resource Pack";
    pack.androidSKU = pack.iOSSKU = "drovelresourcepack";
    // The only product that is not consumable, which matches the bought flag that
    // AwardResourcePack keeps.
    pack.consumable = false;
    pack.price = "$18.99";
    pack.type = engine::ProductType::NonConsumable;
    pack.onPurchase = AwardResourcePack;
    products.push_back(pack);
}

void MenuPurchases::Start() {
    // The rewarded-video result box is the video helper's.
    if (!videoWatchedObject && VideoRewardHelper::InstanceExists())
        videoWatchedObject = VideoRewardHelper::Instance()->videoWatchedObject.get();
    // Must come before InitializePurchasing at the end of this method, so that the purchaser
    // starts with a filled table.
    InitialisePurchases();
    if (Back) Back->onClick.Add([this] { BackButtonOnClick(); }, this);
    if (Characters) Characters->onClick.Add([this] { CharactersClick(); }, this);
    if (Shop) Shop->onClick.Add([this] { ShopClick(); }, this);
    if (Free) Free->onClick.Add([this] { FreeClick(); }, this);
    if (freeCoinsButton)
        freeCoinsButton->onClick.Add([] { VideoRewardHelper::Instance()->WatchVideoCoins(); }, this);
    if (freeGemButton)
        freeGemButton->onClick.Add([] { VideoRewardHelper::Instance()->WatchVideoGems(); }, this);
    for (int i = 0; i < 6; ++i)
        if (coinBtn[i]) coinBtn[i]->onClick.Add([this, i] { PackClick(i); }, this);
    // Gem buttons follow the six coin packs: gemBtn[2] buys product 8, the Bag of Gems.
    for (int i = 0; i < 4; ++i)
        if (gemBtn[i]) gemBtn[i]->onClick.Add([this, i] { PackClick(6 + i); }, this);
    if (resourceBtn) resourceBtn->onClick.Add([this] { ResourceClick(); }, this);
    if (restoreBtn) restoreBtn->onClick.Add([this] { RestoreClick(); }, this);
    slide_.Capture(mainPanel, bottomPanel);
    if (UpArrow) UpArrow->onClick.Add([this] { UpArrowClick(); }, this);
    if (DownArrow) DownArrow->onClick.Add([this] { DownArrowClick(); }, this);
    PluginInterface::PurchaserInstance()->InitializePurchasing();
}

void MenuPurchases::Show() {
    IMenu::Show();
    slide_.In();
    engine::Analytics::Get().LogEvent("Page_View", "IAPs", 0LL);
    using P = PluginInterface::IAPPurchaser;
    bool ready = P::IsInitialized();
    if (hasInternet) hasInternet->SetActive(ready);
    if (noInternet) noInternet->SetActive(!ready);
    if (UpArrow) UpArrow->sceneObject()->SetActive(ready);
    if (DownArrow) DownArrow->sceneObject()->SetActive(ready);
    if (scroll) scroll->MeasureContentLength();
    // Without a ready store the price labels are left as they were; only the title is changed. The
    // next Show tries again.
    if (!ready) {
        if (title) title->setText("Not Available");
        return;
    }
    if (title) title->setText("GET COINS");
    // A number with no product gives an empty label instead of a null access.
    auto price = [](int n) {
        const auto* product = P::Product(n);
        return product ? P::LocalizedPrice(product->androidSKU) : std::string();
    };
    if (resourceTxt)
        resourceTxt->setText(SaveData::BoughtResourcePack() ? "purchased" : price(kResourcePack));
    for (int i = 0; i < 6; ++i)
        if (coinTxt[i]) coinTxt[i]->setText(price(i));
    for (int i = 0; i < 4; ++i)
        if (gemTxt[i]) gemTxt[i]->setText(price(6 + i));
}

// A number with no product does nothing, and is not logged either.
void MenuPurchases::PackClick(int n) {
    const auto* product = PluginInterface::IAPPurchaser::Product(n);
    if (!product) return;
    PluginInterface::PurchaserInstance()->BuyProductID(product->androidSKU);
    // A tap event: logged whether or not a purchase started.
    engine::Analytics::Get().LogEvent("IAP", product->name, NMenuManager::PrevMenu);
}

void MenuPurchases::ResourceClick() {
    // Checked before the store is asked, so an owner of the pack gets a message and no purchase is
    // started.
    if (SaveData::BoughtResourcePack()) {
        QVMsgBox::Show("Drovel Pack", "Sorry! You already received this ONE-TIME purchase pack.");
        return;
    }
    PackClick(kResourcePack);
}

void MenuPurchases::RestoreClick() {
    PluginInterface::PurchaserInstance()->RestorePurchases();
}

// Moves the list by 0.1 towards the lower positions; DownArrowClick is the reverse. No limit is
// applied here.
void MenuPurchases::UpArrowClick() {
    if (scroll) scroll->setPosition(scroll->position() - 0.1f);
}

void MenuPurchases::DownArrowClick() {
    if (scroll) scroll->setPosition(scroll->position() + 0.1f);
}

// The shared way out of the page. The follow-up is moved into the slide's callback because it has
// to survive until the slide calls it.
void MenuPurchases::Navigate(std::function<void()> then) {
    if (m_Animating) return;
    StartRoutine(slide_.Out(m_Animating, [then = std::move(then)] {
        if (!NMenuManager::Manager) return;
        // Pop first, then follow up: in the other order the pop would act on the page just opened.
        NMenuManager::Manager->PopMenu();
        if (then) then();
    }));
}

// These follow-ups use Manager without a check because Navigate runs them only after its own null
// check.
void MenuPurchases::CharactersClick() {
    Navigate([] { NMenuManager::Manager->DisplayCharacterSelect(); });
}
void MenuPurchases::ShopClick() {
    Navigate([] { NMenuManager::Manager->DisplayShopMenu(); });
}
void MenuPurchases::FreeClick() {
    Navigate([] { NMenuManager::Manager->DisplayFreeCoinsGemsMenu(); });
}

// Back closes one layer per press: the video result box, then the message box, then the page
// itself.
void MenuPurchases::BackButtonOnClick() {
    if (videoWatchedObject && videoWatchedObject->activeSelf()) {
        videoWatchedObject->SetActive(false);
        return;
    }
    if (messageBox && messageBox->activeSelf()) {
        messageBox->SetActive(false);
        return;
    }
    // No follow-up, so the page is popped and nothing new is opened.
    Navigate(nullptr);
}

void MenuPurchases::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}
