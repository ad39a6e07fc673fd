#pragma once
// Base of the menu stack: one virtual operation per menu that can be displayed.
// A manager that does not override one logs the not-implemented error and does
// nothing: these are reached from button handlers, where a throw would end the game.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

class IMenuManager : public engine::Behaviour {
public:
    virtual void PopMenu() { Fail("IMenuManager: PopMenu Not Implemented"); }
    virtual void DisplayMainMenu() { Fail("IMenuManager: DisplayMainMenu Not Implemented"); }
    virtual void DisplaySettingsMenu() { Fail("IMenuManager: DisplayOptionsMenu Not Implemented"); }
    virtual void DisplayMoreCoinsMenu() { Fail("IMenuManager: DisplayMoreCoinsMenu Not Implemented"); }
    virtual void DisplayAchievementsMenu() { Fail("IMenuManager: DisplayAchievementsMenu Not Implemented"); }
    virtual void DisplayDailyTaskMenu() { Fail("IMenuManager: DisplayDailyTaskMenu Not Implemented"); }
    virtual void DisplayLevelEndMenu() { Fail("IMenuManager: DisplayLevelEndMenu Not Implemented"); }
    virtual void DisplayMissionsMenu() { Fail("IMenuManager: DisplayMissionsMenu Not Implemented"); }
    virtual void DisplayPauseMenu() { Fail("IMenuManager: DisplayPauseMenu Not Implemented"); }
    virtual void DisplayPlayMenu() { Fail("IMenuManager: DisplayPlayMenu Not Implemented"); }
    virtual void DisplayShopMenu() { Fail("IMenuManager: DisplayShopMenu Not Implemented"); }
    virtual void DisplayGetJarMenu() { Fail("IMenuManager: DisplayGetJarMenu Not Implemented"); }
    virtual void DisplayNotEnoughGemsMenu(int cost) {
        Fail("IMenuManager: DisplayNotEnoughGems Not Implemented");
    }
    virtual void HideNotEnoughGemsMenu() { Fail("IMenuManager: HideNotEnoughGems Not Implemented"); }
    virtual void DisplayCharacterSelect() { Fail("IMenuManager: CharacterSelect Not Implemented"); }
    virtual void DisplayFreeCoinsGemsMenu() { Fail("IMenuManager: FreeCoinsGems Not Implemented"); }
    virtual void DisplayFriendsMenu() { Fail("IMenuManager: DisplayFriendsMenu Not Implemented"); }
    virtual void DisplayFacebookPopup() { Fail("IMenuManager: DisplayFacebookPopup Not Implemented"); }
    virtual void DisplayPurchaseMenu(const std::string& prevMenu) {
        Fail("IMenuManager: DisplayPurchaseMenu Not Implemented");
    }
    virtual void DisplayPrizeMenu() { Fail("IMenuManager: DisplayPrizeMenu Not Implemented"); }
    virtual void DisplayGiftBoxMenu() { Fail("IMenuManager: DisplayGiftBoxMenu Not Implemented"); }
    virtual void DisplayNotEnoughCoinsMenu(int cost) {
        Fail("IMenuManager: DisplayNotEnoughCoinsMenu Not Implemented");
    }
    virtual void HideNotEnoughCoinsMenu() { Fail("IMenuManager: HideNotEnoughCoinsMenu Not Implemented"); }
    virtual void DisplayEventMenu() { Fail("IMenuManager: DisplayEventMenu Not Implemented"); }

protected:
    static void Fail(const char* text) { engine::Log::Error(text); }
};
