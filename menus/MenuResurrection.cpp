/*
 * Offers a revive after a death, for gems or a rewarded video, while a countdown runs. Show prices
 * the offer and picks its buttons, then AnimatedShow starts the countdown. The offer ends in one
 * of three ways: WaitOnGemsPurchased takes the gems, VideoWatched starts a free revive, or
 * BackButtonOnClick goes to the death menu. m_Showing tells whether the offer is still open; the
 * routines test it again after waiting, because another way out may have closed it. Each ending
 * calls StopOffer to end the countdown, the gem waits and the video watchdog.
 */
#include "menus/MenuResurrection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/Culture.h"
#include "menus/GiftBoxRewards.h"
#include "menus/MenuBuyLastChar.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/MenuObjects.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "services/AdmoraAds.h"
#include "services/VendraAdsManager.h"
#include "services/VideoRewardHelper.h"

// True from Show until one of the three endings clears it.
bool MenuResurrection::InResMenu = false;

void MenuResurrection::Start() {
    // The small and big versions of a button share a handler; Show decides which of them is
    // visible.
    if (ButtonSaveMe) ButtonSaveMe->onClick.Add([this] { ButtonSaveMeOnClick(); }, this);
    if (ButtonSaveMeBig) ButtonSaveMeBig->onClick.Add([this] { ButtonSaveMeOnClick(); }, this);
    if (ButtonWatchVid) ButtonWatchVid->onClick.Add([this] { WatchVidPressed(); }, this);
    if (ButtonVideoBig) ButtonVideoBig->onClick.Add([this] { WatchVidPressed(); }, this);
    if (ButtonBuyLastChar) ButtonBuyLastChar->onClick.Add([this] { BuyLastChar(); }, this);
    if (SpeedUp) {
        SpeedUp->onPress.Add([this] { SpeedPressed(); }, this);
        SpeedUp->onRelease.Add([this] { SpeedReleased(); }, this);
    }
    PluginInterface::VendraAdsManager::OnVideoWatched.Add([this](bool played) { VideoWatched(played); },
                                                          this);
}

void MenuResurrection::Show() {
    IMenu::Show();
    // The last part of an earlier countdown may have switched this collider off.
    if (ButtonWatchVid)
        if (auto* collider = ButtonWatchVid->collider()) collider->setEnabled(true);
    PlayCue(MenuCue::SaveMeCountdown);
    PlayCue(MenuCue::StopHeadStart);
    PlayCue(MenuCue::StopMagnet);
    PlayCue(MenuCue::StopShield);
    InResMenu = true;
    engine::Analytics::Get().LogEvent("Page_View", "Resurrection", 0LL);
    // The price doubles with each revive counted this run: 1, 2, 4, then 8 gems after three. The
    // clamp at 30 keeps the shift within a 32-bit int. Video revives raise the same count, so they
    // raise the gem price too.
    int bought = std::clamp(TempData::BoughtResurrectionsThisRun, 0, 30);
    resurrectionCost = 1 << bought;
    std::string price = QVUtils::Culture::Integer(resurrectionCost, true);
    if (GemsCostTextFront) GemsCostTextFront->setText(price);
    if (GemsCostTextFront2) GemsCostTextFront2->setText(price);
    m_Showing = true;
    videoInFlight = false;
    watchingVideo = false;
    speedPressed = false;
    if (CurrentGems) CurrentGems->setText(std::to_string(SaveData::Gems()));
    if (CountdownRing) CountdownRing->setFillAmount(1.0f);
    if (CountdownHand) CountdownHand->transform()->setLocalEulerAngles({0.0f, 0.0f, 270.0f});
    StartRoutine(AnimatedShow());
    // The first revive of a run offers gems or a video side by side; later ones show only the big
    // gem button.
    SetActive(ButtonSaveMe, bought == 0);
    SetActive(ButtonWatchVid, bought == 0);
    SetActive(ButtonSaveMeBig, bought > 0);
    SetActive(ButtonVideoBig, false);
    SetActive(ButtonBuyLastChar, false);
    SetActive(currentGemsObj, true);
    if (ButtonSaveMe) ButtonSaveMe->setEnabled(true);
    SetActive(timer, true);
    SetActive(GemsCostTextFront, true);
    SetActive(GemsCostTextFront2, true);
    SetActive(tapAnim, false);
    isGermany = RefreshRegionalFlag();
    // The tutorial revive costs nothing, shows only the big button and has no timer. These
    // settings must follow the general ones above, which they override.
    if (!SaveData::CompletedResTutorial()) {
        SetActive(GemsCostTextFront, false);
        SetActive(GemsCostTextFront2, false);
        SetActive(timer, false);
        resurrectionCost = 0;
        SetActive(ButtonSaveMe, false);
        SetActive(ButtonWatchVid, false);
        SetActive(ButtonVideoBig, false);
        SetActive(ButtonBuyLastChar, false);
        SetActive(ButtonSaveMeBig, true);
        SetActive(tapAnim, true);
        if (isGermany) SetActive(currentGemsObj, false);
    } else if (isGermany) {
        // Revives are by video only here: no gem button on any revive of the run.
        if (ButtonSaveMe) ButtonSaveMe->setEnabled(false);
        SetActive(ButtonSaveMe, false);
        SetActive(ButtonWatchVid, true);
        SetActive(ButtonSaveMeBig, false);
        SetActive(ButtonVideoBig, false);
        SetActive(ButtonBuyLastChar, true);
        SetActive(currentGemsObj, false);
    }
}

bool MenuResurrection::GemsPromptShowing() {
    auto* manager = NMenuManager::Manager;
    return manager && manager->m_MenuNotEnoughGems && manager->m_MenuNotEnoughGems->IsPanelShowing();
}

bool MenuResurrection::BuyLastCharShowing() {
    auto* manager = NMenuManager::Manager;
    return manager && manager->m_BuyLastChar && manager->m_BuyLastChar->IsPanelShowing();
}

// While this is true the countdown stands still, so a player who is buying gems, watching a video
// or reading a dialog loses no time.
bool MenuResurrection::CountdownHeld() const {
    return GemsPromptShowing() || watchingVideo || videoInFlight ||
           AskHook(RunHooks::IsShowingDialog, false) || BuyLastCharShowing();
}

void MenuResurrection::StopOffer() {
    // Safe to repeat in effect is not assumed here: callers clear m_Showing themselves.
    StopRoutine(countdown_);
    for (const auto& wait : gemWaits_) StopRoutine(wait);
    gemWaits_.clear();
    videoInFlight = false;
    videoWatchdog_.Stop();
    PlayCue(MenuCue::StopSaveMeCountdown);
}

engine::Routine MenuResurrection::AnimatedShow() {
    m_Animating = true;
    if (ScaleParent) {
        ScaleParent->transform()->setLocalScale(engine::Vector3(0.25f));
        auto* grow = engine::TweenScale::Begin(ScaleParent, 0.3f, engine::Vector3(1.0f));
        grow->ease = engine::TweenEase::EaseInOut;
    }
    co_await engine::Seconds(0.3f);
    // The tutorial offer gets no countdown and so waits for the player. Otherwise any earlier
    // countdown is stopped first, as two at once would share timeInCountdown and run it down twice
    // as fast.
    if (SaveData::CompletedResTutorial()) {
        StopRoutine(countdown_);
        countdown_ = StartRoutine(CountdownMenu());
    }
    m_Animating = false;
}

engine::Routine MenuResurrection::CountdownMenu() {
    timeInCountdown = 0.0f;
    while (true) {
        co_await engine::EndOfFrame();
        if (timeInCountdown >= TIME_ALLOWED) {
            if (m_Showing) BackButtonOnClick();
            co_return;
        }
        if (CountdownHeld()) continue;
        // While speedPressed is set the elapsed time is put at 2.9999 instead of growing by the
        // frame time.
        timeInCountdown = speedPressed ? 2.9999f : timeInCountdown + engine::Time::deltaTime();
        float left = 1.0f - timeInCountdown / TIME_ALLOWED;
        if (CountdownRing) CountdownRing->setFillAmount(left);
        // The hand makes one full turn: 270 degrees at the start, 90 with half the time left, and
        // -90 at the end, which is the same direction as 270.
        if (CountdownHand)
            CountdownHand->transform()->setLocalEulerAngles({0.0f, 0.0f, left * 360.0f - 90.0f});
        // With under 11% of the time left the video button stops taking taps, so a video is not
        // begun just as the offer runs out.
        if (left < 0.11f && ButtonWatchVid)
            if (auto* collider = ButtonWatchVid->collider()) collider->setEnabled(false);
    }
}

// With too few gems this opens the gem prompt and still starts the wait, so the revive goes
// through by itself once the balance is high enough. Repeated taps add more waits, but the first
// to pay clears m_Showing and stops the rest.
void MenuResurrection::ButtonSaveMeOnClick() {
    if (!m_Showing) return;
    if (SaveData::Gems() < resurrectionCost && NMenuManager::Manager)
        NMenuManager::Manager->DisplayNotEnoughGemsMenu(resurrectionCost);
    gemWaits_.push_back(StartRoutine(WaitOnGemsPurchased()));
}

engine::Routine MenuResurrection::WaitOnGemsPurchased() {
    while (SaveData::Gems() < resurrectionCost) {
        if (!m_Showing) co_return;
        co_await engine::NextFrame();
    }
    while (AskHook(RunHooks::IsShowingDialog, false)) co_await engine::NextFrame();
    // The offer may have closed while a dialog was up, and then no gems may be taken.
    if (!m_Showing) co_return;
    SaveData::SetGems(SaveData::Gems() - resurrectionCost);
    // Cleared before the hook and the pop, so anything they set off sees a closed offer.
    m_Showing = false;
    // Paying for a revive, even at the tutorial's price of zero, completes the tutorial; later
    // offers have a price and a countdown.
    SaveData::SetCompletedResTutorial(true);
    TempData::BoughtResurrectionsThisRun += 1;
    CallHook(RunHooks::OnMenuResurrect);
    InResMenu = false;
    // This wait is among those stopped: the pop below must still run, so clear the list first.
    gemWaits_.clear();
    StopOffer();
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
}

void MenuResurrection::WatchVidPressed() {
    if (!m_Showing || videoInFlight) return;
    auto* videos = PluginInterface::VendraAdsInstance();
    if (videos->VideoAvailable()) {
        // Both flags are set before ShowVideo because VideoWatched ignores a result when
        // videoInFlight is false.
        watchingVideo = true;
        videoInFlight = true;
        PlayCue(MenuCue::StopSaveMeCountdown);
        videos->ShowVideo(RewardType::Resurrection);
        StartRoutine(AutoDisableWatchVideo());
        // If no result comes, clearing the flags lets the countdown and the Back button work
        // again; both are held while a video is pending.
        videoWatchdog_.Start(*this, [this] {
            engine::Log::Warning("MenuResurrection: no result for the revive video; the offer goes on");
            videoInFlight = false;
            watchingVideo = false;
            if (m_Showing) PlayCue(MenuCue::SaveMeCountdown);
        });
        return;
    }
    if (!AskHook(RunHooks::IsShowingDialog, false))
        CallHook(RunHooks::ShowMessage, "Video Advert", "No Video Available");
}

// watchingVideo covers only the first 1.5 seconds. After that videoInFlight alone holds the
// countdown, until a result or the watchdog clears it.
engine::Routine MenuResurrection::AutoDisableWatchVideo() {
    co_await engine::Seconds(1.5f);
    watchingVideo = false;
}

void MenuResurrection::VideoWatched(bool played) {
    // Other reward types are filtered out first, since their results must not revive the runner.
    if (VideoRewardHelper::lastVideoRewardType != RewardType::Resurrection) return;
    // A result for an offer that has closed (given up, or revived another way) changes nothing.
    if (!m_Showing || !videoInFlight) return;
    videoInFlight = false;
    watchingVideo = false;
    videoWatchdog_.Stop();
    // Like the other video rewards, a video not watched to the end pays nothing:
    // the offer stays open and its countdown goes on.
    if (!played) {
        PlayCue(MenuCue::SaveMeCountdown);
        return;
    }
    engine::Log::Info("Video Watched: Resurrection");
    StartRoutine(FreeRevive());
    TempData::ResurrectionsThisRun += 1;
    // Counted as bought as well, so after one free revive the next offer costs 2 gems and no
    // longer counts as the first of the run.
    TempData::BoughtResurrectionsThisRun += 1;
    TempData::FreeResurrectionsThisRun += 1;
    StartRoutine(ResumeGame());
}

// Closes the offer once no dialog is showing. It does not pop the menu: ResumeGame brings up the
// play menu.
engine::Routine MenuResurrection::FreeRevive() {
    while (AskHook(RunHooks::IsShowingDialog, false)) co_await engine::NextFrame();
    if (!m_Showing) co_return;
    m_Showing = false;
    StopOffer();
    CallHook(RunHooks::OnMenuResurrect);
    InResMenu = false;
}

engine::Routine MenuResurrection::ResumeGame() {
    co_await engine::EndOfFrame();
    if (NMenuManager::Manager) NMenuManager::Manager->DisplayPlayMenu();
}

// The offer stays open behind that menu, and CountdownHeld stops its clock while the panel is
// showing.
void MenuResurrection::BuyLastChar() {
    if (NMenuManager::Manager) NMenuManager::Manager->DisplayMenuBuyLastChar();
}

void MenuResurrection::OnApplicationFocus(bool focused) {
    videoWatchdog_.OnFocus(focused);
}

void MenuResurrection::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

// Also the countdown's ending when time runs out. The banner is hidden even if the rest is
// refused, as it is during a gem prompt, a video, the opening animation or the tutorial revive,
// which cannot be declined.
void MenuResurrection::BackButtonOnClick() {
    if (PluginInterface::AdmoraAds::AdsCreated) PluginInterface::AdmoraAdsInstance()->HideBanner();
    if (GemsPromptShowing() || watchingVideo || videoInFlight || !SaveData::CompletedResTutorial() ||
        m_Animating || !m_Showing)
        return;
    StopOffer();
    // Ends the remaining routines too, so none of them can act on the run after the offer is given
    // up. CountdownMenu may be the caller; it does nothing after this call but return.
    StopAllRoutines();
    InResMenu = false;
    m_Showing = false;
    PlayCue(MenuCue::MenuBack);
    // Set around the hook so that a Back press arriving from inside it is refused.
    m_Animating = true;
    CallHook(RunHooks::SendToDeathMenu);
    m_Animating = false;
}
