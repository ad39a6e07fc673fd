/*
 * Runs the screen shown after a run: it counts the run once, may bring up an advert or rating
 * prompt, plays an animated tally, and lets the player either collect the run's coins or multiply
 * them by watching a video. Show takes a snapshot of the run's figures on its first pass, and
 * AnimatedShow then plays the tally or writes the final figures at once. CollectCoins pays
 * directly, while MultiplyCoins starts a video whose outcome comes back through OnVideoResult.
 * Flags in TempData carry "counted", "seen" and "claimed" across repeated shows of the same run,
 * and m_Animating makes the buttons ignore taps during a slide out.
 */
#include "menus/MenuDeath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/Culture.h"
#include "foundation/utility/QVUtility.h"
#include "menus/MenuObjects.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/csPellow.h"
#include "services/AdmoraAds.h"
#include "services/NativeManager.h"
#include "services/PluginInterface.h"
#include "services/QVAdRenderer.h"
#include "services/QVHouseAdManager.h"
#include "services/VendraAdsManager.h"
#include "services/VideoRewardHelper.h"

// The offer grows with the number of runs collected without multiplying: 0 gives x2, 1 gives x3, 2
// gives x5, and any other value gives x10. CollectCoins raises that count and MultiplyCoins sets
// it back to 0.
CoinMultiplier CoinMultiplierFor(int runsNotMultiplied) {
    switch (runsNotMultiplied) {
        case 0:
            return {"x2", 2};
        case 1:
            return {"x3", 3};
        case 2:
            return {"x5", 5};
        default:
            return {"x10", 10};
    }
}

namespace {
bool Active(engine::SceneObject* o) {
    return o && o->activeInHierarchy();
}
std::string N0(long long value) {
    return QVUtils::Culture::Integer(value, true);
}
bool Online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}
bool MessageShowing() {
    return AskHook(RunHooks::IsShowingDialog, false);
}
NMenuManager* Stack() {
    return NMenuManager::Manager;
}
// Where the coin buttons rest once the choice is closed: CloseCoinChoice slides them here, and
// AnimatedShow places them here directly when the run was already claimed.
const engine::Vector3 kButtonPanelAway(-16.0f, 0.0f, 0.0f);

void ShowInterstitial() {
    PluginInterface::AdmoraAdsInstance()->ShowInterstitial();
}
// Returns null when no helper exists, so callers test the result before using it.
VideoRewardHelper* Videos() {
    return VideoRewardHelper::InstanceExists() ? VideoRewardHelper::Instance() : nullptr;
}
}  // namespace

void MenuDeath::Start() {
    if (PlayButton) PlayButton->onClick.Add([this] { PlayButtonOnClick(); }, this);
    if (HomeButton) HomeButton->onClick.Add([this] { HomeButtonOnClick(); }, this);
    if (CharactersButton) CharactersButton->onClick.Add([this] { CharactersButton_OnClick(); }, this);
    if (CharactersButton2) CharactersButton2->onClick.Add([this] { CharactersButton_OnClick(); }, this);
    if (ShopButton) ShopButton->onClick.Add([this] { ShopButtonOnClick(); }, this);
    // AnimatedShow computes its start offsets from these resting positions and slides back to
    // them, so they must be read before a slide has moved the panels.
    if (MainPanelParent) origMainPanelPos = MainPanelParent->transform()->localPosition();
    if (ButtonPanel) origButtonPanelPos = ButtonPanel->transform()->localPosition();
    if (fullScreenAdCloseButton) fullScreenAdCloseButton->onClick.Add([this] { CloseAd(); }, this);
    if (collectCoinsBtn) collectCoinsBtn->onClick.Add([this] { CollectCoins(); }, this);
    if (multiplyCoinsBtn) multiplyCoinsBtn->onClick.Add([this] { MultiplyCoins(); }, this);
    if (freeCoinsButton)
        freeCoinsButton->onClick.Add(
            [] {
                if (VideoRewardHelper* v = Videos()) v->WatchVideoCoins();
            },
            this);
    OstrelAdManager::AdCallBack.Add([this](bool shown) { CloseInterstitial(shown); }, this);
    PluginInterface::VendraAdsManager::OnVideoWatched.Add([this](bool played) { OnVideoResult(played); },
                                                          this);
}

void MenuDeath::Show() {
    // The run's figures as its first show finds them: the store page is opened after the run
    // controller's end of game, which clears the distance, and a show on the way back must
    // still tell the same run.
    if (!TempData::RunEndCountedThisRun) {
        // Must run before the counted flag is set further down, otherwise no run would ever be
        // captured. The remark is drawn together with the figures so that a later show repeats the
        // same line.
        runFigures_ = {static_cast<long long>(TempData::ScoreThisRun), TempData::DistanceThisRun,
                       TempData::CoinsCollectedOnRun};
        remark_ = kRemarks[engine::Random::Range(0, 6)];
    }
    // A run pays its coins once: after a claim the choice stays closed on every later show.
    coinsClaimed = TempData::CoinsClaimedThisRun;
    SetActive(coinsParticleEffect, false);
    const long long runCoins = runFigures_.coins;
    SetText(coinsCollected, std::to_string(runCoins));
    // With 120 coins and one run collected unmultiplied, the label reads "x3" and the multiplied
    // amount 360. The product is computed in long long, so a large run does not overflow an int.
    const CoinMultiplier offer = CoinMultiplierFor(runsNotMultiplied);
    SetText(coinMultiplyValue, offer.label);
    multiplierValue = offer.value;
    if (VideoRewardHelper* v = Videos()) v->coinMultiplyValue = offer.value;
    SetText(coinsCollectedMultiplier, std::to_string(runCoins * offer.value));

    engine::Log::Info("DEATH SCREEN!");
    SetActive(screenBlock, true);
    // Stops the timer of an earlier show, which could otherwise lift this show's block too soon.
    // The block goes after two seconds at the latest, or earlier through CloseInterstitial or the
    // house-advert branch below.
    StopRoutine(blockLift_);
    blockLift_ = StartRoutine(DisableScreenBlock(2.0f));
    showTopBar = true;

    // The run counts once, on its first show: later shows (back from the store page) neither
    // add a run nor bring another advert or rating prompt.
    if (!TempData::RunEndCountedThisRun) {
        TempData::RunEndCountedThisRun = true;
        SaveData::SetTotalRuns(SaveData::TotalRuns() + 1);
        ++GameCount;
        // The saved lifetime total decides this one, so the rating prompt is tied to the third run
        // ever and is skipped if the player has already rated.
        if (SaveData::TotalRuns() == 3) {
            ShowInterstitial();
            ++interstitialRequests;
            auto* native = PluginInterface::NativeInstance();
            if (!(native && native->hasRated)) SetActive(Rate1, true);
        }
        // GameCount values 1, 2 and 3 request an interstitial; 4, 8 and so on take the other
        // branch, which lifts the block at once, hides the rating prompt and shows a house advert
        // if one can be shown.
        if (GameCount % 4 != 0) {
            ShowInterstitial();
            ++interstitialRequests;
        } else {
            showTopBar = true;
            SetActive(screenBlock, false);
            SetActive(Rate1, false);
            if (csPellow::houseAdsOnline && fullScreenHouseAdRenderer) {
                fullScreenHouseAdRenderer->Enable();
                SetActive(fullScreenHouseAd, true);
                // The top bar stays hidden behind the full-screen advert until CloseAd brings it
                // back.
                showTopBar = false;
            } else {
                SetActive(fullScreenHouseAd, false);
                showTopBar = true;
            }
        }
    }

    const bool online = Online();
    for (int i = 0; i < 4; ++i) {
        SetActive(houseAdOnline[i], online);
        SetActive(houseAdOffline[i], !online);
    }

    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Run_Finished", 0LL);
    SetText(ScoreValue, "0");
    SetText(CoinsValue, "0");
    SetText(DistanceValue, "0m");
    const int cat = SaveData::CurrentCharacter();
    // An index outside 0 to 11 leaves the portrait as it was.
    if (portrait && cat >= 0 && cat <= 11) portrait->setSpriteId(cat);
    SetText(DeathText, remark_);
    StartRoutine(AnimatedShow());
}

void MenuDeath::Hide() {
    // Lets Update look for a house video again on the next show.
    videoShowing = false;
    IMenu::Hide();
}

// Slides the panels in and fills in the figures. The start positions are set outright, so it does
// not matter where AnimatedHide left the panels.
engine::Routine MenuDeath::AnimatedShow() {
    if (MainPanelParent) {
        MainPanelParent->transform()->setLocalPosition(origMainPanelPos + RightOffset);
        QVUtility::TweenPositionEaseInOut(MainPanelParent, TWEEN_POSITION_TIME, origMainPanelPos);
    }
    if (ButtonPanel) {
        if (coinsClaimed) {
            ButtonPanel->transform()->setLocalPosition(kButtonPanelAway);
        } else {
            ButtonPanel->transform()->setLocalPosition(origButtonPanelPos + DownOffset);
            QVUtility::TweenPositionEaseInOut(ButtonPanel, TWEEN_POSITION_TIME, origButtonPanelPos);
        }
    }
    // The slides run on their own: the tally (with its own 0.4 s wait) starts with them.
    if (!TempData::HasSeenDeathScreenThisRun) {
        co_await TallyScores();
    } else {
        ShowFinalTally();
    }
}

// Writes the end state of TallyScores without animation. With a balance of 500 and a run of 120,
// the total reads 620 before the claim; after a plain collect the balance itself is 620, so
// nothing is added.
void MenuDeath::ShowFinalTally() {
    SetText(ScoreValue, N0(runFigures_.score));
    SetText(DistanceValue, N0(runFigures_.distance) + "m");
    SetText(CoinsValue, N0(runFigures_.coins));
    // As the tally ended: the balance with the run's coins, claimed or still to claim.
    SetText(TotalCoins, N0(SaveData::Coins() + (coinsClaimed ? 0 : runFigures_.coins)));
    SetText(TotalGems, N0(SaveData::Gems()));
}

engine::Routine MenuDeath::TallyScores() {
    co_await engine::Seconds(0.4f);
    // The run's coins are shown as if in the balance; until claimed they are not.
    const long long run = runFigures_.coins;
    // The total has to count up to the same end in both cases. Unclaimed, a balance of 500 and a
    // run of 120 count from 500 to 620; already claimed, the balance is 620 and the run is taken
    // off first to start at 500 again.
    const long long base = static_cast<long long>(SaveData::Coins()) - (coinsClaimed ? run : 0);
    SetText(TotalCoins, N0(base));
    SetText(TotalGems, N0(SaveData::Gems()));
    PlayCue(MenuCue::StopScoreTally);
    PlayCue(MenuCue::ScoreTally);

    const long long score = runFigures_.score;
    long long shown = 0;
    while (shown < score) {
        // The step scales with the score, so the count lasts about two thirds of a second whatever
        // its size: 6000 points at 60 frames a second go up by about 150 a frame, in some 40
        // frames.
        const long long step =
            static_cast<long long>(static_cast<double>(score) * engine::Time::deltaTime() * 1.5);
        // Small scores truncate to a step of 0, as does a frame with no elapsed time; the minimum
        // of 1 keeps the loop from running forever.
        shown += std::max(1LL, step);
        // Snaps to the score when within one point of it, and also cuts off a step that
        // overshoots.
        if (shown > score - 2) shown = score;
        SetText(ScoreValue, N0(shown));
        co_await engine::NextFrame();
    }
    SetText(ScoreValue, N0(score));
    PlayCue(MenuCue::StopScoreTally);

    // A high score holds the tally for 0.6 seconds of unpaused time; frames spent in the pause
    // state are waited through but not counted.
    if (TempData::HitHighscore) {
        float waited = 0.0f;
        while (waited < 0.6f) {
            co_await engine::NextFrame();
            if (TempData::GameState != GameState::Pause) waited += engine::Time::deltaTime();
        }
    }

    PlayCue(MenuCue::StopScoreTally);
    PlayCue(MenuCue::ScoreTally);
    const long long distance = runFigures_.distance;
    shown = 0;
    while (shown < distance) {
        const long long step =
            static_cast<long long>(engine::Time::deltaTime() * 1.5 * static_cast<double>(distance));
        shown = std::min(distance, shown + std::max(1LL, step));
        SetText(DistanceValue, N0(shown) + "m");
        co_await engine::NextFrame();
    }
    SetText(DistanceValue, N0(distance) + "m");

    PlayCue(MenuCue::ScoreTally);
    shown = 0;
    int frame = 0;
    while (shown < run) {
        // Coins move only on even frames while the step still uses a single frame's time, so this
        // count takes about twice as long as the others: 120 coins at 60 frames a second go up by
        // 3 every second frame, about 1.3 seconds.
        if (frame++ % 2 == 0) {
            const long long step =
                static_cast<long long>(engine::Time::deltaTime() * 1.5 * static_cast<double>(run));
            shown = std::min(run, shown + std::max(1LL, step));
            SetText(CoinsValue, N0(shown));
            SetText(TotalCoins, N0(base + shown));
        }
        co_await engine::NextFrame();
    }
    SetText(CoinsValue, N0(run));
    PlayCue(MenuCue::StopScoreTally);
    TempData::HasSeenDeathScreenThisRun = true;
}

// Only closes the choice; paying is up to the caller. The member serves the current show, and the
// TempData flag is what Show reads back the next time.
void MenuDeath::CloseCoinChoice() {
    if (ButtonPanel) QVUtility::TweenPositionEaseInOut(ButtonPanel, TWEEN_POSITION_TIME, kButtonPanelAway);
    coinsClaimed = true;
    TempData::CoinsClaimedThisRun = true;
}

void MenuDeath::CollectCoins() {
    // A run must be paid once, so collecting is also refused while a multiply video is under way;
    // otherwise both the plain and the multiplied coins could be paid.
    if (m_Animating || coinsClaimed || TempData::CoinsClaimedThisRun || multiplyInFlight) return;
    // Raises the offer of the next Show, for example from x2 to x3.
    ++runsNotMultiplied;
    SaveData::SetCoins(SaveData::AddSaturated(SaveData::Coins(), TempData::CoinsCollectedOnRun));
    if (coinsParticleEffect) {
        SetActive(coinsParticleEffect, true);
        coinsParticleEffect->Play();
    }
    CloseCoinChoice();
    SaveData::SaveCoins();
    SetText(TotalCoins, N0(SaveData::Coins()));
}

// Starts the rewarded video but pays nothing itself. Each refusal before the start returns with
// the claim flags untouched, so collecting remains possible.
void MenuDeath::MultiplyCoins() {
    if (m_Animating || coinsClaimed || TempData::CoinsClaimedThisRun || multiplyInFlight) return;
    if (!Online()) {
        if (!MessageShowing()) CallHook(RunHooks::ShowMessage, "Video Advert", "No Internet Connection");
        return;
    }
    if (!PluginInterface::VendraAdsInstance()->VideoAvailable()) {
        if (!MessageShowing()) CallHook(RunHooks::ShowMessage, "Video Advert", "No Video Available");
        return;
    }
    VideoRewardHelper* videos = Videos();
    if (!videos) return;
    // Set again just before the start, so the helper holds the multiplier this screen is showing.
    videos->coinMultiplyValue = multiplierValue;
    videos->WatchVideoMultiplyCoins();
    // The choice closes when the payout arrives; a refused or skipped video leaves "collect".
    if (videos->adReddy()) return;  // the helper did not start it
    multiplyInFlight = true;
    // The offer falls back to x2 as soon as the video starts, not when it pays out; a video that
    // is broken off does not restore it. The offer on screen stays until the next Show.
    runsNotMultiplied = 0;
}

// The event also reports other rewarded videos, so results are ignored unless this screen is
// waiting for one and the last reward type matches.
void MenuDeath::OnVideoResult(bool played) {
    if (!multiplyInFlight || VideoRewardHelper::lastVideoRewardType != RewardType::MultpilyCoins) return;
    // Cleared before the outcome is tested, so after an unfinished video the player can collect or
    // try again.
    multiplyInFlight = false;
    // The rewarded-video flow pays the multiplied coins for a video watched to the end.
    if (!played) return;
    TempData::CoinsClaimedThisRun = true;
    // If the screen is hidden when the result arrives, only the run's flag is set; the next Show
    // reads it and keeps the buttons away.
    if (IsPanelShowing()) {
        CloseCoinChoice();
        SetText(TotalCoins, N0(SaveData::Coins()));
    }
}

void MenuDeath::GemClick() {
    OpenStore();
}
void MenuDeath::CoinClick() {
    OpenStore();
}

// Does not pop this menu before opening the store, so Show can run again for the same run; the
// snapshot and the TempData flags exist for that return.
void MenuDeath::OpenStore() {
    if (!showPlusButtons || m_Animating) return;
    StartRoutine(AnimatedHide([] {
        if (NMenuManager* m = Stack()) {
            m->EndGame();
            m->DisplayPurchaseMenu("Level Complete");
        }
    }));
}

// Slides both panels out, then runs the action. The action is called without a test, so it must
// not be empty; it is taken by value so that it lives on in the coroutine while the slide is
// awaited.
engine::Routine MenuDeath::AnimatedHide(std::function<void()> finishAction) {
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    if (MainPanelParent)
        QVUtility::TweenPositionEaseInOut(
            MainPanelParent, TWEEN_POSITION_TIME,
            engine::Vector3(0.0f, static_cast<float>(Main_Panel_Y_Offset), 1.0f));
    if (ButtonPanel)
        QVUtility::TweenPositionEaseInOut(
            ButtonPanel, TWEEN_POSITION_TIME,
            engine::Vector3(0.0f, static_cast<float>(Button_Panel_Y_Offset), 1.0f));
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    // Cleared before the action runs, so the buttons are not left dead whatever the action does
    // with this menu.
    m_Animating = false;
    finishAction();
}

engine::Routine MenuDeath::DisableScreenBlock(float delay) {
    co_await engine::Seconds(delay);
    SetActive(screenBlock, false);
}

// Looks for a house video every frame until one is ready, then stops until Hide resets
// videoShowing.
void MenuDeath::Update() {
    if (IsPanelShowing() && !videoShowing) VideoAdvertCheck();
}

void MenuDeath::VideoAdvertCheck() {
    auto* ads = PluginInterface::HouseAdInstance();
    std::shared_ptr<QVHouseAd> ad = ads ? ads->GetAdFromSlot("VIDEOHOUSEAD", AdvertType::Small) : nullptr;
    // All four conditions must hold: an advert in the slot, marked as video, with a clip path, and
    // house adverts online. Otherwise the offline picture takes the video's place.
    const bool ready = ad && ad->isVideo && ad->videoClipPath.has_value() && csPellow::houseAdsOnline;
    if (videoHouseAdRenderer) {
        if (ready) videoHouseAdRenderer->SetAdvert(ad);
        videoHouseAdRenderer->setEnabled(ready);
    }
    if (videoHouseAdCollider) videoHouseAdCollider->setEnabled(ready);
    SetActive(videoHouseAdText, ready);
    videoShowing = ready;
    SetActive(videoHouseAd, ready);
    SetActive(offlineVideoHouseAd, !ready);
}

void MenuDeath::CloseAd() {
    SetActive(fullScreenHouseAd, false);
    showTopBar = true;
    ResetTopBar();
}

// The argument is ignored: the screen is unblocked whether or not an advert was shown. The timer
// from Show may still fire later and merely hides the block again.
void MenuDeath::CloseInterstitial(bool) {
    SetActive(screenBlock, false);
}

void MenuDeath::PlayButtonOnClick() {
    if (m_Animating) return;
    PlayCue(MenuCue::TryAgain);
    // The run data is reset here, before the game is ended; the characters button leads to the
    // same screen without this reset.
    TempData::ResetData();
    if (NMenuManager* m = Stack()) {
        m->EndGame();
        m->PopMenu();
        m->DisplayCharacterSelect();
    }
}

void MenuDeath::CharactersButton_OnClick() {
    if (m_Animating) return;
    if (NMenuManager* m = Stack()) {
        m->EndGame();
        m->PopMenu();
        m->DisplayCharacterSelect();
    }
}

void MenuDeath::ShopButtonOnClick() {
    if (m_Animating) return;
    if (NMenuManager* m = Stack()) {
        m->EndGame();
        m->PopMenu();
        m->DisplayShopMenu();
    }
}

void MenuDeath::HomeButtonOnClick() {
    if (m_Animating) return;
    if (NMenuManager* m = Stack()) {
        m->EndGame();
        m->ClearToMainMenu();
    }
}

void MenuDeath::OnBackButtonPressed() {
    // The back button does nothing until the run's coins are claimed. After that each press closes
    // one overlay, in the order tested below, and only with none open does it go home.
    if (ConsentFormShowing() || !coinsClaimed) return;
    if (Active(fullScreenHouseAd)) {
        CloseAd();
    } else if (Active(videoWatchedObject)) {
        videoWatchedObject->SetActive(false);
    } else if (Active(Rate1)) {
        Rate1->SetActive(false);
    } else if (Active(rate2)) {
        rate2->SetActive(false);
    } else {
        HomeButtonOnClick();
    }
}
