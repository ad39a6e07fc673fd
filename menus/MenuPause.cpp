/*
 * Holds the run while the pause menu is open and decides how the player leaves it. Show sets the
 * game state to Pause, silences the run, slides both panels in and fills in the missions and the
 * daily word. Resume, settings and the return to the title all leave through SlideOut, which takes
 * the next step as a completion and runs it after the panels have gone. m_Animating is raised for
 * that slide, so a second exit cannot start meanwhile.
 */
#include "menus/MenuPause.h"

#include <cctype>

#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/QVUtility.h"
#include "menus/MissionPanel.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/DailyTaskManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "services/AdmoraAds.h"

void MenuPause::Start() {
    if (ResumeButton) ResumeButton->onClick.Add([this] { BackButtonOnClick(); }, this);
    if (HomeButton) HomeButton->onClick.Add([this] { MainMenuButtonOnClick(); }, this);
    if (SettingsButton) SettingsButton->onClick.Add([this] { SettingsButtonOnClick(); }, this);
    auto rest = [](engine::SceneObject* obj, engine::Vector3& into) {
        if (obj) into = obj->transform()->localPosition();
    };
    rest(ResumeObject, origResumePos);
    rest(HomeObject, origHomePos);
    rest(SettingsObject, origSettingsButtonPos);
    rest(DailyObject, origDailyPos);
    rest(MissionsObject, origMissionsPos);
    // The panels' resting places; Show and SlideOut add their offsets to these, so repeated slides
    // do not drift.
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
    if (bottomPanel) origBottomPanelPos = bottomPanel->transform()->localPosition();
}

void MenuPause::Show() {
    IMenu::Show();
    // Until the tutorial is completed there is no way back to the title from here.
    if (HomeButton) HomeButton->sceneObject()->SetActive(SaveData::CompletedTutorial());
    engine::Analytics::Get().LogEvent("Page_View", "Pause", 0LL);
    // MenuPlay tests this state: while it is not Playing, the HUD neither opens another pause nor
    // moves its layout.
    TempData::GameState = GameState::Pause;
    CallHook(RunHooks::PauseAllSounds);
    CallHook(RunHooks::PauseObstacleAudio, true);
    if (mainPanel) {
        mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos);
    }
    if (bottomPanel) {
        bottomPanel->transform()->setLocalPosition(origBottomPanelPos + DownOffset);
        QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos);
    }
    if (missionPanel) missionPanel->Show();
    ShowDailyWord();
}

namespace {
// The cast matters: toupper is undefined for the negative values a plain char can hold.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// With no word available the "complete" mark replaces the word; otherwise the whole word is laid
// out first and the collected letters are placed over it.
void MenuPause::ShowDailyWord() {
    if (!DailyTaskManager::WordAvailable()) {
        if (wordComplete) wordComplete->SetActive(true);
        if (wordBack) wordBack->sceneObject()->SetActive(false);
        return;
    }
    if (wordComplete) wordComplete->SetActive(false);
    if (!wordBack) return;
    wordBack->sceneObject()->SetActive(true);
    wordBack->setText(Upper(AskHook(RunHooks::GetCurrentWord, std::string())));
    // Both words start at the same left edge, so the collected letters cover the word's start.
    auto p = wordBack->transform()->localPosition();
    // Measured after the text is set, so the width is the new word's: 300 wide gives x = -150.
    wordBack->transform()->setLocalPosition({-wordBack->measuredWidth() * 0.5f, p.y, p.z});
    if (wordFront) {
        wordFront->setText(Upper(AskHook(RunHooks::GetCurrentProgress, std::string())));
        // Over the word, in front of it.
        auto at = wordBack->transform()->position();
        // The position is copied in world space, so the labels need not share a parent; the front
        // label keeps its own depth.
        at.z = wordFront->transform()->position().z;
        wordFront->transform()->setPosition(at);
    }
}

void MenuPause::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

// The completion is taken by value so that it lives in the routine until the wait is over.
engine::Routine MenuPause::SlideOut(std::function<void()> completion) {
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos + DownOffset);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    // Cleared first: the completion may hide the panel this routine runs under.
    m_Animating = false;
    completion();
}

void MenuPause::BackButtonOnClick() {
    // An open coin prompt takes the press first: it closes and the pause menu stays.
    if (notEnoughCoinsMenu && notEnoughCoinsMenu->activeInHierarchy()) {
        notEnoughCoinsMenu->SetActive(false);
        return;
    }
    if (m_Animating) return;
    StartRoutine(SlideOut([] {
        auto* manager = NMenuManager::Manager;
        if (!manager) return;
        manager->PopMenu();
        manager->SetPlayResumeCountdown();
        // A shield still running when play resumes gets its cue again.
        if (TempData::InvincibilityTimeRemaining > 0.0f) PlayCue(MenuCue::PlayShield);
    }));
}

void MenuPause::SettingsButtonOnClick() {
    if (m_Animating) return;
    StartRoutine(SlideOut([] {
        if (auto* manager = NMenuManager::Manager) manager->DisplaySettingsMenu();
    }));
}

void MenuPause::MainMenuButtonOnClick() {
    if (!RunHooks::AskYesNo) return;
    // The answer arrives later, when the menu may be gone, so the callback goes through a
    // reference it can test.
    engine::Ref<MenuPause> self(this);
    RunHooks::AskYesNo("Main Menu", "return to the title screen?", [self](bool yes) {
        if (auto* menu = self.get()) menu->OnMainMenuAnswer(yes);
    });
}

void MenuPause::OnMainMenuAnswer(bool yes) {
    // A yes that comes during another slide is dropped, as two completions would otherwise run.
    if (!yes || m_Animating) return;
    // Ads may never have been created, so that is tested before the instance is used.
    if (PluginInterface::AdmoraAds::AdsCreated) PluginInterface::AdmoraAdsInstance()->HideBanner();
    StartRoutine(SlideOut([this] {
        // The run is dropped only after the slide, in this order: data reset, player killed, game
        // ended, then the title shown.
        TempData::ResetData();
        CallHook(RunHooks::KillPlayer, true);
        if (auto* manager = NMenuManager::Manager) {
            manager->EndGame();
            // The title goes on a cleared stack and hides nothing: slid away is not gone, and the
            // missions panel would stay on screen under the title's buttons.
            Hide();
            manager->DisplayMainMenu();
        }
    }));
}
