/*
 * Shows a power-up's saved level as lit bars, with the price of the next level and the current
 * duration, and sells that next level. SetType stores the power-up and fills the panel; BuyClick
 * charges for one step, saves it and calls SetType again to redraw. Level, Price and Duration keep
 * levels within 0 to kTopLevel, so they can serve as table indices. The levels, prices and
 * durations all come from SaveData.
 */
#include "menus/ShopPowerUpPanel.h"

#include <string>

#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/ButtonComponents.h"
#include "menus/NMenuManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"

namespace {
// The fixed texts of one power-up. The members point at string literals, so a Track can be copied
// freely and owns nothing; parameter is the name used in the analytics event.
struct Track {
    const char* icon;
    const char* title;
    const char* description;
    const char* parameter;
};
Track TrackOf(shop::PowerUpType type) {
    switch (type) {
        case shop::PowerUpType::CoinBoost:
            return {"store_powerCoinMult", "COIN BOOST", "Upgrade to stay in Coin Boost for longer!",
                    "Coin_Boost"};
        case shop::PowerUpType::Magnet:
            return {"store_powerMagnet", "MAGNET", "Upgrade to attract coins to you for longer!", "Magnet"};
        case shop::PowerUpType::DoubleJump:
            return {"spring", "Double Jump", "Upgrade to double jump over obstacles for longer!",
                    "Double_Jump"};
        case shop::PowerUpType::DoubleScore:
            return {"x2", "Score Boost", "Upgrade to double your score for longer!", "x2_Score"};
    }
    // Four nulls mark a type with no track; SetType recognises this by the null icon.
    return {nullptr, nullptr, nullptr, nullptr};
}

// Saved levels are plain numbers: keep a broken one inside the tables.
int Clamped(int level) {
    // With kTopLevel at 5, a saved -1 becomes 0 and a saved 9 becomes 5, while 0 to 5 pass
    // unchanged.
    return level < 0 ? 0 : (level > ShopPowerUpPanel::kTopLevel ? ShopPowerUpPanel::kTopLevel : level);
}

// The writing counterpart of Level. It stores the level as given, without clamping, so the caller
// must keep it in range; an unlisted type saves nothing.
void SetLevelValue(shop::PowerUpType type, int level) {
    switch (type) {
        case shop::PowerUpType::CoinBoost:
            SaveData::SetCoinBoost(level);
            break;
        case shop::PowerUpType::Magnet:
            SaveData::SetMagnet(level);
            break;
        case shop::PowerUpType::DoubleJump:
            SaveData::SetDoubleJump(level);
            break;
        case shop::PowerUpType::DoubleScore:
            SaveData::SetDoubleScore(level);
            break;
    }
}
}  // namespace

int ShopPowerUpPanel::Level(shop::PowerUpType type) {
    switch (type) {
        case shop::PowerUpType::CoinBoost:
            return Clamped(SaveData::CoinBoost());
        case shop::PowerUpType::Magnet:
            return Clamped(SaveData::Magnet());
        case shop::PowerUpType::DoubleJump:
            return Clamped(SaveData::DoubleJump());
        case shop::PowerUpType::DoubleScore:
            return Clamped(SaveData::DoubleScore());
    }
    return 0;
}

// The index is the level already held: Price(type, 2) is the cost of going from level 2 to 3.
// SetType also asks at the top level, so each price table needs an entry at index kTopLevel
// although nothing is sold there.
int ShopPowerUpPanel::Price(shop::PowerUpType type, int level) {
    size_t l = static_cast<size_t>(Clamped(level));
    switch (type) {
        case shop::PowerUpType::CoinBoost:
            return SaveData::CoinBoostPrices[l];
        case shop::PowerUpType::Magnet:
            return SaveData::MagnetPrices[l];
        case shop::PowerUpType::DoubleJump:
            return SaveData::DoubleJumpPrices[l];
        case shop::PowerUpType::DoubleScore:
            return SaveData::DoubleScorePrices[l];
    }
    return 0;
}

float ShopPowerUpPanel::Duration(shop::PowerUpType type, int level) {
    // Clamped before the cast, since a negative int turned into size_t would become a huge index.
    size_t l = static_cast<size_t>(Clamped(level));
    switch (type) {
        case shop::PowerUpType::CoinBoost:
            return SaveData::CoinBoostTimes[l];
        case shop::PowerUpType::Magnet:
            return SaveData::MagnetLengths[l];
        case shop::PowerUpType::DoubleJump:
            return SaveData::DoubleJumpLengths[l];
        case shop::PowerUpType::DoubleScore:
            return SaveData::ScoreMultiplierLengths[l];
    }
    return 0.0f;
}

void ShopPowerUpPanel::Start() {
    if (buyBtn && buyBtn->UIItem()) buyBtn->UIItem()->onClick.Add([this] { BuyClick(); }, this);
}

void ShopPowerUpPanel::SetType(shop::PowerUpType type) {
    m_PowerupType = type;
    Track track = TrackOf(type);
    // Leaves before the null texts can reach the labels.
    if (!track.icon) {
        if (description2) description2->setText("Active for 0 seconds.");
        return;
    }
    if (icon) icon->setSpriteName(track.icon);
    if (description) description->setText(track.description);
    if (title) title->setText(track.title);
    int level = Level(type);
    if (costTxt) costTxt->setText(std::to_string(Price(type, level)));
    // Comes after the price text is set, because at the top level SetLevel hides that label.
    SetLevel(level);
    // The cast drops the fraction, so 7.5 shows as 7, and avoids the six decimals std::to_string
    // gives a float.
    if (description2)
        description2->setText("Active for " + std::to_string(static_cast<int>(Duration(type, level))) +
                              " seconds.");
}

void ShopPowerUpPanel::SetLevel(int level) {
    // Counts from 1 so that bar i stands for level i: at level 3 the first three bars are on and
    // the rest off. Null entries are skipped but still count as a level.
    for (size_t i = 1; i <= bars.size(); ++i)
        if (bars[i - 1]) bars[i - 1]->sceneObject()->SetActive(level >= static_cast<int>(i));
    // All bars lit means there is nothing left to buy, so the price, button and coin go. With five
    // bars this is kTopLevel, the level at which BuyClick also stops.
    if (level == static_cast<int>(bars.size())) {
        if (costTxt) costTxt->sceneObject()->SetActive(false);
        if (buyBtn) buyBtn->sceneObject()->SetActive(false);
        if (coin) coin->SetActive(false);
    }
}

void ShopPowerUpPanel::BuyClick() {
    // Read from the save at each click rather than from the panel, so the price matches the
    // current level.
    int level = Level(m_PowerupType);
    // Keeps level + 1 below from passing kTopLevel.
    if (level >= kTopLevel) return;
    int price = Price(m_PowerupType, level);
    if (SaveData::Coins() < price) {
        if (NMenuManager::Manager) NMenuManager::Manager->DisplayPurchaseMenu("Shop");
        return;
    }
    SaveData::SetCoins(SaveData::Coins() - price);
    Mission::AddProgressToMissions(MissionType::SpendCoins, static_cast<float>(price));
    // From level 2, this charges the price at index 2, saves 3 and logs "3"; the SetType call then
    // shows the price and duration at index 3.
    SetLevelValue(m_PowerupType, level + 1);
    engine::Analytics::Get().LogEvent("Powerup", TrackOf(m_PowerupType).parameter, std::to_string(level + 1));
    SetType(m_PowerupType);
}
