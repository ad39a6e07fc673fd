#pragma once
// A shop panel selling the next of five upgrade levels of one power-up for coins.
#include <vector>

#include "menus/ShopBoosterPanel.h"

namespace engine {
class SceneObject;
}

class ShopPowerUpPanel : public engine::Behaviour {
public:
    engine::UISprite* icon = nullptr;
    engine::UILabel* title = nullptr;
    engine::UILabel* description = nullptr;
    engine::UILabel* description2 = nullptr;
    engine::UILabel* costTxt = nullptr;
    QVtk2dButton* buyBtn = nullptr;
    std::vector<engine::UISprite*> bars;  // one per level: five
    engine::SceneObject* coin = nullptr;
    shop::PowerUpType m_PowerupType = shop::PowerUpType::CoinBoost;

    static constexpr int kTopLevel = 5;

    void Start() override;
    void SetType(shop::PowerUpType type);
    void SetLevel(int level);
    void BuyClick();

    // The saved level of a power-up, its price for the next level and its duration at a level.
    static int Level(shop::PowerUpType type);
    static int Price(shop::PowerUpType type, int level);
    static float Duration(shop::PowerUpType type, int level);
};
