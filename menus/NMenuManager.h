#pragma once
// The menu stack: decides which menu is on screen, starts and ends runs for the
// menus, pauses on focus loss, fades the revive backdrop and forwards the run's
// calls to the HUD.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "menus/IMenuManager.h"

class IMenu;
class MenuCharacterSelect;
class MenuDeath;
class MenuMain;
class MenuMain2;
class MenuOptions;
class MenuPause;
class MenuPlay;
class MenuResurrection;
class MenuGiftBox;
class MenuMegaGiftBox;
class MenuBuyLastChar;
class MenuMissions;
class Menu12Days;
class OstrelMoreGamesManager;
class MenuPurchases;
class MenuPrizes;
class MenuNotEnoughGems;
class MenuNotEnoughCoins;
class MenuShop;
class MenuFreeCoinGem;
namespace engine {
class AudioLowPassFilter;
}

class NMenuManager : public IMenuManager {
public:
    enum class PurchaseResult { HAS_ENOUGH_GOLD = 0, HAS_ENOUGH_GEMS = 1, NO_CURRENCY = 2 };

    engine::AudioLowPassFilter* lowPassFilter = nullptr;
    static NMenuManager* Manager;
    std::vector<IMenu*> MenuStack;  // back = top
    MenuCharacterSelect* m_MenuCharacterSelect = nullptr;
    MenuDeath* m_MenuDeath = nullptr;
    MenuMain* m_MenuMain = nullptr;
    MenuMain2* m_MenuMain2 = nullptr;
    MenuOptions* m_MenuSettings = nullptr;
    MenuPause* m_MenuPause = nullptr;
    MenuPlay* m_MenuPlay = nullptr;
    MenuResurrection* m_MenuResurrection = nullptr;
    MenuGiftBox* m_MenuGiftBox = nullptr;
    MenuMegaGiftBox* m_MenuMegaGiftBox = nullptr;
    MenuMissions* m_MenuMissions = nullptr;
    Menu12Days* m_Menu12Days = nullptr;
    OstrelMoreGamesManager* m_MoreGames = nullptr;
    MenuPurchases* m_MenuPurchases = nullptr;
    MenuPrizes* m_MenuPrizes = nullptr;
    MenuNotEnoughGems* m_MenuNotEnoughGems = nullptr;
    MenuNotEnoughCoins* m_MenuNotEnoughCoins = nullptr;
    MenuShop* m_MenuShop = nullptr;
    MenuFreeCoinGem* m_MenuFreeCoinGem = nullptr;
    IMenu* m_ConsentForm = nullptr;
    MenuBuyLastChar* m_BuyLastChar = nullptr;  // may be set on the scene object
    engine::SceneObject* ShadowBackgroundObject = nullptr;
    engine::SceneObject* ResurrectionWhiteBack = nullptr;
    // The page that last opened the store page; the store reports it with a purchase.
    static std::string PrevMenu;

    // --- stack core
    using IMenuManager::PopMenu;
    void PopMenu() override { PopMenu(true); }
    void PopMenu(bool showNextMenu);
    void DisplayMainMenu() override;
    void ClearToMainMenu();
    IMenu* Top() const { return MenuStack.empty() ? nullptr : MenuStack.back(); }

    // --- menus pushed
    void DisplayCharacterSelect() override;
    void DisplaySettingsMenu() override;
    void DisplayEventMenu() override;
    void DisplayMissionsMenu() override;
    void DisplayShopMenu() override;
    void DisplayPrizeMenu() override;
    void DisplayPurchaseMenu(const std::string& prevMenu) override;
    void DisplayFreeCoinsGemsMenu() override;
    void DisplayLevelEndMenu() override;
    void DisplayMoreGames();
    void DisplayPauseMenu() override;
    void DisplayPlayMenu() override;
    void DisplayGiftBoxMenu() override;
    void OpenResurrectionMenu();
    void DisplayMoreCoinsMenu() override {}

    // --- overlays: shown beside the stack; the stack, backdrop, filter and music stay as they are
    void DisplayNotEnoughGemsMenu(int cost) override;
    void HideNotEnoughGemsMenu() override;
    void DisplayNotEnoughCoinsMenu(int cost) override;
    void HideNotEnoughCoinsMenu() override;
    void DisplayMenuBuyLastChar();
    void HideMenuBuyLastChar();
    void DisplayConsentForm();
    void HideConsentForm();

    // --- run end
    void PushDeathMenu();
    void PushGiftBoxMenu(bool show);
    void PushMegaGiftBoxMenu(bool show);
    void OnDeathMenuShow();

    // --- game flow
    void PlayGame();
    void RestartGame();
    void EndGame();
    void ResumeGame();
    void SetPlayResumeCountdown();

    // --- forwarders to the HUD and hooks
    void SendNotification(const std::string& title, const std::string& message);
    void SendLetterNotification();
    void UpdateCoinDisplay();
    void UpdateMultiplyerDisplay();
    void OnHideStartingConsumables();
    void OnDeathOccurred();
    void OnResurrectionUsed() {}
    void OnShowDynamicAdvert() {}
    void OnDestroyDynamicAdvert() {}

    IMenu* GetConsentForm() const { return m_ConsentForm; }
    MenuPlay* GetPlayMenu() const { return m_MenuPlay; }
    MenuDeath* GetDeathMenu() const { return m_MenuDeath; }
    OstrelMoreGamesManager* GetMoreGames() const { return m_MoreGames; }

    PurchaseResult CanSpendAmountAndPurchase(int moneyVal);
    PurchaseResult CanSpendGemAmountAndPurchase(int gemVal);

    // --- revive backdrop
    void OpenResurrectionWhiteBack();
    void CloseResurrectionWhiteBack();

    void Awake() override;
    void Start() override;
    void Update() override;
    // Closes an open rating prompt (the support prompt first); false when none is open.
    bool CloseRatingPrompt();
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Sets and clears the hooks through which the player data and the run call up into the menus.
    void LinkLowerLayers();
    void UnlinkLowerLayers();
    void PushMenu(IMenu* menu);
    void ShowMenu(IMenu* menu);
    void LoadGameData();
    void SaveGameData();
    void CheckForFacebookConnection() {}
    void AlertToMoreCoinsScreen() { DisplayMoreCoinsMenu(); }
    engine::Routine ShowMenuAfterSeconds(IMenu* menu, float seconds);
    // The pusher of a screen that is not in the game yet: says so and does nothing.
    static void NotBuilt(const char* operation, const char* menu);
    engine::Routine TweenAlpha(engine::SceneObject* obj, float startAlpha, float endAlpha, float duration,
                               std::function<void()> finished);
    engine::RoutineHandle whiteBackFade_;
};
