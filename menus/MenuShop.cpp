#include "menus/MenuShop.h"

#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuGiftBox.h"
#include "menus/NMenuManager.h"
#include "menus/ShopPowerUpPanel.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "services/VideoRewardHelper.h"

void MenuShop::Start() {
    // The rewarded-video result box is the video helper's.
    if (!videoWatchedObject && VideoRewardHelper::InstanceExists())
        videoWatchedObject = VideoRewardHelper::Instance()->videoWatchedObject.get();
    if (Back) Back->onClick.Add([this] { BackButtonOnClick(); }, this);
    SetPanelTypes();
    if (Characters) Characters->onClick.Add([this] { CharactersClick(); }, this);
    if (MoreCoins) MoreCoins->onClick.Add([this] { MoreCoinsClick(); }, this);
    if (FreeCoins) FreeCoins->onClick.Add([this] { FreeCoinsClick(); }, this);
    if (PrizeViewBtn) PrizeViewBtn->onClick.Add([this] { PrizeClick(); }, this);
    if (PrizeBuyBtn) PrizeBuyBtn->onClick.Add([this] { PrizeBuyClick(); }, this);
    slide_.Capture(mainPanel, bottomPanel);
    if (UpArrow) UpArrow->onClick.Add([this] { UpArrowClick(); }, this);
    if (DownArrow) DownArrow->onClick.Add([this] { DownArrowClick(); }, this);
    if (freeCoinsButton)
        freeCoinsButton->onClick.Add([] { VideoRewardHelper::Instance()->WatchVideoCoins(); }, this);
    if (freeGemButton)
        freeGemButton->onClick.Add([] { VideoRewardHelper::Instance()->WatchVideoGems(); }, this);
}

void MenuShop::SetPanelTypes() {
    if (booster1) booster1->SetType(ItemType::RainbowShield);
    if (booster2) booster2->SetType(ItemType::SuperBoost);
    if (powerUp1) powerUp1->SetType(PowerUpType::Magnet);
    if (powerUp2) powerUp2->SetType(PowerUpType::DoubleJump);
    if (powerUp3) powerUp3->SetType(PowerUpType::DoubleScore);
    if (powerUp4) powerUp4->SetType(PowerUpType::CoinBoost);
}

void MenuShop::Show() {
    IMenu::Show();
    // Counts and levels may have changed elsewhere (a gift box, the store).
    SetPanelTypes();
    // The list is longer than its view: without its length the arrows and a drag cannot bring the
    // lower rows (the last power-ups, the gift box) on screen. Measured on the first show, the list
    // at rest: the heading that stays at the top of the view moves inside the list as it scrolls.
    if (scroll && scroll->contentLength <= 0.0f) scroll->MeasureContentLength();
    engine::Analytics::Get().LogEvent("Page_View", "Shop", 0LL);
    UpdateCoinGem();
    slide_.In();
}

void MenuShop::UpdateCoinGem() {
    shownCoins_ = SaveData::Coins();
    shownGems_ = SaveData::Gems();
    if (CoinAmount) CoinAmount->setText("Coins: " + std::to_string(shownCoins_));
    if (GemAmount) GemAmount->setText("Gems: " + std::to_string(shownGems_));
}

void MenuShop::Update() {
    // The shop's own figures follow the balance while it is on screen, as the top bar's do: the
    // panels' purchases, the gift box and the free-coins and free-gem videos all change it here.
    if (IsPanelShowing() && (SaveData::Coins() != shownCoins_ || SaveData::Gems() != shownGems_))
        UpdateCoinGem();
}

void MenuShop::Navigate(std::function<void()> then) {
    if (m_Animating) return;
    StartRoutine(slide_.Out(m_Animating, std::move(then)));
}

void MenuShop::GemClick() {
    MoreCoinsClick();
}
void MenuShop::CoinClick() {
    MoreCoinsClick();
}
void MenuShop::MoreCoinsClick() {
    Navigate([] {
        if (NMenuManager::Manager) NMenuManager::Manager->DisplayPurchaseMenu("Shop");
    });
}
void MenuShop::FreeCoinsClick() {
    Navigate([] {
        if (NMenuManager::Manager) NMenuManager::Manager->DisplayFreeCoinsGemsMenu();
    });
}
void MenuShop::PrizeClick() {
    Navigate([] {
        if (NMenuManager::Manager) NMenuManager::Manager->DisplayPrizeMenu();
    });
}
void MenuShop::CharactersClick() {
    Navigate([] {
        if (NMenuManager::Manager) NMenuManager::Manager->DisplayCharacterSelect();
    });
}

void MenuShop::PrizeBuyClick() {
    if (m_Animating) return;
    if (!MenuGiftBox::BuyBox()) {
        MoreCoinsClick();
        return;
    }
    Navigate([] { MenuGiftBox::OpenBoughtBox(); });
}

void MenuShop::UpArrowClick() {
    if (scroll) scroll->setPosition(scroll->position() - 0.1f);
}
void MenuShop::DownArrowClick() {
    if (scroll) scroll->setPosition(scroll->position() + 0.1f);
}

void MenuShop::BackButtonOnClick() {
    if (videoWatchedObject && videoWatchedObject->activeSelf()) {
        videoWatchedObject->SetActive(false);
        return;
    }
    Navigate([] {
        if (NMenuManager::Manager) NMenuManager::Manager->ClearToMainMenu();
    });
}

void MenuShop::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

void MenuShop::PurchaseItem(ItemType type) {
    if (type == ItemType::RainbowShield && SaveData::Coins() >= SaveData::RainbowShieldPrice) {
        SaveData::SetCoins(SaveData::Coins() - SaveData::RainbowShieldPrice);
        SaveData::SetHelmet(SaveData::Helmet() + 1);
    } else if (type == ItemType::SuperBoost && SaveData::Coins() >= SaveData::SuperBoostPrice) {
        SaveData::SetCoins(SaveData::Coins() - SaveData::SuperBoostPrice);
        SaveData::SetSuperBoost(SaveData::SuperBoost() + 1);
    }
    UpdateCoinGem();
}

void ShopBannerHeadLimit::Start() {
    origLocalY = transform()->localPosition().y;
}

void ShopBannerHeadLimit::LateUpdate() {
    engine::Vector3 local = transform()->localPosition();
    local.y = origLocalY;
    transform()->setLocalPosition(local);
    if (!yLimit) return;
    float limit = yLimit->transform()->position().y;
    engine::Vector3 world = transform()->position();
    if (world.y > limit) {
        world.y = limit;
        transform()->setPosition(world);
    }
}
