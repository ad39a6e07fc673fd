#pragma once
// The store page: coin packs, gem packs and the one-time resource pack for real money,
// each with the store's localised price, and the free-coins and free-gem videos. It
// also defines the product table the whole game sells from.
#include "menus/IMenu.h"
#include "menus/MenuSlide.h"

namespace engine {
class UIButton;
class UILabel;
class UIScrollArea;
}  // namespace engine

class MenuPurchases : public IMenu {
public:
    static constexpr int kProductCount = 11;
    static constexpr int kResourcePack = 10;

    engine::SceneObject* videoWatchedObject = nullptr;
    engine::SceneObject* messageBox = nullptr;
    engine::UIButton* Back = nullptr;
    engine::UIButton* Characters = nullptr;
    engine::UIButton* Shop = nullptr;
    engine::UIButton* Free = nullptr;
    engine::UIButton* freeCoinsButton = nullptr;
    engine::UIButton* freeGemButton = nullptr;
    engine::UIButton* coinBtn[6] = {};
    engine::UIButton* gemBtn[4] = {};
    engine::UIButton* resourceBtn = nullptr;
    engine::UIButton* restoreBtn = nullptr;
    engine::UIButton* UpArrow = nullptr;
    engine::UIButton* DownArrow = nullptr;
    engine::UILabel* title = nullptr;
    engine::UILabel* coinTxt[6] = {};
    engine::UILabel* gemTxt[4] = {};
    engine::UILabel* resourceTxt = nullptr;
    engine::UIScrollArea* scroll = nullptr;
    engine::SceneObject* hasInternet = nullptr;
    engine::SceneObject* noInternet = nullptr;
    engine::SceneObject* mainPanel = nullptr;
    engine::SceneObject* bottomPanel = nullptr;
    bool m_Animating = false;

    // Fills the product table unless this process has filled it already.
    static void InitialisePurchases();

    void Start() override;
    void Show() override;
    void OnBackButtonPressed() override;
    void BackButtonOnClick();
    void CharactersClick();
    void ShopClick();
    void FreeClick();
    // Buys product n (0 to 9) by its store identifier.
    void PackClick(int n);
    void ResourceClick();
    void RestoreClick();
    void UpArrowClick();
    void DownArrowClick();

private:
    void Navigate(std::function<void()> then);
    MenuSlide slide_;
};
