#pragma once
// A shop panel selling one consumable (rainbow shields or head starts) for coins.
#include "engine/core/Behaviour.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine
class QVtk2dButton;

namespace shop {
enum class ItemType : int { SuperBoost = 0, RainbowShield = 1 };
enum class PowerUpType : int { CoinBoost = 0, Magnet = 1, DoubleJump = 2, DoubleScore = 3 };
}  // namespace shop

class ShopBoosterPanel : public engine::Behaviour {
public:
    engine::UISprite* icon = nullptr;
    engine::UILabel* title = nullptr;
    engine::UILabel* description = nullptr;
    engine::UILabel* amountTxt = nullptr;
    engine::UILabel* costTxt = nullptr;
    QVtk2dButton* buyBtn = nullptr;
    shop::ItemType m_ItemType = shop::ItemType::SuperBoost;

    void Start() override;
    void SetType(shop::ItemType type);
    void BuyClick();
};
