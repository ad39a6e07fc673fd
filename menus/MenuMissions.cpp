/*
 * Drives the rewards screen: Show refreshes the two panels and slides them in, the tab buttons
 * swap which tab is active, and leaving slides everything out before the manager is called. Back
 * and the two plus buttons share SlideAway and differ in the completion they pass. m_Animating is
 * set for the length of that slide, and both callers check it first.
 */
#include "menus/MenuMissions.h"

#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/QVUtility.h"
#include "menus/DailyTaskPanel.h"
#include "menus/MissionPanel.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/DailyTaskManager.h"
#include "player/SaveData.h"

namespace {
constexpr const char* kTabSprite = "small_orange_btn";
constexpr const char* kChosenTabSprite = "small_orange_btn_pressed";
}  // namespace

MenuMissions::MenuMissions() {
    showPlusButtons = true;
    ShouldPlayMusic = true;
}

void MenuMissions::Start() {
    if (Missions) Missions->onClick.Add([this] { MissionClick(); }, this);
    if (DailyTask) DailyTask->onClick.Add([this] { DailyTaskClick(); }, this);
    if (Back) Back->onClick.Add([this] { BackButtonOnClick(); }, this);
    // Rest positions are read once, before any slide; the slides in and out are offsets from them.
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
    if (bottomPanel) origBottomPanelPos = bottomPanel->transform()->localPosition();
}

void MenuMissions::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Rewards", 0LL);
    if (dailyTaskPanel) {
        dailyTaskPanel->UpdateLetters();
        dailyTaskPanel->UpdateTabs();
    }
    if (missionPanel) missionPanel->Show();
    // The panel above shows the word as it stood; a new day's word is picked after it.
    if (DailyTaskManager* daily = DailyTaskManager::Manager.get()) daily->CheckForWordReset();
    // Opening this screen counts as having seen the new daily missions, so the tag is dropped
    // here.
    SaveData::SetShowingNewDailyMissionTag(false);
    if (mainPanel) {
        // The main panel enters from the right and later leaves to the left, while the bottom
        // panel rises and sinks along the same path.
        mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos);
    }
    if (bottomPanel) {
        bottomPanel->transform()->setLocalPosition(origBottomPanelPos + DownOffset);
        QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos);
    }
}

// Setting the sprite at the end of the frame lets it win over anything written to it earlier in
// the click's frame. The Ref covers a sprite destroyed during the wait, and also a null one, which
// the callers pass on unchecked.
engine::Routine MenuMissions::PressAtEndOfFrame(engine::UISprite* sprite) {
    engine::Ref<engine::UISprite> target(sprite);
    co_await engine::EndOfFrame();
    if (auto* s = target.get()) s->setSpriteName(kChosenTabSprite);
}

void MenuMissions::MissionClick() {
    if (MissionTab) MissionTab->SetActive(true);
    if (DailyTaskTab) DailyTaskTab->SetActive(false);
    // The other tab's button returns to its plain sprite at once, while the chosen one changes at
    // the end of the frame.
    if (DailyTaskBtn) DailyTaskBtn->setSpriteName(kTabSprite);
    StartRoutine(PressAtEndOfFrame(MissionBtn));
}

void MenuMissions::DailyTaskClick() {
    if (DailyTaskTab) DailyTaskTab->SetActive(true);
    if (MissionTab) MissionTab->SetActive(false);
    if (MissionBtn) MissionBtn->setSpriteName(kTabSprite);
    StartRoutine(PressAtEndOfFrame(DailyTaskBtn));
}

void MenuMissions::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

// Does not test m_Animating itself, so a caller must do so before starting it; two slides at once
// would run two completions.
engine::Routine MenuMissions::SlideAway(std::function<void()> completion) {
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    if (mainPanel)
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    if (bottomPanel)
        QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos + DownOffset);
    // Matches the tween time, so the panels are out of view before the completion changes the
    // screen.
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    // Cleared first: the completion hides the panel this routine runs under.
    m_Animating = false;
    completion();
}

void MenuMissions::BackButtonOnClick() {
    if (m_Animating) return;
    StartRoutine(SlideAway([] {
        PlayCue(MenuCue::MenuBack);
        if (auto* manager = NMenuManager::Manager) manager->ClearToMainMenu();
    }));
}

// Both plus buttons end here, as one store page serves gems and coins. The text passed names this
// screen, much as the title passes its own name.
void MenuMissions::OpenStore() {
    if (m_Animating) return;
    StartRoutine(SlideAway([] {
        if (auto* manager = NMenuManager::Manager) manager->DisplayPurchaseMenu("Rewards");
    }));
}

void MenuMissions::GemClick() {
    OpenStore();
}

void MenuMissions::CoinClick() {
    OpenStore();
}
