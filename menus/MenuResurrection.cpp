#include "menus/MenuResurrection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/Culture.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "services/AdmoraAds.h"
#include "services/VendraAdsManager.h"
#include "services/VideoRewardHelper.h"

bool MenuResurrection::InResMenu = false;

namespace {
void SetActive(engine::Component* c, bool on) {
    if (c) c->sceneObject()->SetActive(on);
}
void SetActive(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void MenuResurrection::Start() {
    if (ButtonSaveMe) ButtonSaveMe->onClick.Add([this] { ButtonSaveMeOnClick(); }, this);
    if (ButtonSaveMeBig) ButtonSaveMeBig->onClick.Add([this] { ButtonSaveMeOnClick(); }, this);
    if (ButtonWatchVid) ButtonWatchVid->onClick.Add([this] { WatchVidPressed(); }, this);
    PluginInterface::VendraAdsManager::OnVideoWatched.Add([this](bool played) { VideoWatched(played); },
                                                          this);
}

void MenuResurrection::Show() {
    IMenu::Show();
    if (ButtonWatchVid)
        if (auto* collider = ButtonWatchVid->collider()) collider->setEnabled(true);
    PlayCue(MenuCue::SaveMeCountdown);
    PlayCue(MenuCue::StopHeadStart);
    PlayCue(MenuCue::StopMagnet);
    PlayCue(MenuCue::StopShield);
    InResMenu = true;
    engine::Analytics::Get().LogEvent("Page_View", "Resurrection", 0LL);
    int bought = std::clamp(TempData::BoughtResurrectionsThisRun, 0, 30);
    resurrectionCost = 1 << bought;
    std::string price = QVUtils::Culture::Integer(resurrectionCost, true);
    if (GemsCostTextFront) GemsCostTextFront->setText(price);
    if (GemsCostTextFront2) GemsCostTextFront2->setText(price);
    m_Showing = true;
    if (CurrentGems) CurrentGems->setText(std::to_string(SaveData::Gems()));
    StartRoutine(AnimatedShow());
    SetActive(ButtonSaveMe, bought == 0);
    SetActive(ButtonWatchVid, bought == 0);
    SetActive(ButtonSaveMeBig, bought > 0);
    SetActive(timer, true);
    SetActive(GemsCostTextFront, true);
    SetActive(GemsCostTextFront2, true);
    SetActive(tapAnim, false);
    if (!SaveData::CompletedResTutorial()) {
        SetActive(GemsCostTextFront, false);
        SetActive(GemsCostTextFront2, false);
        SetActive(timer, false);
        resurrectionCost = 0;
        SetActive(ButtonSaveMe, false);
        SetActive(ButtonWatchVid, false);
        SetActive(ButtonSaveMeBig, true);
        SetActive(tapAnim, true);
    }
}

bool MenuResurrection::Dialogs() const {
    return (notEnoughGemsOverlay && notEnoughGemsOverlay->activeInHierarchy()) || watchingVideo ||
           AskHook(RunHooks::IsShowingDialog, false);
}

engine::Routine MenuResurrection::AnimatedShow() {
    m_Animating = true;
    if (ScaleParent) {
        ScaleParent->transform()->setLocalScale(engine::Vector3(0.25f));
        auto* grow = engine::TweenScale::Begin(ScaleParent, 0.3f, engine::Vector3(1.0f));
        grow->ease = engine::TweenEase::EaseInOut;
    }
    co_await engine::Seconds(0.3f);
    if (SaveData::CompletedResTutorial()) StartRoutine(CountdownMenu());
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
        if (Dialogs()) continue;
        timeInCountdown = speedPressed ? 2.9999f : timeInCountdown + engine::Time::deltaTime();
        float left = 1.0f - timeInCountdown / TIME_ALLOWED;
        if (CountdownRing) CountdownRing->setFillAmount(left);
        if (CountdownHand) CountdownHand->transform()->setLocalEulerAngles({0.0f, 0.0f, left * 360.0f - 90.0f});
        if (left < 0.11f && ButtonWatchVid)
            if (auto* collider = ButtonWatchVid->collider()) collider->setEnabled(false);
    }
}

void MenuResurrection::ButtonSaveMeOnClick() {
    if (SaveData::Gems() < resurrectionCost) SetActive(notEnoughGemsOverlay, true);
    StartRoutine(WaitOnGemsPurchased());
}

engine::Routine MenuResurrection::WaitOnGemsPurchased() {
    while (SaveData::Gems() < resurrectionCost) {
        if (!m_Showing) co_return;
        co_await engine::NextFrame();
    }
    while (AskHook(RunHooks::IsShowingDialog, false)) co_await engine::NextFrame();
    if (!m_Showing) co_return;
    SaveData::SetGems(SaveData::Gems() - resurrectionCost);
    m_Showing = false;
    SaveData::SetCompletedResTutorial(true);
    TempData::BoughtResurrectionsThisRun += 1;
    CallHook(RunHooks::OnMenuResurrect);
    InResMenu = false;
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
}

void MenuResurrection::WatchVidPressed() {
    auto* videos = PluginInterface::VendraAdsInstance();
    if (videos->VideoAvailable()) {
        watchingVideo = true;
        PlayCue(MenuCue::StopSaveMeCountdown);
        videos->ShowVideo(RewardType::Resurrection);
        StartRoutine(AutoDisableWatchVideo());
        return;
    }
    if (!AskHook(RunHooks::IsShowingDialog, false))
        CallHook(RunHooks::ShowMessage, "Video Advert", "No Video Available");
}

engine::Routine MenuResurrection::AutoDisableWatchVideo() {
    co_await engine::Seconds(1.5f);
    watchingVideo = false;
}

void MenuResurrection::VideoWatched(bool played) {
    if (VideoRewardHelper::lastVideoRewardType != RewardType::Resurrection) return;
    // Like the other video rewards, a video not watched to the end pays nothing:
    // the offer stays open and its countdown goes on.
    if (!played) {
        watchingVideo = false;
        return;
    }
    engine::Log::Info("Video Watched: Resurrection");
    StartRoutine(FreeRevive());
    TempData::BoughtResurrectionsThisRun += 1;
    StartRoutine(ResumeGame());
    watchingVideo = false;
}

engine::Routine MenuResurrection::FreeRevive() {
    while (AskHook(RunHooks::IsShowingDialog, false)) co_await engine::NextFrame();
    if (!m_Showing) co_return;
    m_Showing = false;
    CallHook(RunHooks::OnMenuResurrect);
    InResMenu = false;
}

engine::Routine MenuResurrection::ResumeGame() {
    co_await engine::EndOfFrame();
    if (NMenuManager::Manager) NMenuManager::Manager->DisplayPlayMenu();
}

void MenuResurrection::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

void MenuResurrection::BackButtonOnClick() {
    if (PluginInterface::AdmoraAds::AdsCreated) PluginInterface::AdmoraAdsInstance()->HideBanner();
    if ((notEnoughGemsOverlay && notEnoughGemsOverlay->activeInHierarchy()) || watchingVideo ||
        !SaveData::CompletedResTutorial() || m_Animating)
        return;
    PlayCue(MenuCue::StopSaveMeCountdown);
    StopAllRoutines();
    InResMenu = false;
    m_Showing = false;
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    CallHook(RunHooks::SendToDeathMenu);
    m_Animating = false;
}
