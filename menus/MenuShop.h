#pragma once
// The shop: coins buy head starts, rainbow shields, five upgrade levels of four power-ups
// and gift boxes; it leads to the store page, free coins, the prizes page and the cats.
#include "menus/IMenu.h"
#include "menus/MenuSlide.h"
#include "menus/ShopBoosterPanel.h"

namespace engine {
class UIButton;
class UILabel;
class UIScrollArea;
}  // namespace engine
class ShopPowerUpPanel;

class MenuShop : public IMenu {
public:
    using ItemType = shop::ItemType;
    using PowerUpType = shop::PowerUpType;

    engine::SceneObject* videoWatchedObject = nullptr;
    engine::UIButton* freeCoinsButton = nullptr;
    engine::UIButton* freeGemButton = nullptr;
    engine::UIButton* Back = nullptr;
    engine::UIButton* MoreCoins = nullptr;
    engine::UIButton* FreeCoins = nullptr;
    engine::UIButton* Characters = nullptr;
    engine::UIButton* PrizeViewBtn = nullptr;
    engine::UIButton* PrizeBuyBtn = nullptr;
    engine::UIButton* UpArrow = nullptr;
    engine::UIButton* DownArrow = nullptr;
    engine::UILabel* CoinAmount = nullptr;
    engine::UILabel* GemAmount = nullptr;
    engine::UIScrollArea* scroll = nullptr;
    ShopBoosterPanel* booster1 = nullptr;
    ShopBoosterPanel* booster2 = nullptr;
    ShopPowerUpPanel* powerUp1 = nullptr;
    ShopPowerUpPanel* powerUp2 = nullptr;
    ShopPowerUpPanel* powerUp3 = nullptr;
    ShopPowerUpPanel* powerUp4 = nullptr;
    engine::SceneObject* mainPanel = nullptr;
    engine::SceneObject* bottomPanel = nullptr;
    bool m_Animating = false;

    void Start() override;
    void Update() override;
    void Show() override;
    void GemClick() override;
    void CoinClick() override;
    void OnBackButtonPressed() override;
    void BackButtonOnClick();
    void UpdateCoinGem();
    void MoreCoinsClick();
    void FreeCoinsClick();
    void PrizeClick();
    void CharactersClick();
    void PrizeBuyClick();
    void UpArrowClick();
    void DownArrowClick();
    void PurchaseItem(ItemType type);
    void ResourcePackClick() {}

private:
    void SetPanelTypes();
    void Navigate(std::function<void()> then);
    MenuSlide slide_;
    // The balance that CoinAmount and GemAmount show.
    int shownCoins_ = -1;
    int shownGems_ = -1;
};

// Keeps a banner of the shop list from rising above a marker while the list scrolls.
class ShopBannerHeadLimit : public engine::Behaviour {
public:
    engine::SceneObject* yLimit = nullptr;
    float origLocalY = 0.0f;

    void Start() override;
    void LateUpdate() override;
};
