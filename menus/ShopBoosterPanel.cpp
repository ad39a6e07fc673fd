/*
 * Shows one consumable with its price and owned count, and sells it one unit at a time. SetType
 * picks the item and fills the panel; BuyClick then works from the stored m_ItemType, so the type
 * must be set before the panel can sell what it shows. Coins and owned counts live in SaveData and
 * are read afresh for each purchase.
 */
#include "menus/ShopBoosterPanel.h"

#include <string>

#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/ButtonComponents.h"
#include "menus/MenuObjects.h"
#include "menus/NMenuManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"

void ShopBoosterPanel::Start() {
    // The handler is added once per Start and captures this panel; a missing button or UI item
    // leaves the panel without a click action.
    if (buyBtn && buyBtn->UIItem()) buyBtn->UIItem()->onClick.Add([this] { BuyClick(); }, this);
}

void ShopBoosterPanel::SetType(shop::ItemType type) {
    m_ItemType = type;
    if (type == shop::ItemType::RainbowShield) {
        if (icon) icon->setSpriteName("shield");
        SetText(description, "double Tap to become invincible for 30 seconds!");
        SetText(title, "RAINBOW");
        // The label and BuyClick read the same price constant, so the amount shown is the amount
        // charged.
        SetText(costTxt, std::to_string(SaveData::RainbowShieldPrice));
        SetText(amountTxt, "Owned:" + std::to_string(SaveData::Helmet()));
    } else if (type == shop::ItemType::SuperBoost) {
        if (icon) icon->setSpriteName("store_boosterArrow");
        SetText(costTxt, std::to_string(SaveData::SuperBoostPrice));
        SetText(description, "Boost ahead at the start of a run up to 3 times!");
        SetText(title, "HEADSTART");
        SetText(amountTxt, "Owned:" + std::to_string(SaveData::SuperBoost()));
    }
}

void ShopBoosterPanel::BuyClick() {
    int price = 0;
    if (m_ItemType == shop::ItemType::SuperBoost) price = SaveData::SuperBoostPrice;
    if (m_ItemType == shop::ItemType::RainbowShield) price = SaveData::RainbowShieldPrice;
    // Having exactly the price is enough. When short, the player is sent to the purchase menu and
    // nothing is spent or counted.
    if (SaveData::Coins() < price) {
        if (NMenuManager::Manager) NMenuManager::Manager->DisplayPurchaseMenu("Shop");
        return;
    }
    SaveData::SetCoins(SaveData::Coins() - price);
    // The mission progress is the number of coins spent, not the number of items bought.
    Mission::AddProgressToMissions(MissionType::SpendCoins, static_cast<float>(price));
    if (m_ItemType == shop::ItemType::RainbowShield) {
        // The new count goes to the save, the label and the analytics event alike: with 2 owned,
        // all three get 3. The label is set here because SetType is not called again after a
        // purchase.
        int owned = SaveData::Helmet() + 1;
        SaveData::SetHelmet(owned);
        if (amountTxt) amountTxt->setText("Owned:" + std::to_string(owned));
        engine::Analytics::Get().LogEvent("Helmet_Bought", "amount_owned", static_cast<long long>(owned));
    } else if (m_ItemType == shop::ItemType::SuperBoost) {
        int owned = SaveData::SuperBoost() + 1;
        SaveData::SetSuperBoost(owned);
        if (amountTxt) amountTxt->setText("Owned:" + std::to_string(owned));
        engine::Analytics::Get().LogEvent("Boost_Bought", "amount_owned", static_cast<long long>(owned));
    }
}
