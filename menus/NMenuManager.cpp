/*
 * Keeps the menus on a stack whose last entry is the one in front, and carries the calls between
 * menus, run and player data. Awake finds the menus and links the hooks of the lower layers, then
 * Start loads the options and pushes the main menu. PushMenu hides the old top and shows the new
 * one, while PopMenu drops the top and may show the one under it; both go through ShowMenu, which
 * sets the shadow, audio filter and music to suit. Overlays such as the coin notice stay beside
 * the stack, and the run-end menus can be stacked without being shown yet.
 */
#include "menus/NMenuManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/DrawingSettings.h"
#include "menus/Menu12Days.h"
#include "menus/MenuBuyLastChar.h"
#include "menus/MenuCharacterSelect.h"
#include "menus/MenuDeath.h"
#include "menus/MenuFreeCoinGem.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuMain.h"
#include "menus/MenuMain2.h"
#include "menus/MenuMissions.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/MenuOptions.h"
#include "menus/MenuPause.h"
#include "menus/MenuPlay.h"
#include "menus/MenuPrizes.h"
#include "menus/MenuPurchases.h"
#include "menus/MenuResurrection.h"
#include "menus/MenuShop.h"
#include "menus/QVMsgBox.h"
#include "menus/RunHooks.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/MenuHooks.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "run/runner/GamePlayer.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/QVConsentForm.h"
#include "services/RatePrompts.h"

NMenuManager* NMenuManager::Manager = nullptr;
std::string NMenuManager::PrevMenu;

void NMenuManager::Awake() {
    Manager = this;
    DrawingSettings::DetectDimensions();
    m_MenuCharacterSelect = engine::FindObjectOfType<MenuCharacterSelect>();
    m_MenuDeath = engine::FindObjectOfType<MenuDeath>();
    m_MenuMain = engine::FindObjectOfType<MenuMain>();
    m_MenuMain2 = engine::FindObjectOfType<MenuMain2>();
    m_MenuSettings = engine::FindObjectOfType<MenuOptions>();
    m_MenuPlay = engine::FindObjectOfType<MenuPlay>();
    m_MenuPause = engine::FindObjectOfType<MenuPause>();
    m_MenuResurrection = engine::FindObjectOfType<MenuResurrection>();
    // A reference assigned beforehand is kept, and the scene search only fills an empty one; the
    // two currency overlays below work the same way.
    if (!m_BuyLastChar) m_BuyLastChar = engine::FindObjectOfType<MenuBuyLastChar>();
    m_MenuGiftBox = engine::FindObjectOfType<MenuGiftBox>();
    m_MenuMegaGiftBox = engine::FindObjectOfType<MenuMegaGiftBox>();
    m_MenuMissions = engine::FindObjectOfType<MenuMissions>();
    m_Menu12Days = engine::FindObjectOfType<Menu12Days>();
    m_MoreGames = engine::FindObjectOfType<OstrelMoreGamesManager>();
    m_MenuShop = engine::FindObjectOfType<MenuShop>();
    if (!m_MenuNotEnoughGems) m_MenuNotEnoughGems = engine::FindObjectOfType<MenuNotEnoughGems>();
    if (!m_MenuNotEnoughCoins) m_MenuNotEnoughCoins = engine::FindObjectOfType<MenuNotEnoughCoins>();
    m_MenuFreeCoinGem = engine::FindObjectOfType<MenuFreeCoinGem>();
    m_MenuPurchases = engine::FindObjectOfType<MenuPurchases>();
    m_MenuPrizes = engine::FindObjectOfType<MenuPrizes>();
    m_ConsentForm = engine::FindObjectOfType<QVConsentForm>();
    // No menu may be visible before the first push. Only the menus' own panels go off: panels
    // inside a screen (a sub-area with its own alpha or depth) keep their state.
    for (auto* menu : engine::FindObjectsOfType<IMenu>())
        if (menu->Panel) menu->Panel->SetActive(false);
    ZibEnvironmentManager::Instance().Initialise();
    LinkLowerLayers();
}

void NMenuManager::OnDestroy() {
    // If another manager has taken over Manager by now, the hooks serve that one and must stay
    // linked.
    if (Manager == this) {
        Manager = nullptr;
        UnlinkLowerLayers();
    }
}

void NMenuManager::LinkLowerLayers() {
    // The calls of the layers below reach whichever manager is current when they come; they are set
    // from here so that the player data and the run never include the menus.
    Mission::OnNotify = [](const std::string& title, const std::string& message) {
        if (Manager) Manager->SendNotification(title, message);
    };
    DailyTaskManager::OnNotify = [](const std::string& title, const std::string& message) {
        if (Manager) Manager->SendNotification(title, message);
    };
    DailyTaskManager::OnLetterCollected = [] {
        if (Manager) Manager->SendLetterNotification();
    };
    // The HUD and the pause menu show the word and the letters found.
    RunHooks::GetCurrentWord = [] {
        // With no DailyTaskManager the word is simply an empty string.
        DailyTaskManager* word = DailyTaskManager::Manager.get();
        return word ? word->GetCurrentWord() : std::string();
    };
    RunHooks::GetCurrentProgress = [] {
        DailyTaskManager* word = DailyTaskManager::Manager.get();
        return word ? word->GetCurrentProgress() : std::string();
    };

    MenuHooks::UpdateCoinDisplay = [] {
        if (Manager) Manager->UpdateCoinDisplay();
    };
    MenuHooks::UpdateMultiplyerDisplay = [] {
        if (Manager) Manager->UpdateMultiplyerDisplay();
    };
    MenuHooks::OnHideStartingConsumables = [] {
        if (Manager) Manager->OnHideStartingConsumables();
    };
    MenuHooks::SegmentLockHost = []() -> engine::Behaviour* { return Manager; };
    MenuHooks::MoreGames = []() -> OstrelMoreGamesManager* {
        return Manager ? Manager->GetMoreGames() : nullptr;
    };

    using RunEnd = GamePlayer::RunEndMenus;
    // Turns a method without arguments into a hook. Only the method is captured; Manager is looked
    // up at each call, so a hook called when there is no manager does nothing.
    auto call = [](void (NMenuManager::*op)()) {
        return [op] {
            if (Manager) (Manager->*op)();
        };
    };
    // The same for methods that take a bool, such as the show flags of the gift box pushes.
    auto callWith = [](void (NMenuManager::*op)(bool)) {
        return [op](bool arg) {
            if (Manager) (Manager->*op)(arg);
        };
    };
    RunEnd::OpenResurrectionMenu = call(&NMenuManager::OpenResurrectionMenu);
    RunEnd::OpenResurrectionWhiteBack = call(&NMenuManager::OpenResurrectionWhiteBack);
    RunEnd::CloseResurrectionWhiteBack = call(&NMenuManager::CloseResurrectionWhiteBack);
    RunEnd::OnResurrectionUsed = call(&NMenuManager::OnResurrectionUsed);
    RunEnd::OnDeathMenuShow = call(&NMenuManager::OnDeathMenuShow);
    RunEnd::PushDeathMenu = call(&NMenuManager::PushDeathMenu);
    RunEnd::PopMenu = callWith(&NMenuManager::PopMenu);
    RunEnd::PushGiftBoxMenu = callWith(&NMenuManager::PushGiftBoxMenu);
    RunEnd::PushMegaGiftBoxMenu = callWith(&NMenuManager::PushMegaGiftBoxMenu);
}

// Undoes LinkLowerLayers. A hook newly set there directly on a class needs its own line here. The
// other RunHooks, such as StartNewGame, are not set by this manager and so are left alone.
void NMenuManager::UnlinkLowerLayers() {
    Mission::OnNotify = nullptr;
    DailyTaskManager::OnNotify = nullptr;
    DailyTaskManager::OnLetterCollected = nullptr;
    RunHooks::GetCurrentWord = nullptr;
    RunHooks::GetCurrentProgress = nullptr;
    MenuHooks::Reset();
    GamePlayer::RunEndMenus::Reset();
}

void NMenuManager::Start() {
    // The options must be in TempData before the first menu shows.
    LoadGameData();
    DisplayMainMenu();
}

void NMenuManager::Update() {
    // Shift+P opens the track editor; only a P without Shift is a back press.
    const bool shift = engine::Input::GetKey(engine::KeyCode::LeftShift) ||
                       engine::Input::GetKey(engine::KeyCode::RightShift);
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) &&
        !(engine::Input::GetKeyDown(engine::KeyCode::P) && !shift))
        return;
    // One press, one receiver: an open message box has it first (it answers in its own
    // step, before or after this one), and the menu under the box never sees it.
    if (QVMsgBox::IsShowingDialog() || QVMsgBox::TookBackKeyThisFrame()) return;
    // An open rating prompt lies over whatever menu is on top (run end, gift boxes, cats):
    // the key closes it, as its own "not now" would, and the menu below never stays stuck.
    IMenu* form = GetConsentForm();
    // While the consent form is on screen, the rating prompts are left alone and the key goes on
    // to the menu on top of the stack.
    const bool consentShowing = form && form->Panel && form->Panel->activeInHierarchy();
    if (!consentShowing && CloseRatingPrompt()) return;
    if (IMenu* top = Top()) top->OnBackButtonPressed();
}

// Closes at most one prompt for each press, looking for a Rate2 before a Rate1. The result tells
// Update whether the press was used up.
bool NMenuManager::CloseRatingPrompt() {
    for (Rate2* second : engine::FindObjectsOfType<Rate2>())
        if (second->sceneObject()->activeInHierarchy()) {
            second->CloseClick();
            return true;
        }
    for (Rate1* first : engine::FindObjectsOfType<Rate1>())
        if (first->sceneObject()->activeInHierarchy()) {
            first->Stars14Click();
            return true;
        }
    return false;
}

// The engine flushes the preferences after these; a coin rise still in memory goes first.
void NMenuManager::OnApplicationPause(bool paused) {
    if (paused) SaveData::SaveCoins();
}
void NMenuManager::OnApplicationQuit() {
    SaveData::SaveCoins();
}

void NMenuManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveData::SaveCoins();
    bool watchingAd = m_MenuPlay && m_MenuPlay->watchingAd;
    if (!focused) {
        // Outside a run, or while the play menu has watchingAd set, losing focus opens no pause
        // menu.
        if (TempData::GameState != GameState::Playing || watchingAd) return;
        engine::Log::Info(std::string("FOCUS: watching ad = ") + (watchingAd ? "True" : "False"));
        // A game already paused needs no second pause menu, and the resurrection menu must not be
        // covered by one.
        if (!TempData::IsPaused && !MenuResurrection::InResMenu) {
            TempData::IsPaused = true;
            DisplayPauseMenu();
        }
        return;
    }
    engine::Log::Info(std::string("FOCUS: watching ad = ") + (watchingAd ? "True" : "False"));
    TempData::IsPaused = false;
    if (m_MenuPlay) m_MenuPlay->watchingAd = false;
}

// --- stack core

void NMenuManager::PushMenu(IMenu* menu) {
    // The save and the cue come before the null check, so they happen even when there is no menu
    // to push.
    SaveData::SaveCoins();
    PlayCue(MenuCue::MenuForward);
    // A menu that Awake did not find arrives here as null; the menu in front then stays up and the
    // stack is unchanged.
    if (!menu) return;
    if (!MenuStack.empty()) {
        // Pushing the menu already in front is ignored, so a double click does not need two pops
        // to undo. Only the top is compared: the same menu further down can be stacked again.
        if (MenuStack.back() == menu) return;
        // The old top is hidden but keeps its place on the stack, which is how PopMenu finds it
        // again.
        MenuStack.back()->Hide();
    }
    MenuStack.push_back(menu);
    ShowMenu(menu);
}

// Used for a push and for a pop alike, so the surroundings follow whichever menu comes to the
// front. The menu's flags are read after its Show, so a value it sets there still counts.
void NMenuManager::ShowMenu(IMenu* menu) {
    menu->Show();
    if (ShadowBackgroundObject) {
        if (!menu->RequiresShadowBackground)
            ShadowBackgroundObject->SetActive(false);
        else if (!ShadowBackgroundObject->activeSelf())
            ShadowBackgroundObject->SetActive(true);
    }
    if (lowPassFilter) lowPassFilter->setEnabled(menu->RequiresAudioFilter);
    PlayCue(menu->ShouldPlayMusic ? MenuCue::ResumeMusic : MenuCue::PauseMusic);
}

void NMenuManager::PopMenu(bool showNextMenu) {
    if (MenuStack.empty()) return;
    IMenu* top = MenuStack.back();
    // The menu leaves the stack before its Hide runs, so Top() no longer gives it during that
    // call.
    MenuStack.pop_back();
    top->Hide();
    // With false the menu below stays hidden, and the caller decides what comes to the front.
    if (!showNextMenu) return;
    // Going back from the last menu leaves the game: with only the main menu stacked, a pop that
    // should show the next one finds nothing, saves and quits.
    if (MenuStack.empty()) {
        SaveData::SaveCoins();
        SaveData::SaveAll();
        engine::Application::Quit();
        return;
    }
    ShowMenu(MenuStack.back());
}

void NMenuManager::DisplayMainMenu() {
    // Emptying the stack first means PushMenu has no old top to hide; a menu that may still be
    // visible must be hidden beforehand, as ClearToMainMenu does.
    MenuStack.clear();
    PushMenu(m_MenuMain2);
}

void NMenuManager::ClearToMainMenu() {
    // DisplayMainMenu hides nothing itself, so the menu in front is hidden here.
    if (!MenuStack.empty()) {
        MenuStack.back()->Hide();
        MenuStack.pop_back();
    }
    MenuStack.clear();
    DisplayMainMenu();
}

// Shows the menu without putting it on the stack; it is meant for one that is already there. The
// Ref is asked again after the wait, so a menu that is gone by then is not touched.
engine::Routine NMenuManager::ShowMenuAfterSeconds(IMenu* menu, float seconds) {
    engine::Ref<IMenu> target(menu);
    co_await engine::Seconds(seconds);
    if (IMenu* m = target.get()) ShowMenu(m);
}

// --- menus pushed

void NMenuManager::NotBuilt(const char* operation, const char* menu) {
    engine::Log::Warning(std::string("NMenuManager: ") + operation + " - " + menu + " is not built yet");
}

// This and the other Display methods that push hand over the pointer as Awake found it; PushMenu
// deals with a null one.
void NMenuManager::DisplayCharacterSelect() {
    PushMenu(m_MenuCharacterSelect);
}
void NMenuManager::DisplaySettingsMenu() {
    PushMenu(m_MenuSettings);
}
void NMenuManager::DisplayEventMenu() {
    PushMenu(m_Menu12Days);
}
void NMenuManager::DisplayMissionsMenu() {
    PushMenu(m_MenuMissions);
}
void NMenuManager::DisplayShopMenu() {
    PushMenu(m_MenuShop);
}
void NMenuManager::DisplayPrizeMenu() {
    PushMenu(m_MenuPrizes);
}
void NMenuManager::DisplayPurchaseMenu(const std::string& prevMenu) {
    // Set before the push, so that it is already in place when the purchase menu's Show runs.
    PrevMenu = prevMenu;
    PushMenu(m_MenuPurchases);
}
void NMenuManager::DisplayFreeCoinsGemsMenu() {
    PushMenu(m_MenuFreeCoinGem);
}

void NMenuManager::DisplayLevelEndMenu() {
    PushMenu(m_MenuDeath);
}
void NMenuManager::DisplayMoreGames() {
    PushMenu(m_MoreGames);
}
void NMenuManager::DisplayGiftBoxMenu() {
    PushMenu(m_MenuGiftBox);
}
void NMenuManager::OpenResurrectionMenu() {
    PushMenu(m_MenuResurrection);
}

// Also reached from OnApplicationFocus. IsPaused is set before the push so that the pause menu
// shows with the state already in place; ResumeGame works only while it is true.
void NMenuManager::DisplayPauseMenu() {
    PlayCue(MenuCue::StopHeadStart);
    PlayCue(MenuCue::StopMagnet);
    PlayCue(MenuCue::StopShield);
    TempData::IsPaused = true;
    PushMenu(m_MenuPause);
}

void NMenuManager::DisplayPlayMenu() {
    // Cleared before the push, so the play menu's Show already finds the game unpaused.
    TempData::IsPaused = false;
    PushMenu(m_MenuPlay);
}

// --- overlays

void NMenuManager::DisplayNotEnoughGemsMenu(int cost) {
    // Overlays are shown directly and not pushed, so Top() still gives the menu behind them.
    if (m_MenuNotEnoughGems) m_MenuNotEnoughGems->Show(cost);
}
void NMenuManager::HideNotEnoughGemsMenu() {
    if (m_MenuNotEnoughGems) m_MenuNotEnoughGems->Hide();
}
// Callers choose the amount: MissionPanel::SkipMission passes the coins still missing, not the
// full price.
void NMenuManager::DisplayNotEnoughCoinsMenu(int cost) {
    if (m_MenuNotEnoughCoins) m_MenuNotEnoughCoins->Show(cost);
}
void NMenuManager::HideNotEnoughCoinsMenu() {
    if (m_MenuNotEnoughCoins) m_MenuNotEnoughCoins->Hide();
    // The overlay took the top bar; it follows the menu in front again.
    if (IMenu* top = Top()) top->ResetTopBar();
}
void NMenuManager::DisplayMenuBuyLastChar() {
    if (m_BuyLastChar) m_BuyLastChar->Show();
}
void NMenuManager::HideMenuBuyLastChar() {
    if (m_BuyLastChar) m_BuyLastChar->Hide();
}
// The consent form is an overlay beside the stack: shown over whatever menu is up.
void NMenuManager::DisplayConsentForm() {
    // The flag is set even when the scene has no consent form.
    QVConsentForm::shown = true;
    if (m_ConsentForm) m_ConsentForm->Show();
}
void NMenuManager::HideConsentForm() {
    QVConsentForm::shown = false;
    if (m_ConsentForm) m_ConsentForm->Hide();
}

// --- run end

void NMenuManager::PushDeathMenu() {
    // Puts the death menu on the stack without showing it or hiding the menu in front. It appears
    // when a later PopMenu(true) takes away whatever was stacked above it.
    if (m_MenuDeath) MenuStack.push_back(m_MenuDeath);
}

// With show false the box only waits its turn. Since the last one pushed comes first, pushing
// death, gift box (false) and mega gift box (true) shows the mega box, then the gift box, then the
// death menu, each after a PopMenu(true).
void NMenuManager::PushGiftBoxMenu(bool show) {
    if (!m_MenuGiftBox) return;
    MenuStack.push_back(m_MenuGiftBox);
    // Show is called directly and not through ShowMenu, so the shadow, audio filter and music stay
    // as they were.
    if (show) m_MenuGiftBox->Show();
}

void NMenuManager::PushMegaGiftBoxMenu(bool show) {
    if (!m_MenuMegaGiftBox) return;
    MenuStack.push_back(m_MenuMegaGiftBox);
    if (show) m_MenuMegaGiftBox->Show();
}

void NMenuManager::OnDeathMenuShow() {
    // The false matters: true would show the menu below for a moment, or quit the game if the
    // stack became empty. A stack of main, play and resurrection turns into main, play and death.
    PopMenu(false);
    DisplayLevelEndMenu();
}

// --- game flow

void NMenuManager::LoadGameData() {
    TempData::LoadSavedData();
    TempData::OptionSensitivity = SaveData::Sensitivity();
    TempData::OptionSoundVolume = SaveData::Sound();
    TempData::OptionMusicVolume = SaveData::Music();
}

// The opposite direction of LoadGameData. Changed options must be written back before the next
// load, since PlayGame and RestartGame load again and would overwrite them in TempData.
void NMenuManager::SaveGameData() {
    SaveData::SetSensitivity(TempData::OptionSensitivity);
    SaveData::SetSound(TempData::OptionSoundVolume);
    SaveData::SetMusic(TempData::OptionMusicVolume);
}

// The run is started and the play menu prepared by OnRunStart before the menu is pushed, so its
// Show meets the new run and not the previous one.
void NMenuManager::PlayGame() {
    LoadGameData();
    CallHook(RunHooks::StartNewGame);
    if (m_MenuPlay) m_MenuPlay->OnRunStart();
    DisplayPlayMenu();
}

// Unlike PlayGame this leaves the stack alone, so bringing the play menu to the front is up to the
// caller.
void NMenuManager::RestartGame() {
    LoadGameData();
    CallHook(RunHooks::RunAgain);
    if (m_MenuPlay) m_MenuPlay->OnRunStart();
}

void NMenuManager::EndGame() {
    // The hook runs while GameState still has its old value; the change to MainMenu afterwards
    // also ends a backdrop fade in TweenAlpha.
    CallHook(RunHooks::EndGame);
    TempData::GameState = GameState::MainMenu;
}

void NMenuManager::ResumeGame() {
    // Outside a pause the top is some other menu, which must not be popped.
    if (!TempData::IsPaused) return;
    PopMenu();
    // Comes after the pop, which has brought the menu under the pause menu back to the front.
    SetPlayResumeCountdown();
}

void NMenuManager::SetPlayResumeCountdown() {
    // The countdown runs on the play menu and not on this manager.
    if (m_MenuPlay) m_MenuPlay->StartRoutine(m_MenuPlay->WaitForPauseResume());
}

// --- forwarders

void NMenuManager::SendNotification(const std::string& title, const std::string& message) {
    // Without a play menu the notice is dropped, as are the other calls forwarded below.
    if (m_MenuPlay) m_MenuPlay->ShowNotification(title, message);
}
void NMenuManager::SendLetterNotification() {
    if (m_MenuPlay) m_MenuPlay->DisplayLetterNotification();
}
void NMenuManager::UpdateCoinDisplay() {
    if (m_MenuPlay) m_MenuPlay->UpdateCoinDisplay();
}
void NMenuManager::UpdateMultiplyerDisplay() {
    if (m_MenuPlay) m_MenuPlay->UpdateMultiplier();
}
void NMenuManager::OnHideStartingConsumables() {
    if (m_MenuPlay) m_MenuPlay->ShowPause();
}
void NMenuManager::OnDeathOccurred() {
    if (m_MenuPlay) m_MenuPlay->HidePauseButton();
}

// --- purchases

NMenuManager::PurchaseResult NMenuManager::CanSpendAmountAndPurchase(int moneyVal) {
    // Not just a test: on success the coins are taken at once, so call it once for each purchase.
    // An exact balance is enough, 300 coins for a price of 300 leaving 0, and a refusal changes
    // nothing.
    if (SaveData::Coins() < moneyVal) return PurchaseResult::NO_CURRENCY;
    SaveData::SetCoins(SaveData::Coins() - moneyVal);
    PlayCue(MenuCue::ShopUpgrade);
    return PurchaseResult::HAS_ENOUGH_GOLD;
}

// Success has its own value here, HAS_ENOUGH_GEMS, so code that handles both currencies should
// compare with NO_CURRENCY.
NMenuManager::PurchaseResult NMenuManager::CanSpendGemAmountAndPurchase(int gemVal) {
    if (SaveData::Gems() < gemVal) return PurchaseResult::NO_CURRENCY;
    SaveData::SetGems(SaveData::Gems() - gemVal);
    PlayCue(MenuCue::ShopUpgrade);
    return PurchaseResult::HAS_ENOUGH_GEMS;
}

// --- revive backdrop

void NMenuManager::OpenResurrectionWhiteBack() {
    if (!ResurrectionWhiteBack) return;
    ResurrectionWhiteBack->SetActive(true);
    // A fade still under way is stopped first, or two routines would write the same sprite's alpha
    // in turn.
    StopRoutine(whiteBackFade_);
    whiteBackFade_ = StartRoutine(TweenAlpha(ResurrectionWhiteBack, 0.0f, 1.0f, 0.2f, nullptr));
}

void NMenuManager::CloseResurrectionWhiteBack() {
    if (!ResurrectionWhiteBack) return;
    engine::SceneObject* back = ResurrectionWhiteBack;
    StopRoutine(whiteBackFade_);
    // The object is switched off only once the fade has finished. The callback holds its own copy
    // of the pointer, as it runs after this method has returned.
    whiteBackFade_ = StartRoutine(TweenAlpha(back, 1.0f, 0.0f, 0.2f, [back] { back->SetActive(false); }));
}

engine::Routine NMenuManager::TweenAlpha(engine::SceneObject* obj, float startAlpha, float endAlpha,
                                         float duration, std::function<void()> finished) {
    // With no sprite on the object nothing is drawn differently, but the time still runs and
    // finished is still called.
    auto* sprite = obj->GetComponent<engine::UISprite>();
    float alpha = startAlpha;
    float elapsed = 0.0f;
    auto apply = [&] {
        if (!sprite) return;
        engine::Color c = sprite->color;
        c.a = alpha;
        sprite->color = c;
    };
    apply();
    while (true) {
        // Tested before the division below, so a duration of 0 finishes at once and never divides
        // by zero.
        if (elapsed >= duration) {
            if (finished) finished();
            co_return;
        }
        float dt = engine::Time::deltaTime();
        if (TempData::GameState != GameState::Pause) elapsed += dt;
        // Once the game is neither playing nor paused the fade stops at its current alpha and
        // finished is not called.
        if (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause) co_return;
        alpha += (endAlpha - startAlpha) / duration * dt;
        apply();
        co_await engine::EndOfFrame();
    }
}
