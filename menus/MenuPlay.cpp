#include "menus/MenuPlay.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/Culture.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "services/AdmoraAds.h"

namespace {
void SetActive(engine::SceneObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
void SetActive(engine::Component* c, bool on) {
    if (c) c->sceneObject()->SetActive(on);
}
template <size_t N>
float Fraction(float remaining, const std::array<float, N>& lengths, int level) {
    if (remaining <= 0.0f) return 0.0f;
    int i = std::clamp(level, 0, static_cast<int>(N) - 1);
    return lengths[static_cast<size_t>(i)] > 0.0f ? remaining / lengths[static_cast<size_t>(i)] : 0.0f;
}
}  // namespace

void MenuPlay::Start() {
    if (PauseButton) PauseButton->onClick.Add([this] { PauseButtonOnClick(); }, this);
    if (SuperBoostButton) SuperBoostButton->onClick.Add([this] { SuperBoostButtonOnClick(); }, this);
    if (DeathRocketButton) DeathRocketButton->onClick.Add([this] { DeathRocketButtonOnClick(); }, this);
    if (boostBuy) boostBuy->onClick.Add([this] { Boost(); }, this);
    if (AdLabel) AdLabelStart = AdLabel->transform()->localPosition();
}

void MenuPlay::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "inGame", 0LL);
    SetActive(noCoinsBoost, false);
    if (NotificationObject) NotificationObject->transform()->setLocalPosition(OrigNotificationPos);
    notificationQueue.clear();
    currentlyShowingNotification = false;
    SetActive(boostBuy, true);
    if (TempData::SuperBoostLevel == 0) {
        SetActive(boostArrow, false);
        SetActive(boostBarSprite, false);
        SetActive(boostTxt, false);
    }
    UpdateCoinDisplay();
    UpdateMultiplier();
    if (TempData::GameState == GameState::Playing && TempData::DistanceThisRun >= 20) ShowPause();
    SetActive(ResumeCountdownLabel, false);
    if (!SaveData::CompletedTutorial() || TempData::DistanceThisRun > 30) {
        SetActive(SuperBoostButton, false);
        SetActive(boostBuy, false);
    } else {
        SetActive(boostBuy, true);
    }
}

void MenuPlay::Update() {
    UpdateBannerArea();
    if (TempData::GameState == GameState::Playing) UpdateLayout();
    if (TempData::DistanceThisRun >= 30) {
        if (SuperBoostButton && SuperBoostButton->sceneObject()->activeSelf() &&
            TempData::SuperBoostLevel == 0)
            SetActive(SuperBoostButton, false);
        SetActive(boostBuy, false);
    }
    if (ScoreText)
        ScoreText->setText(QVUtils::Culture::Integer(static_cast<long long>(TempData::ScoreThisRun), true));
    UpdatePowerBars();
    if (AskHook(RunHooks::IsShowingDialog, false)) PauseButtonOnClick();
}

namespace {
bool BannerShowing() {
    return PluginInterface::AdmoraAds::AdsCreated && PluginInterface::AdmoraAdsInstance()->isBannerShowing;
}
}  // namespace

void MenuPlay::UpdateBannerArea() {
    if (!(Panel && Panel->activeSelf() && BannerShowing())) {
        assignedPos = false;
        SetActive(Banner, false);
        SetActive(AdLabel, false);
        return;
    }
    SetActive(Banner, true);
    SetActive(AdLabel, true);
    float height = AskHook(RunHooks::PaddedBannerHeight, 0.0f);
    if (!assignedPos) {
        if (Banner)
            if (auto* rect = Banner->GetComponent<engine::UIRect>())
                rect->SetSize({AskHook(RunHooks::PaddedBannerWidth, 0.0f), height});
        AdLabelEnd = AdLabelStart - engine::Vector3(0.0f, height, 0.0f);
        assignedPos = true;
    }
    if (AdLabel) {
        auto p = AdLabel->transform()->localPosition();
        if (p.y != AdLabelEnd.y) AdLabel->transform()->setLocalPosition({p.x, AdLabelEnd.y, p.z});
    }
}

void MenuPlay::UpdateLayout() {
    // The layout UI's units are a hundredth of the world layout's.
    bool banner = BannerShowing();
    float h = banner ? AskHook(RunHooks::PaddedBannerHeight, 0.0f) / 100.0f : 0.0f;
    if (PauseButton) PauseButton->transform()->setLocalPosition({1.728364f, -1.279631f - h, 0.0f});
    if (scorePanel) scorePanel->transform()->setLocalPosition({-3.118917f, -1.506416f - h, 0.0f});
    NotificationDropDownPos = NotificationDropDownPosNoBanner + engine::Vector3(0.0f, -h, 0.0f);
    if (banner) NotificationDropDownPosBanner = NotificationDropDownPos;
}

std::array<float, 4> MenuPlay::PowerFractions() {
    return {
        Fraction(TempData::MagnetTimeRemaining, SaveData::MagnetLengths, SaveData::Magnet()),
        Fraction(TempData::DoubleJumpTimeRemaining, SaveData::DoubleJumpLengths, SaveData::DoubleJump()),
        TempData::InvincibilityTimeRemaining > 0.0f
            ? TempData::InvincibilityTimeRemaining / SaveData::InvincibilityTime
            : 0.0f,
        Fraction(TempData::ScoreMultiplierTimeRemaining, SaveData::ScoreMultiplierLengths,
                 SaveData::DoubleScore()),
    };
}

void MenuPlay::UpdatePowerBars() {
    auto f = PowerFractions();
    int timed = (f[0] > 0.0f) + (f[1] > 0.0f) + (f[3] > 0.0f);
    if (timed >= 2) Mission::AddProgressToMissions(MissionType::MultPowerUps, 1);
    std::array<std::pair<PowerBar::PowerType, float>, 4> pairs{{{PowerBar::PowerType::Magnet, f[0]},
                                                                {PowerBar::PowerType::DoubleJump, f[1]},
                                                                {PowerBar::PowerType::Shield, f[2]},
                                                                {PowerBar::PowerType::X2, f[3]}}};
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    PowerBar* bars[4] = {powerBar4, powerBar3, powerBar2, powerBar1};
    for (int i = 0; i < 4; ++i)
        if (bars[i])
            bars[i]->SetValues(pairs[static_cast<size_t>(i)].first, pairs[static_cast<size_t>(i)].second);
}

void MenuPlay::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    PauseButtonOnClick();
}

// The pause on focus loss is the menu stack's; the HUD only notes the change.
void MenuPlay::OnApplicationFocus(bool focused) {
    engine::Log::Info("FOCUS");
}

void MenuPlay::UpdateCoinDisplay() {
    if (CoinText) CoinText->setText(QVUtils::Culture::Integer(TempData::CoinsCollectedOnRun, true));
}

void MenuPlay::UpdateMultiplier() {
    if (!ScoreMultiplierText) return;
    int multiplier = TempData::ScoreMultiplier();
    if (multiplier < 2) {
        ScoreMultiplierText->sceneObject()->SetActive(false);
        return;
    }
    ScoreMultiplierText->sceneObject()->SetActive(true);
    ScoreMultiplierText->setText("X" + std::to_string(multiplier));
}

// --- notices

void MenuPlay::ShowNotification(const std::string& title, const std::string& description) {
    Enqueue({title, description, "", ""});
}

void MenuPlay::DisplayLetterNotification() {
    std::string word = RunHooks::GetCurrentWord ? RunHooks::GetCurrentWord() : "";
    std::string progress = RunHooks::GetCurrentProgress ? RunHooks::GetCurrentProgress() : "";
    Enqueue({"", "", word, progress});
}

void MenuPlay::Enqueue(Notification notice) {
    notificationQueue.push_back(std::move(notice));
    if (!currentlyShowingNotification) StartRoutine(DropDown());
}

engine::Routine MenuPlay::DropDown() {
    while (!notificationQueue.empty()) {
        currentlyShowingNotification = true;
        PlayCue(MenuCue::MissionComplete);
        Notification notice = notificationQueue.front();
        notificationQueue.pop_front();
        if (NotificationTitle) NotificationTitle->setText(notice.Title);
        if (NotificationDescription) NotificationDescription->setText(notice.Description);
        if (WordBlack) {
            WordBlack->setText(notice.WordOfTheDayBlack);
            auto p = WordBlack->transform()->localPosition();
            WordBlack->transform()->setLocalPosition({-WordBlack->measuredWidth() * 0.5f, p.y, p.z});
        }
        if (WordWhite) {
            WordWhite->setText(notice.WordOfTheDayWhite);
            if (WordBlack) WordWhite->transform()->setLocalPosition(WordBlack->transform()->localPosition());
        }
        if (NotificationObject) {
            auto* down = engine::TweenPosition::Begin(NotificationObject, 0.4f, NotificationDropDownPos);
            down->ease = engine::TweenEase::EaseInOut;
        }
        co_await engine::Seconds(ACHIEVEMENT_HOLD_TIME);
        if (NotificationObject) {
            auto* up = engine::TweenPosition::Begin(NotificationObject, 0.4f, OrigNotificationPos);
            up->ease = engine::TweenEase::EaseInOut;
        }
        co_await engine::Seconds(0.8f);
    }
    currentlyShowingNotification = false;
}

// --- pause and resume

void MenuPlay::PauseButtonOnClick() {
    if (AskHook(RunHooks::IsPlayerDead, false) || TempData::GameState != GameState::Playing) return;
    engine::Log::Info("Pausing...");
    if (NMenuManager::Manager) NMenuManager::Manager->DisplayPauseMenu();
}

void MenuPlay::ShowPause() {
    if (PauseButton && !PauseButton->sceneObject()->activeInHierarchy())
        PauseButton->sceneObject()->SetActive(true);
}

void MenuPlay::HidePauseButton() {
    SetActive(PauseButton, false);
}

engine::Routine MenuPlay::WaitForPauseResume() {
    SetActive(PauseButton, false);
    SetActive(ResumeCountdownLabel, true);
    for (const char* number : {"3", "2", "1"}) {
        if (ResumeCountdownLabel) {
            if (ResumeCountdownLabel->spriteSet()) ResumeCountdownLabel->setSpriteName(number);
            auto* label = ResumeCountdownLabel->sceneObject();
            label->transform()->setLocalScale(engine::Vector3(0.0f));
            auto* grow = engine::TweenScale::Begin(label, 0.6f, engine::Vector3(1.0f));
            grow->ease = engine::TweenEase::EaseInOut;
        }
        co_await engine::Seconds(0.7f);
    }
    PlayCue(MenuCue::CountdownGo);
    SetActive(ResumeCountdownLabel, false);
    if (TempData::DistanceThisRun >= 20) ShowPause();
    TempData::IsPaused = false;
    TempData::GameState = GameState::Playing;
    CallHook(RunHooks::ResumeAllSounds);
    CallHook(RunHooks::PauseObstacleAudio, false);
}

void MenuPlay::InstantPauseResume() {
    SetActive(PauseButton, false);
    PlayCue(MenuCue::CountdownGo);
    SetActive(ResumeCountdownLabel, false);
    if (TempData::DistanceThisRun >= 20) ShowPause();
    TempData::IsPaused = false;
    TempData::GameState = GameState::Playing;
    CallHook(RunHooks::ResumeAllSounds);
    CallHook(RunHooks::PauseObstacleAudio, false);
}

// --- super boost

double MenuPlay::GetTime() {
    auto since = engine::Time::Now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void MenuPlay::SuperBoostButtonOnClick() {
    double now = GetTime();
    if (now - lastClick <= 0.3 || SaveData::SuperBoost() <= 0 || TempData::IsSuperBoosting) return;
    lastClick = now;
    SaveData::SetSuperBoost(SaveData::SuperBoost() - 1);
    TakeBoostLevel(BoostWay::Consumable);
}

void MenuPlay::Boost() {
    if (SaveData::Coins() < kBoostCoinPrice) {
        StartRoutine(ShowForOneSecond(noCoinsBoost));
        return;
    }
    double now = GetTime();
    if (now - lastClick <= 0.3 || TempData::IsSuperBoosting) return;
    lastClick = now;
    TakeBoostLevel(BoostWay::Coins);
    SaveData::SetCoins(SaveData::Coins() - kBoostCoinPrice);
}

void MenuPlay::BoostAd() {
    if (TempData::IsSuperBoosting) return;
    TakeBoostLevel(BoostWay::Video);
}

void MenuPlay::TakeBoostLevel(BoostWay way) {
    int level = ++TempData::SuperBoostLevel;
    engine::Analytics::Get().LogEvent("Boost", "Used", "Level_" + std::to_string(level));
    Mission::AddProgressToMissions(MissionType::PurchaseAndUseSuperBoost, 1);
    SetActive(boostBarSprite, true);
    SetActive(boostArrow, true);
    SetActive(boostTxt, true);
    if (way == BoostWay::Video) SetActive(boostBuy, false);
    if (boostArrow) {
        auto* arrow = boostArrow->transform();
        auto p = arrow->localPosition();
        if (level == 1) {
            StartRoutine(RemovalWatch());
            arrow->setLocalPosition({arrowPositions[0], p.y, p.z});
        } else if (way != BoostWay::Video) {
            float x = level == 2 ? arrowPositions[1] : arrowPositions[2];
            engine::TweenPosition::Begin(boostArrow, 0.3f, {x, p.y, p.z});
        }
    }
    if (way == BoostWay::Coins && level >= 3) SetActive(boostBuy, false);
    if (boostBarSprite)
        if (auto* sprite = boostBarSprite->GetComponent<engine::UISprite>(); sprite && sprite->spriteSet())
            sprite->setSpriteName("boost" + std::to_string(level));
    if (way == BoostWay::Consumable && (level == 3 || SaveData::SuperBoost() <= 0))
        SetActive(SuperBoostButton, false);
    StartRoutine(SetSuperBoostingAfterDelay());
}

engine::Routine MenuPlay::SetSuperBoostingAfterDelay() {
    co_await engine::Seconds(0.3f);
    TempData::IsSuperBoosting = true;
}

engine::Routine MenuPlay::RemovalWatch() {
    co_await engine::Seconds(0.5f);
    while (TempData::SuperBoostTime > 2.5f) co_await engine::NextFrame();
    SetActive(boostBarSprite, false);
    SetActive(boostArrow, false);
    SetActive(boostTxt, false);
    SetActive(SuperBoostButton, false);
    SetActive(boostBuy, false);
}

engine::Routine MenuPlay::ShowForOneSecond(engine::SceneObject* obj) {
    if (!obj) co_return;
    obj->SetActive(true);
    co_await engine::Seconds(1.0f);
    obj->SetActive(false);
}

void MenuPlay::DeathRocketButtonOnClick() {
    if (SaveData::DeathRocket() <= 0 || TempData::ShouldDeathRocket) return;
    SaveData::SetDeathRocket(SaveData::DeathRocket() - 1);
    TempData::ShouldDeathRocket = true;
}
