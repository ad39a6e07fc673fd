/*
 * Runs the heads-up display during a run: score, coins, power bars, shields, tutorial prompts,
 * notices, pausing and the starting boosts. Update rebuilds most of it every frame from TempData
 * and SaveData, while Show and OnRunStart set what must be right when the screen or a run begins.
 * Timed effects are routines, and those that could overlap on one object keep a handle so the old
 * one is stopped first. The three ways to buy a boost meet in TakeBoostLevel, which raises the
 * shared level and starts the delayed boost. Pausing hands over to the menu manager, and the two
 * resume methods put the game state back to Playing.
 */
#include "menus/MenuPlay.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/Culture.h"
#include "menus/MenuObjects.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/level/QVTile.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"
#include "services/AdmoraAds.h"
#include "services/PluginInterface.h"
#include "services/VendraAdsManager.h"
#include "services/VideoRewardHelper.h"

namespace {
// The share of a power-up's time still left, by its upgrade level. The level is clamped to the
// table, so one past the end uses the last length; 5 left of a length of 10 gives 0.5. A length of
// zero gives 0 instead of a division by zero.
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
    if (boostAd) boostAd->onClick.Add([this] { BoostWatchAd(); }, this);
    // The label's place without a banner; UpdateBannerArea measures its shift from here.
    if (AdLabel) AdLabelStart = AdLabel->transform()->localPosition();
}

void MenuPlay::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "inGame", 0LL);
    SetActive(noCoinsBoost, false);
    SetActive(noVideoBoost, false);
    // A drop-down still in flight is stopped first: two routines must never move the notice.
    StopRoutine(dropDown_);
    if (NotificationObject) {
        // Stopping the routine does not stop the tween it began, so the tween is switched off too;
        // otherwise it would pull the notice away from the position set next.
        if (auto* tween = NotificationObject->GetComponent<engine::TweenPosition>()) tween->setEnabled(false);
        NotificationObject->transform()->setLocalPosition(OrigNotificationPos);
    }
    notificationQueue.clear();
    // Must be cleared with the queue: the stopped routine can no longer do it, and Enqueue starts
    // a new one only while this is false.
    currentlyShowingNotification = false;
    SetActive(boostBuy, true);
    SetActive(boostAd, true);
    if (TempData::SuperBoostLevel == 0) {
        SetActive(boostArrow, false);
        SetActive(boostBarSprite, false);
        SetActive(boostTxt, false);
    }
    UpdateCoinDisplay();
    UpdateMultiplier();
    // From a distance of 20 the pause button is brought back, the same limit the resume methods
    // use.
    if (TempData::GameState == GameState::Playing && TempData::DistanceThisRun >= 20) ShowPause();
    SetActive(ResumeCountdownLabel, false);
    // Settles the two offers whatever was set above. The head-start button is only hidden here,
    // never shown; OnRunStart turns it on when one is owned.
    if (!SaveData::CompletedTutorial() || TempData::DistanceThisRun > 30) {
        SetActive(SuperBoostButton, false);
        SetActive(boostBuy, false);
        SetActive(boostAd, false);
    } else {
        SetActive(boostBuy, true);
        SetActive(boostAd, true);
    }
}

void MenuPlay::Update() {
    UpdateBannerArea();
    if (TempData::GameState == GameState::Playing) UpdateLayout();
    if (TempData::DistanceThisRun >= 30) {
        // Once a level has been taken the button is left alone here, because RemovalWatch hides it
        // with the rest of the boost display.
        if (SuperBoostButton && SuperBoostButton->sceneObject()->activeSelf() &&
            TempData::SuperBoostLevel == 0)
            SetActive(SuperBoostButton, false);
        SetActive(boostBuy, false);
        SetActive(boostAd, false);
    }
    UpdatePowerBarRows();
    UpdateShields();
    if (ScoreText)
        ScoreText->setText(QVUtils::Culture::Integer(static_cast<long long>(TempData::ScoreThisRun), true));
    UpdateSprintMeter();
    UpdatePowerBars();
    // May be asked on each frame of a dialog: after the first pause the state is no longer Playing
    // and PauseButtonOnClick returns at once.
    if (AskHook(RunHooks::IsShowingDialog, false)) PauseButtonOnClick();
    UpdateTutorial();
}

namespace {
// AdsCreated comes first so that the instance is not touched before ads exist.
bool BannerShowing() {
    return PluginInterface::AdmoraAds::AdsCreated && PluginInterface::AdmoraAdsInstance()->isBannerShowing;
}
}  // namespace

// Sizes the banner's backing once per appearance. assignedPos is cleared when the banner goes, so
// the next one is measured afresh.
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
        // Computed from the stored start, not from the current place, so the label does not sink
        // further with every banner.
        AdLabelEnd = AdLabelStart - engine::Vector3(0.0f, height, 0.0f);
        assignedPos = true;
    }
    if (AdLabel) {
        auto p = AdLabel->transform()->localPosition();
        // The exact comparison is enough, since the label is given this very value; it skips
        // needless moves.
        if (p.y != AdLabelEnd.y) AdLabel->transform()->setLocalPosition({p.x, AdLabelEnd.y, p.z});
    }
}

void MenuPlay::UpdateLayout() {
    // The layout UI's units are a hundredth of the world layout's.
    bool banner = BannerShowing();
    // A padded height of 150 moves the layout down by 1.5. Without a banner the shift is 0, and
    // since each position below is built from constants, everything returns to its usual place.
    float h = banner ? AskHook(RunHooks::PaddedBannerHeight, 0.0f) / 100.0f : 0.0f;
    if (tutorial) tutorial->transform()->setLocalPosition({-0.19f, -3.56f - h, 0.0f});
    if (boostBar) boostBar->transform()->setLocalPosition({0.0f, -0.18f - h, 0.0f});
    if (CoinBoostTxt) CoinBoostTxt->transform()->setLocalPosition({0.0f, -h, 0.0f});
    if (PauseButton) PauseButton->transform()->setLocalPosition({1.728364f, -1.279631f - h, 0.0f});
    if (scorePanel) scorePanel->transform()->setLocalPosition({-3.118917f, -1.506416f - h, 0.0f});
    // DropDown reads this as it starts a drop, so a notice appearing under a banner comes down
    // lower.
    NotificationDropDownPos = NotificationDropDownPosNoBanner + engine::Vector3(0.0f, -h, 0.0f);
    if (banner) NotificationDropDownPosBanner = NotificationDropDownPos;
}

void MenuPlay::UpdatePowerBarRows() {
    // The rows move down once the starting offers have gone.
    bool late = TempData::DistanceThisRun >= 30;
    // Both rows fall by 2.37, which puts the late upper row at the height the lower row had
    // before.
    float upper = late ? 4.18f : 6.55f, lower = late ? 1.81f : 4.18f;
    auto place = [](PowerBar* bar, float x, float y) {
        if (bar) bar->transform()->setLocalPosition({x, y, 0.0f});
    };
    place(powerBar1, 3.73f, lower);
    place(powerBar2, 11.2f, lower);
    place(powerBar3, 3.73f, upper);
    place(powerBar4, 11.2f, upper);
}

// Makes the shield icon blink twice per whole unit of cooldown. The fraction decides: 1.1 is
// hidden, 1.3 visible, 1.6 hidden and 1.8 visible. With no cooldown it stays on.
bool MenuPlay::ShieldVisible(float cooldown) {
    if (cooldown <= 0.0f) return true;
    float part = cooldown - std::floor(cooldown);
    return !(part < 0.25f || (part > 0.5f && part < 0.75f));
}

void MenuPlay::UpdateShields() {
    int owned = SaveData::Helmet();
    // With none owned the icon is hidden outright, without blinking.
    if (owned < 1) {
        SetActive(shields, false);
        return;
    }
    if (shieldTxt) shieldTxt->setText(std::to_string(owned));
    SetActive(shields, ShieldVisible(TempData::InvincibilityCooldown));
}

// One meter with two meanings. During a sprint it is the sprint time as a share of the length for
// the owned level; before one it is the progress towards it, so 30 of 40 gives 0.75.
float MenuPlay::SprintFill() {
    if (TempData::CoinSprintEnabled) {
        const auto& times = SaveData::CoinBoostTimes;
        int level = std::clamp(SaveData::CoinBoost(), 0, static_cast<int>(times.size()) - 1);
        return TempData::CoinSprintTime / times[static_cast<size_t>(level)];
    }
    // No target set yet: an empty meter rather than a division by zero.
    if (TempData::CoinSprintValue == 0) return 0.0f;
    return static_cast<float>(TempData::CoinSprint) / static_cast<float>(TempData::CoinSprintValue);
}

void MenuPlay::UpdateSprintMeter() {
    float fill = SprintFill();
    if (StarBar) {
        if (TempData::CoinSprintEnabled) {
            StarBar->sceneObject()->SetActive(true);
            if (!StarBar->isPlaying()) StarBar->Play();
            StarBar->transform()->setLocalScale({1.0f, 1.0f, fill});
            // Scale and position change together: a full bar sits at y 0, a fill of 0.4 at -3 and
            // an empty one at -5.
            StarBar->transform()->setLocalPosition({0.0f, 5.0f * fill - 5.0f, 0.0f});
        } else {
            if (StarBar->isPlaying()) StarBar->Stop();
            StarBar->sceneObject()->SetActive(false);
        }
    }
    // Shows the bar's share of height equal to the fill, over its full width.
    if (staminaBar) staminaBar->clipRect = engine::Rect(0.0f, 0.0f, 1.0f, fill);
    SetActive(CoinBoostTxt, TempData::CoinSprintEnabled);
}

// Drains 0.1 a second, so full power lasts ten seconds, and holds the value between 0 and 1. For a
// positive height scale the factor cancels out of both tests.
void MenuPlay::UpdateGliderBar() {
    TempData::GliderPower -= 0.1f * engine::Time::deltaTime();
    if (TempData::GliderPower * MULTIPLIER_HEIGHT_SCALE <= 0.0f) TempData::GliderPower = 0.0f;
    if (TempData::GliderPower * MULTIPLIER_HEIGHT_SCALE > MULTIPLIER_HEIGHT_SCALE)
        TempData::GliderPower = 1.0f;
}

// --- tutorial prompt

MenuPlay::TutorialPrompt MenuPlay::PromptFor(const std::string& name, float timer) {
    struct Rule {
        const char* ending;
        float minTimer;  // the prompt waits until the runner is this far along the tile
        const char* text;
        bool arrow;
        float angle;
        engine::Vector3 offset;
        bool tap;
    };
    // Tiles are matched by the end of their name and the first match wins. "Jumping 2" does not
    // end in "Jumping", so the numbered tiles need rows of their own. A minimum of -1 lets the
    // prompt show from a timer of 0.
    static const Rule kRules[] = {
        {"Introduction", -1.0f, "Let's run!", false, 0.0f, {}, false},
        {"Swipe Left", -1.0f, "Swipe Left To Move!", true, 90.0f, {1, 0, 0}, false},
        {"Swipe Right", -1.0f, "Swipe Right!", true, -90.0f, {-1, 0, 0}, false},
        // A jump or slide prompt shows once the runner takes its swipe: one given at once is not lost.
        {"Jumping", GamePlayer::kJumpLessonFrom, "Swipe Up To\nJump!", true, 0.0f, {0, -1, 0}, false},
        {"Jumping 2", GamePlayer::kJumpLessonFrom, "Swipe Up!", true, 0.0f, {0, -1, 0}, false},
        {"Swipe Left 2", -1.0f, "Swipe Left!", true, 90.0f, {1, 0, 0}, false},
        {"Sliding", GamePlayer::kSlideLessonFrom, "Swipe Down To Slide!", true, 180.0f, {0, 1, 0}, false},
        {"Sliding 2", GamePlayer::kSlideLessonFrom, "Swipe Down!", true, 180.0f, {0, 1, 0}, false},
        {"Coins", -1.0f, "Collect Coins!", false, 0.0f, {}, false},
        {"Invincibility", -1.0f, "Double Tap For Rainbow Shield!", false, 0.0f, {}, true},
        {"End", -1.0f, "Great! Let's Keep Running!", false, 0.0f, {}, false},
    };
    TutorialPrompt out;
    for (const Rule& r : kRules) {
        if (!name.ends_with(r.ending)) continue;
        if (timer <= r.minTimer) return out;  // not yet: the prompt is off
        out.show = true;
        out.text = r.text;
        out.arrow = r.arrow;
        out.angle = r.angle;
        out.offset = r.offset;
        out.tap = r.tap;
        return out;
    }
    // This tile shows no prompt at all. Any other unmatched tutorial tile keeps the panel up with
    // its last text, as the returned text is empty, and only loses the arrow.
    if (name.find("FreeMove fill") != std::string::npos) return out;
    out.show = true;
    out.hideArrow = true;
    return out;
}

void MenuPlay::UpdateTutorial() {
    // The closing message comes before any tile's prompt and stays until its time has been counted
    // down.
    if (TempData::ShowEndTutorial && endTutorialTime > 0.0f) {
        SetActive(tutorial, true);
        if (tutorialText) tutorialText->setText("Great! Let's Keep Running!");
        endTutorialTime -= engine::Time::deltaTime();
        return;
    }
    // Off unless a path below turns it on, so a missing cell or tile definition leaves no stale
    // prompt.
    SetActive(tutorial, false);
    const auto& cell = TempData::PlayerCurrentCell;
    if (!cell || !cell->TileDefinition) return;
    // A step done on this cell reads as no tutorial tile: its prompt and arrow go.
    const std::string& name = cell->TutorialName();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // name begins with "Tutorial".
    if (name.rfind("Tutorial", 0) != 0) {
        SetActive(tutorial, false);
        SetActive(tutArrow, false);
        return;
    }
    SetActive(tutorial, true);
    // Cleared first, because only a prompt with the tap flag turns it on again.
    SetActive(tapClip, false);
    TutorialPrompt prompt = PromptFor(name, TempData::PlayerTimer);
    if (!prompt.show) {
        SetActive(tutorial, false);
        return;
    }
    if (!prompt.text.empty() && tutorialText) tutorialText->setText(prompt.text);
    if (prompt.tap) SetActive(tapClip, true);
    if (prompt.arrow) ShowTutArrow(prompt.angle, prompt.offset);
    if (prompt.hideArrow) SetActive(tutArrow, false);
}

void MenuPlay::ShowTutArrow(float angle, engine::Vector3 offset) {
    if (!tutArrow) return;
    // Asked again for the arrow already showing: nothing. A tile asking for another direction
    // shows it afresh (tutorial tiles follow one another with no gap to hide the arrow).
    bool same = angle == arrowAngle_ && offset == arrowOffset_;
    if (tutArrow->sceneObject()->activeSelf() && same) return;
    arrowAngle_ = angle;
    arrowOffset_ = offset;
    // Both old routines must end before new ones begin; a slide left running would keep pulling
    // the arrow along its former direction.
    StopRoutine(arrowFade_);
    StopRoutine(arrowSlide_);
    engine::Log::Info("ShowTutArrow");
    auto* arrow = tutArrow->sceneObject();
    arrow->SetActive(true);
    arrow->transform()->setLocalEulerAngles({0.0f, 0.0f, angle});
    // The arrow starts four times the offset away, so an offset of (1, 0, 0) puts it at x 4.
    arrow->transform()->setLocalPosition(offset * 4.0f);
    arrowFade_ = StartRoutine(FadeInArrow());
    arrowSlide_ = StartRoutine(SlideArrow(offset));
}

// Alpha rises by 5 a second, so the arrow is opaque after about 0.2 seconds.
engine::Routine MenuPlay::FadeInArrow() {
    tutArrow->color.a = 0.0f;
    while (tutArrow->color.a < 1.0f) {
        co_await engine::NextFrame();
        tutArrow->color.a = std::min(1.0f, tutArrow->color.a + 5.0f * engine::Time::deltaTime());
    }
}

// Shrinks the offset by 3 a second and draws the arrow at four times what is left. From (1, 0, 0)
// it glides from x 4 to about 1.2, because a component stops shrinking at 0.3 or less. It is then
// held there every frame until the routine is stopped.
engine::Routine MenuPlay::SlideArrow(engine::Vector3 offset) {
    auto* arrow = tutArrow->transform();
    while (true) {
        co_await engine::NextFrame();
        // Reached when a long frame has carried the offset to 0.1 or less: the arrow snaps to the
        // centre and the routine ends.
        if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= 0.01f) {
            arrow->setLocalPosition(engine::Vector3(0.0f));
            co_return;
        }
        float step = 3.0f * engine::Time::deltaTime();
        // The step is capped at the component's own size and follows its sign, so a slow frame
        // cannot throw the arrow past the centre.
        for (float* c : {&offset.x, &offset.y, &offset.z})
            if (std::fabs(*c) > 0.3f) *c -= std::copysign(std::min(step, std::fabs(*c)), *c);
        arrow->setLocalPosition(offset * 4.0f);
    }
}

// The order is magnet, double jump, shield, score multiplier, and UpdatePowerBars relies on these
// indices. The shield has one fixed length instead of a table by level.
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
    // Counts the running power-ups, leaving out the shield at index 2.
    int timed = (f[0] > 0.0f) + (f[1] > 0.0f) + (f[3] > 0.0f);
    if (timed >= 2) Mission::AddProgressToMissions(MissionType::MultPowerUps, 1);
    std::array<std::pair<PowerBar::PowerType, float>, 4> pairs{{{PowerBar::PowerType::Magnet, f[0]},
                                                                {PowerBar::PowerType::DoubleJump, f[1]},
                                                                {PowerBar::PowerType::Shield, f[2]},
                                                                {PowerBar::PowerType::X2, f[3]}}};
    // Insertion sort: stable, and without the scratch buffer std::stable_sort takes every frame.
    for (size_t i = 1; i < pairs.size(); ++i)
        for (size_t j = i; j > 0 && pairs[j].second < pairs[j - 1].second; --j)
            std::swap(pairs[j], pairs[j - 1]);
    // The pairs are in rising order, so powerBar1 gets the fullest. With magnet 0.5, shield 0.2
    // and the others 0, powerBar1 shows the magnet, powerBar2 the shield, powerBar3 X2 and
    // powerBar4 the double jump.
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
    // A multiplier of 1 changes nothing, so the label appears only from 2.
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

// The word and its progress are taken now and travel with the notice, so a letter found while it
// waits does not alter it. The empty title and description clear the previous notice's text.
void MenuPlay::DisplayLetterNotification() {
    std::string word = RunHooks::GetCurrentWord ? RunHooks::GetCurrentWord() : "";
    std::string progress = RunHooks::GetCurrentProgress ? RunHooks::GetCurrentProgress() : "";
    Enqueue({"", "", word, progress});
}

void MenuPlay::Enqueue(Notification notice) {
    notificationQueue.push_back(std::move(notice));
    // A routine already running takes the new notice from the queue itself; a second one would
    // fight over the same object.
    if (!currentlyShowingNotification) dropDown_ = StartRoutine(DropDown());
}

engine::Routine MenuPlay::DropDown() {
    while (!notificationQueue.empty()) {
        currentlyShowingNotification = true;
        PlayCue(MenuCue::MissionComplete);
        // Copied out before the pop, which destroys the queue's front element.
        Notification notice = notificationQueue.front();
        notificationQueue.pop_front();
        if (NotificationTitle) NotificationTitle->setText(notice.Title);
        if (NotificationDescription) NotificationDescription->setText(notice.Description);
        if (WordBlack) {
            WordBlack->setText(notice.WordOfTheDayBlack);
            auto p = WordBlack->transform()->localPosition();
            // Measured after the new text is set, so the word is centred by its own width.
            WordBlack->transform()->setLocalPosition({-WordBlack->measuredWidth() * 0.5f, p.y, p.z});
        }
        if (WordWhite) {
            WordWhite->setText(notice.WordOfTheDayWhite);
            // A local position is copied, so the two words line up only under a common parent.
            if (WordBlack) WordWhite->transform()->setLocalPosition(WordBlack->transform()->localPosition());
        }
        if (NotificationObject) {
            auto* down = engine::TweenPosition::Begin(NotificationObject, 0.4f, NotificationDropDownPos);
            down->ease = engine::TweenEase::EaseInOut;
        }
        // The hold begins together with the 0.4 second drop, so the notice rests for the hold time
        // less 0.4.
        co_await engine::Seconds(ACHIEVEMENT_HOLD_TIME);
        if (NotificationObject) {
            auto* up = engine::TweenPosition::Begin(NotificationObject, 0.4f, OrigNotificationPos);
            up->ease = engine::TweenEase::EaseInOut;
        }
        // The rise takes 0.4 of these 0.8 seconds; the rest is a gap before the next notice.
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

// Counts 3, 2, 1 at 0.7 seconds each, so play resumes after about 2.1 seconds. The state changes
// only at the end, which keeps the run held during the count.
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
            // A fade left over from the last number would dim the new one.
            StopRoutine(numberFade_);
            numberFade_ = StartRoutine(NumberFade());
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

// Full for 0.5 seconds, then gone in 0.18: 0.68 in all, just inside the 0.7 each number is given.
engine::Routine MenuPlay::NumberFade() {
    auto* label = ResumeCountdownLabel;
    label->color.a = 1.0f;
    co_await engine::Seconds(0.5f);
    while (label->color.a > 0.0f) {
        co_await engine::NextFrame();
        label->color.a = std::max(0.0f, label->color.a - engine::Time::deltaTime() / 0.18f);
    }
}

// The ending of WaitForPauseResume without the count; a change to the resume steps belongs in
// both.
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
    // The boost buttons use only the difference between two of these values, to keep clicks apart.
    auto since = engine::Time::Now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void MenuPlay::SuperBoostButtonOnClick() {
    double now = GetTime();
    // lastClick is shared with the coin button, so a quick tap on one after the other counts once.
    if (now - lastClick <= 0.3 || SaveData::SuperBoost() <= 0 || TempData::IsSuperBoosting) return;
    lastClick = now;
    // Spent before the level is taken, because TakeBoostLevel reads the remaining count to decide
    // whether the button stays.
    SaveData::SetSuperBoost(SaveData::SuperBoost() - 1);
    TakeBoostLevel(BoostWay::Consumable);
}

void MenuPlay::Boost() {
    // Too few coins only flashes the notice: no level, no charge, and lastClick is untouched.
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

void MenuPlay::BoostWatchAd() {
    auto* videos = PluginInterface::VendraAdsInstance();
    if (videos && videos->VideoAvailable()) {
        // The rewarded-video flow marks the video as watched for a boost and calls BoostAd
        // with its result.
        if (auto* helper = VideoRewardHelper::Instance()) helper->WatchVideoBoost();
        return;
    }
    // No video ready, so the player is told so for a second.
    StartRoutine(ShowForOneSecond(noVideoBoost));
}

void MenuPlay::BoostAd() {
    if (TempData::IsSuperBoosting) return;
    TakeBoostLevel(BoostWay::Video);
}

// The shared step behind all three ways to boost; callers do their own checks and payment. It
// raises the level, reports it, updates the strip and the remaining offers, then starts the boost
// after a short delay.
void MenuPlay::TakeBoostLevel(BoostWay way) {
    int level = ++TempData::SuperBoostLevel;
    engine::Analytics::Get().LogEvent("Boost", "Used", "Level_" + std::to_string(level));
    Mission::AddProgressToMissions(MissionType::PurchaseAndUseSuperBoost, 1);
    SetActive(boostBarSprite, true);
    SetActive(boostArrow, true);
    SetActive(boostTxt, true);
    // Paying with coins withdraws the video offer, and a watched video withdraws both, so the two
    // cannot be mixed afterwards.
    if (way == BoostWay::Coins) SetActive(boostAd, false);
    if (way == BoostWay::Video) {
        SetActive(boostBuy, false);
        SetActive(boostAd, false);
    }
    if (boostArrow) {
        auto* arrow = boostArrow->transform();
        auto p = arrow->localPosition();
        // The first level starts the one watcher that later clears the strip, and sets the arrow
        // in place without a slide. Levels 2 and above slide it to the second or third mark,
        // except after a video, when it stays put.
        if (level == 1) {
            StartRoutine(RemovalWatch());
            arrow->setLocalPosition({arrowPositions[0], p.y, p.z});
        } else if (way != BoostWay::Video) {
            float x = level == 2 ? arrowPositions[1] : arrowPositions[2];
            engine::TweenPosition::Begin(boostArrow, 0.3f, {x, p.y, p.z});
        }
    }
    // Coins can buy up to the third level; at that point their button goes.
    if (way == BoostWay::Coins && level >= 3) SetActive(boostBuy, false);
    if (boostBarSprite)
        if (auto* sprite = boostBarSprite->GetComponent<engine::UISprite>(); sprite && sprite->spriteSet())
            // The strip has three steps; levels above three (mixed ways) show it full.
            sprite->setSpriteName("boost" + std::to_string(std::min(level, 3)));
    if (way == BoostWay::Consumable && (level == 3 || SaveData::SuperBoost() <= 0))
        SetActive(SuperBoostButton, false);
    if (m_Smoke) m_Smoke->Play();
    StartRoutine(SetSuperBoostingAfterDelay());
}

engine::Routine MenuPlay::SetSuperBoostingAfterDelay() {
    co_await engine::Seconds(0.3f);
    TempData::IsSuperBoosting = true;
}

engine::Routine MenuPlay::RemovalWatch() {
    // Longer than the 0.3 seconds before the boost is switched on. A SuperBoostTime still at 0
    // would end the loop below at once and hide the strip too early.
    co_await engine::Seconds(0.5f);
    while (TempData::SuperBoostTime > 2.5f) co_await engine::NextFrame();
    // Whatever is left of the strip and the offers goes together once the time is down to 2.5.
    SetActive(boostBarSprite, false);
    SetActive(boostArrow, false);
    SetActive(boostTxt, false);
    SetActive(SuperBoostButton, false);
    SetActive(boostBuy, false);
    SetActive(boostAd, false);
}

engine::Routine MenuPlay::ShowForOneSecond(engine::SceneObject* obj) {
    // A layout may lack the notice, in which case there is nothing to show.
    if (!obj) co_return;
    obj->SetActive(true);
    co_await engine::Seconds(1.0f);
    obj->SetActive(false);
}

void MenuPlay::DeathRocketButtonOnClick() {
    // The flag also stops a second rocket from being spent while one is already set.
    if (SaveData::DeathRocket() <= 0 || TempData::ShouldDeathRocket) return;
    SaveData::SetDeathRocket(SaveData::DeathRocket() - 1);
    TempData::ShouldDeathRocket = true;
}

// Shows the consumables without looking at the counts; the click handlers still refuse when none
// is owned.
void MenuPlay::ShowPowerups() {
    SetActive(PauseButton, false);
    SetActive(DeathRocketButtonObject, true);
    SetActive(SuperBoostButton, true);
}

// Sets the buttons that Show does not turn on by itself; the coin and video offers are left to
// Show.
void MenuPlay::OnRunStart() {
    // Each run begins pausable, with the pause button shown whatever the last run left, and
    // with the starting consumables offered while one is owned: the head-start button (after
    // the tutorial only) and the death rocket. The show and frame rules take them from there.
    SetActive(PauseButton, true);
    SetActive(SuperBoostButton, SaveData::SuperBoost() > 0 && SaveData::CompletedTutorial());
    SetActive(DeathRocketButtonObject, SaveData::DeathRocket() > 0);
}
