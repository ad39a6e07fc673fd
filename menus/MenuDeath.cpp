#include "menus/MenuDeath.h"

#include "player/SaveData.h"
#include "run/TempData.h"

void MenuDeath::CollectCoins() {
    SaveData::SetCoins(SaveData::Coins() + TempData::CoinsCollectedOnRun);
    SaveData::SaveCoins();
}
