// The runner from a crash to a revival or the end of the run.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Effects.h"
#include "engine/resources/Resources.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/GameAudioController.h"
#include "run/MenuHooks.h"
#include "run/TempData.h"
#include "run/csPellow.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerAnimation.h"
#include "run/runner/PlayerMovement.h"
#include "run/runner/PlayerPowerups.h"
#include "run/stCell.h"
#include "services/NativeManager.h"
#include "services/PluginInterface.h"

// Goes up once for each crash that KillPlayer accepts, a crash that turns into a rocket ride
// included. ResetPlayerData leaves both counters alone, so they add up over runs.
int GamePlayer::CrashesThisProcess = 0;
int GamePlayer::RevivalsThisProcess = 0;

// The run's way out to its menus: each hook is called through MenuHooks::Call at a fixed point of
// the crash flow, and Reset empties them all.
std::function<void()> GamePlayer::RunEndMenus::OpenResurrectionMenu;
std::function<void()> GamePlayer::RunEndMenus::OpenResurrectionWhiteBack;
std::function<void()> GamePlayer::RunEndMenus::CloseResurrectionWhiteBack;
std::function<void()> GamePlayer::RunEndMenus::OnResurrectionUsed;
std::function<void()> GamePlayer::RunEndMenus::OnDeathMenuShow;
std::function<void()> GamePlayer::RunEndMenus::PushDeathMenu;
std::function<void(bool)> GamePlayer::RunEndMenus::PopMenu;
std::function<void(bool)> GamePlayer::RunEndMenus::PushGiftBoxMenu;
std::function<void(bool)> GamePlayer::RunEndMenus::PushMegaGiftBoxMenu;

// Assigning nullptr empties a std::function and releases whatever it captured. There are two
// chains because the hooks without an argument and those taking a bool are different types.
void GamePlayer::RunEndMenus::Reset() {
    OpenResurrectionMenu = OpenResurrectionWhiteBack = CloseResurrectionWhiteBack = OnResurrectionUsed =
        OnDeathMenuShow = PushDeathMenu = nullptr;
    PopMenu = PushGiftBoxMenu = PushMegaGiftBoxMenu = nullptr;
}

namespace {

using Menus = GamePlayer::RunEndMenus;

// The part of the current cell already covered, in whole metres.
int PartialCellDistance() {
    // The cast drops the fraction: a PlayerTimer of 0.5 gives 12.5 and counts as 12 metres.
    return static_cast<int>(TempData::PlayerTimer * 25.0f);
}

}  // namespace

// Sorts a death report into one of four outcomes: leave the run at once, ignore it, start a rocket
// ride, or play the crash. The forced exit comes before the Alive test, so it works in whatever
// state the runner is.
void GamePlayer::KillPlayer(bool forceDeath, engine::Transform*, bool instantKill) {
    if (forceDeath) {
        // Leaving from the pause menu: nothing of the run is kept but the daily word.
        TempData::AddDistanceToRun(PartialCellDistance());
        Mission::ResetOneRunMissions();
        ResetPlayerData();
        if (DailyTaskManager* d = DailyTaskManager::Manager.get()) d->Save();
        CleanupPlayerObjects();
        return;
    }
    if (currentPlayerState == PlayerState::DeathRocket) {
        // The ride goes on through whatever it meets; it ends in the revival decision itself.
        if (instantKill) return;
        if (const auto& cell = TempData::PlayerCurrentCell) cell->RemoveObstacles();
        if (csPellow* pellow = pellowClass.get()) pellow->DestroyAndCreate(false, false);
        // Ends a slide in progress, so UpdateSlide has no countdown left to run during the ride.
        if (playerMovement) playerMovement->m_PlayerSlide = 0.0f;
        return;
    }
    // One crash per death: later reports of the same frame or of the dead runner are dropped.
    if (!Alive() || m_InCrashFlow) return;
    // Set before either routine starts, so a second report in the same frame already finds it. It
    // stays set through the wait or the ride until WaitForResurrection or ResetPlayerData clears
    // it.
    m_InCrashFlow = true;
    ++CrashesThisProcess;
    // The distance includes the unfinished cell: 80 metres plus a PlayerTimer of 0.9 makes 80 + 22
    // = 102 and does not count. A crash that becomes a rocket ride is counted too, as this comes
    // first.
    if (TempData::DistanceThisRun + PartialCellDistance() < 100)
        Mission::AddProgressToMissions(MissionType::DieBefore100, 1.0f);

    // CheckDeathRocket must stay last in this condition: when it succeeds it uses up
    // ShouldDeathRocket and switches currentPlayerState to DeathRocket. An instant kill never
    // reaches it, so the pending rocket is not spent there.
    if (!instantKill && playerMovement &&
        playerMovement->CheckDeathRocket(currentPlayerState, playerAnim.get())) {
        StartRoutine(StartRocketUp());
        if (const auto& cell = TempData::PlayerCurrentCell) cell->RemoveObstacles();
        if (csPellow* pellow = pellowClass.get()) pellow->DestroyAndCreate(false, false);
        return;
    }
    StartRoutine(PlayDeathAnimation());
}

// The state turns Dead before the wait, so the runner counts as dead while the clip plays. Here
// and in the other routines, a wait that leaves go false ends the routine with no further step.
engine::Routine GamePlayer::PlayDeathAnimation() {
    if (engine::SceneObject* shadow = m_PlayerShadow.get()) shadow->SetActive(false);
    currentPlayerState = PlayerState::Dead;
    if (playerAnim) playerAnim->PlayDeathAnim(deathAnim);
    if (csPellow* pellow = pellowClass.get()) pellow->StopObstacleMovement();
    bool go = false;
    co_await WaitRunClock(1.6f, go);
    if (!go) co_return;
    ResurrectionDecision();
}

// First leg of the ride. EndRocket's clock starts only after these 1.25 seconds, at the same
// moment as the upward push.
engine::Routine GamePlayer::StartRocketUp() {
    rocketSpeed = 4.0f;
    bool go = false;
    co_await WaitRunClock(1.25f, go);
    if (!go) co_return;
    StartRoutine(EndRocket());
    if (playerMovement) playerMovement->m_PlayerJumpVelocity = 10.0f;
}

// Second leg: 11 seconds of flight, then 1.6, 2.0 and 1.6 seconds for the way down, 16.2 in all.
// With the 1.25 of StartRocketUp the revival decision comes 17.45 seconds after the crash.
engine::Routine GamePlayer::EndRocket() {
    bool go = false;
    co_await WaitRunClock(11.0f, go);
    if (!go) co_return;
    rocketSpeed = 0.1f;
    if (playerMovement) playerMovement->EndDeathRocket(currentPlayerState, playerAnim.get());
    co_await WaitRunClock(1.6f, go);
    if (!go) co_return;
    if (playerMovement) playerMovement->m_PlayerJumpVelocity = -5.4f;
    co_await WaitRunClock(2.0f, go);
    if (!go) co_return;
    // This path sets Dead by itself, without PlayDeathAnim, so no crash clip is started when a
    // ride ends.
    currentPlayerState = PlayerState::Dead;
    co_await WaitRunClock(1.6f, go);
    if (!go) co_return;
    ResurrectionDecision();
}

// A runner whose revival is still active gets up again without being asked, and the cell is marked
// as having used it. Otherwise the menu is opened and the run waits there, with m_InCrashFlow
// still set.
void GamePlayer::ResurrectionDecision() {
    if (TempData::IsResurrectionActive) {
        if (const auto& cell = TempData::PlayerCurrentCell) cell->RezUsedOnCell = true;
        OnMenuResurrect();
    } else {
        OpenResurrectionPrompt();
    }
}

void GamePlayer::OpenResurrectionPrompt() {
    m_IsInResurrectionMenu = true;
    MenuHooks::Call(Menus::OpenResurrectionMenu);
}

void GamePlayer::OnMenuResurrect() {
    StartRoutine(WaitForResurrection());
}

// Brings the runner back half a second after the choice, behind the white screen.
engine::Routine GamePlayer::WaitForResurrection() {
    MenuHooks::Call(Menus::OpenResurrectionWhiteBack);
    if (engine::ParticleSystem* smoke = m_Smoke.get()) smoke->Play();
    bool go = false;
    co_await WaitRunClock(0.5f, go);
    // Closed before go is tested, so the white screen does not stay up when the routine gives up.
    MenuHooks::Call(Menus::CloseResurrectionWhiteBack);
    if (!go) co_return;
    // Both flags and the state are put back together: with m_InCrashFlow left set, KillPlayer
    // would drop the next crash.
    m_IsInResurrectionMenu = false;
    m_InCrashFlow = false;
    currentPlayerState = PlayerState::Running;
    ActivatePaidResurrection();
    GameAudioController::PlayResurrect();
    if (engine::SceneObject* shadow = m_PlayerShadow.get()) shadow->SetActive(true);
    Mission::AddProgressToMissions(MissionType::Revive, 1.0f);
    ++RevivalsThisProcess;
    if (csPellow* pellow = pellowClass.get()) pellow->CreateResurrectionCells();
    // The fresh chain starts at the origin: the first sweep must not run from the crash point.
    ResetProbePoints();
}

// Faces the runner along the current cell and resets height and pose. WaitForResurrection calls
// this before CreateResurrectionCells, so the direction comes from the cell current at that
// moment.
void GamePlayer::ActivatePaidResurrection() {
    TempData::IsResurrectionActive = true;
    if (const auto& cell = TempData::PlayerCurrentCell) m_PlayerDirection = cell->CellDirection;
    ResetPlayerHeight();
    if (playerAnim) playerAnim->StandUp();
    MenuHooks::Call(Menus::OnResurrectionUsed);
}

// The time keeps falling below zero while the flag is on, so the check repeats on each update.
// Time running out at a PlayerTimer of 0.6 marks the cell and keeps protection; a later update
// that finds PlayerTimer under 0.3 switches it off.
void GamePlayer::UpdateResurrectionTimers() {
    if (!TempData::IsResurrectionActive) return;
    TempData::ResurrectionTimeLeft -= engine::Time::deltaTime();
    if (TempData::ResurrectionTimeLeft > 0.0f) return;
    // Protection lasts for the rest of the cell only when the revival came past 0.3 of it.
    if (TempData::PlayerTimer < 0.3f)
        TempData::IsResurrectionActive = false;
    else if (const auto& cell = TempData::PlayerCurrentCell)
        cell->RezUsedOnCell = true;
}

void GamePlayer::OnUsedResurrection() {
    TempData::ResurrectionTimeLeft = 0.0f;
    TempData::IsResurrectionActive = false;
}

// Closes the run for good: the last metres are added first, then state is reset, then totals are
// stored. The reset may come before SavePlayerData because it leaves the run's distance, coins and
// score untouched.
void GamePlayer::SendToDeathMenu() {
    TempData::AddDistanceToRun(PartialCellDistance());
    if (csPellow* pellow = pellowClass.get()) pellow->StopObstacleSounds();
    Mission::ResetOneRunMissions();
    ResetPlayerData();
    TempData::GameState = GameState::Death;
    // Has to follow ResetPlayerData, which sets the state to Running.
    currentPlayerState = PlayerState::Dead;
    CleanupPlayerObjects();
    // Reported before the saves, so the finished run's mission progress is stored with them.
    Mission::AddProgressToMissions(MissionType::PlayGame, 1.0f);
    SavePlayerData();
    SaveData::SaveAll();

    // One menu is pushed per gift box, and just the last push of all passes true. Three boxes and
    // no mega box give false, false, true; two boxes and one mega box give two gift menus with
    // false, then the mega menu with true. Several mega boxes share one menu.
    int boxes = SaveData::UnopenedBoxes();
    const int megaBoxes = SaveData::UnopenedMegaBoxes();
    if (boxes <= 0 && megaBoxes <= 0) {
        MenuHooks::Call(Menus::OnDeathMenuShow);
        return;
    }
    MenuHooks::Call(Menus::PopMenu, false);
    MenuHooks::Call(Menus::PushDeathMenu);
    while (boxes > 1) {
        // The lower count is stored before the menu is pushed, so a hook that reads it sees the
        // box as already taken.
        SaveData::SetUnopenedBoxes(--boxes);
        MenuHooks::Call(Menus::PushGiftBoxMenu, false);
    }
    if (megaBoxes <= 0) {
        MenuHooks::Call(Menus::PushGiftBoxMenu, true);
    } else {
        SaveData::SetUnopenedMegaBoxes(0);
        engine::Log::Info("showing mega");
        if (boxes >= 1) {
            SaveData::SetUnopenedBoxes(--boxes);
            MenuHooks::Call(Menus::PushGiftBoxMenu, false);
        }
        MenuHooks::Call(Menus::PushMegaGiftBoxMenu, true);
    }
    SaveData::SetUnopenedBoxes(0);
}

// Adds the run to the lifetime totals, so it must run once per run: a second call would count the
// same distance and coins again. Records change only when strictly beaten.
void GamePlayer::SavePlayerData() {
    SaveData::SetTotalDistance(SaveData::TotalDistance() + TempData::DistanceThisRun);
    SaveData::SetTotalCoins(SaveData::TotalCoins() + TempData::CoinsCollectedOnRun);
    if (TempData::CoinsCollectedOnRun > SaveData::MostCoins())
        SaveData::SetMostCoins(TempData::CoinsCollectedOnRun);
    if (TempData::DistanceThisRun > SaveData::FurthestDistance())
        SaveData::SetFurthestDistance(TempData::DistanceThisRun);
    if (DailyTaskManager* d = DailyTaskManager::Manager.get()) d->Save();
    Mission::SaveAll();
    if (SaveData::BestScore() < TempData::ScoreThisRun) {
        PluginInterface::NativeManager* native = PluginInterface::NativeInstance();
        // Compared before the new best is stored. An old best of zero means there was no record to
        // beat, so the rating object stays hidden then, as it does once hasRated is set.
        if (SaveData::BestScore() > 0.0f && !(native && native->hasRated))
            if (engine::SceneObject* rate = Rate1.get()) rate->SetActive(true);
        SaveData::SetBestScore(TempData::ScoreThisRun);
        TempData::BestScore = static_cast<int>(TempData::ScoreThisRun);
        TempData::HitHighscore = true;
    }
}

// Returns the runner to its starting values. It ends in Running, so a caller that wants another
// state must set it afterwards.
void GamePlayer::ResetPlayerData() {
    TempData::ShouldDeathRocket = false;
    TempData::HelicopterMod = 1.0f;
    TempData::PlayerRunSpeed = 0.3f;
    TempData::IsResurrectionActive = false;
    TempData::InvincibilityTimeRemaining = 0.0f;
    TempData::MagnetTimeRemaining = 0.0f;
    TempData::ScoreMultiplierTimeRemaining = 0.0f;
    TempData::CoinSprint = 0;
    TempData::IsSuperBoosting = false;
    TempData::BoughtResurrectionsThisRun = 0;
    timeRunning = 0.0f;
    // A run left during a head start or a rocket ride must not hand its boost to the next one.
    boostMult = 1.0f;
    if (playerMovement) {
        playerMovement->m_tilt = 0.0f;
        playerMovement->m_PlayerJumpHeight = 0.0f;
        playerMovement->m_PlayerJumpVelocity = 0.0f;
        playerMovement->m_PlayerSlide = 0.0f;
    }
    m_Stumble = 0.0f;
    m_IsInResurrectionMenu = false;
    m_InCrashFlow = false;
    currentPlayerState = PlayerState::Running;
}

// Loops with no exit of its own: the first unload comes after 10 seconds, the next ones at about
// 40, 70 and so on.
engine::Routine GamePlayer::UnloadRecaurces() {
    co_await engine::Seconds(10.0f);
    while (true) {
        engine::Resources::UnloadUnusedAssets();
        co_await engine::Seconds(30.0f);
    }
}

void GamePlayer::StartShield() {
    if (playerPowerups) playerPowerups->StartShield();
}
