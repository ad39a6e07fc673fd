/*
 * Drives the timed effects of a run from counters kept in TempData. Touching a pickup sets its
 * counter to a length looked up by upgrade level, and UpdatePowerups then drains the counters and
 * undoes each effect when its time is up. The coin sprint starts by itself once its own counter
 * reaches a threshold, and the shield is started through StartShield. Start supplies the helmet
 * controller and the shield material; without them those steps are skipped while the timers still
 * run.
 */
#include "run/runner/PlayerPowerups.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/GameAudioController.h"
#include "run/MenuHooks.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/csPellow.h"
#include "run/level/KDSegmentManager.h"
#include "run/stCell.h"

using engine::Vector3;

namespace {

// Upgrade levels index the duration tables; a stored level outside them uses the nearest end.
template <class Table>
float Length(const Table& table, int level) {
    // With six entries, level 9 reads entry 5 and level -1 reads entry 0. The table must hold at
    // least one entry, or the upper bound of the clamp falls below the lower one.
    return table[size_t(std::clamp(level, 0, int(table.size()) - 1))];
}

void RefreshMultiplier() {
    MenuHooks::Call(MenuHooks::UpdateMultiplyerDisplay);
}

}  // namespace

// --- MagnetController

void MagnetController::Setup(engine::SceneObject* magnetHelmet, engine::Transform*) {
    MagnetHelmet = engine::Ref<engine::SceneObject>(magnetHelmet);
    if (!magnetHelmet) return;
    magnetHelmet->transform()->SetParent(transform(), false);
    magnetHelmet->transform()->setLocalPosition(Vector3(0.0f, 0.25f, -0.1f));
    magnetHelmet->SetActive(false);
}

void MagnetController::ShowMagnetHelmet() {
    if (engine::SceneObject* h = MagnetHelmet.get()) h->SetActive(true);
}

void MagnetController::HideMagnetHelmet() {
    isMagnetActive = false;
    if (engine::SceneObject* h = MagnetHelmet.get()) h->SetActive(false);
}

// --- PlayerPowerups

void PlayerPowerups::Start(MagnetController* magnet, std::shared_ptr<engine::Material> material) {
    magnetController = engine::Ref<MagnetController>(magnet);
    rainbowMaterial = std::move(material);
    CanDoubleJump = false;
}

void PlayerPowerups::SetShieldAlpha(float alpha) {
    if (rainbowMaterial) rainbowMaterial->SetFloat("_Alpha", alpha);
}

void PlayerPowerups::UpdateCoinSprint(float dT) {
    if (TempData::CoinSprint >= TempData::CoinSprintValue && !TempData::CoinSprintEnabled) {
        TempData::CoinSprintEnabled = true;
        if (TempData::CurrentSubTheme == enCellSubTheme::Tutorial)
            TempData::CurrentSubTheme = enCellSubTheme::Default;
        if (csPellow* pellow = csPellow::Instance.get()) pellow->ShowRainbow();
        // The threshold climbs 200, 500, 800, 1200 with each sprint and then stays at 1200.
        switch (TempData::CoinSprintValue) {
            case 200:
                TempData::CoinSprintValue = 500;
                break;
            case 500:
                TempData::CoinSprintValue = 800;
                break;
            case 800:
                TempData::CoinSprintValue = 1200;
                break;
            default:
                break;
        }
        TempData::CoinSprintTime = Length(SaveData::CoinBoostTimes, SaveData::CoinBoost());
        // Leaving here keeps the starting step's dT from being taken off the fresh time.
        return;
    }
    if (!TempData::CoinSprintEnabled) return;
    TempData::CoinSprintTime -= dT;
    // The sprint runs on for 2 s past its time, so the last rings can still be reached.
    if (TempData::CoinSprintTime > -2.0f) return;
    // Whatever was counted during the sprint is dropped, so the next threshold is measured from
    // zero.
    TempData::CoinSprint = 0;
    TempData::CoinSprintEnabled = false;
    bool endTutorial = false;
    // The first sprint to run out also completes the tutorial, and the rebuild below is told so.
    if (!SaveData::CompletedTutorial()) {
        TempData::CurrentSubTheme = enCellSubTheme::Default;
        SaveData::SetCompletedTutorial(true);
        TempData::ShowEndTutorial = true;
        endTutorial = true;
    }
    KDSegmentManager::timeSinceTransition = 0.0f;
    if (csPellow* pellow = csPellow::Instance.get()) pellow->DestroyAndCreate(endTutorial, true);
}

void PlayerPowerups::UpdatePowerups(float dT) {
    UpdateCoinSprint(dT);

    // The outer test makes the switch-off run once, on the step where the timer crosses zero.
    if (TempData::MagnetTimeRemaining > 0.0f) {
        TempData::MagnetTimeRemaining -= dT;
        if (TempData::MagnetTimeRemaining <= 0.0f) {
            if (MagnetController* m = magnetController.get()) m->HideMagnetHelmet();
            GameAudioController::StopMagnet();
        }
    }

    if (TempData::InvincibilityTimeRemaining > 0.0f) {
        TempData::InvincibilityTimeRemaining -= dT;
        const float left = TempData::InvincibilityTimeRemaining;
        // With 0.95 s left the product is 7.6, floored to 7, which is odd, so the shield is
        // hidden; with 0.8 s left it is 6, which is even, and it shows.
        if (left < 1.0f) {
            if (left <= 0.0f) {
                SetShieldAlpha(0.0f);
                GameAudioController::StopShield();
                // The cooldown begins on the crossing step and drains from the following one.
                TempData::InvincibilityCooldown = 5.0f;
            } else {
                // The last second blinks every 1/8 s.
                SetShieldAlpha(int(std::floor(left * 8.0f)) % 2 == 0 ? 1.0f : 0.0f);
            }
        }
    } else if (TempData::InvincibilityCooldown > 0.0f) {
        TempData::InvincibilityCooldown -= dT;
    }

    TempData::CoinMultiplier = 1;

    // The draining branch does not reset the multiplier; the next call does, and the test for 2
    // keeps the display from being refreshed on every later step.
    if (TempData::ScoreMultiplierTimeRemaining > 0.0f) {
        TempData::ScoreMultiplierTimeRemaining -= dT;
    } else if (TempData::ScoreMultiplier() >= 2) {
        TempData::SetScoreMultiplier(1);
        RefreshMultiplier();
    }

    // The flag falls on the step after the timer reaches zero, and a flag set without any time is
    // cleared here too.
    if (TempData::DoubleJumpTimeRemaining > 0.0f)
        TempData::DoubleJumpTimeRemaining -= dT;
    else
        CanDoubleJump = false;
}

void PlayerPowerups::UpdatePowerUpCollisions(const Vector3& p) {
    std::shared_ptr<stCell> cell = TempData::PlayerCurrentCell;
    if (!cell) return;
    auto& list = cell->PowerUps;
    // Walking down from the end keeps the indices still to visit valid when the current entry is
    // erased.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;  // an award may have released entries
        // This copy keeps the entry alive if the award below drops it from the list.
        std::shared_ptr<PowerUpObject> entry = list[i];
        if (!entry || !entry->mesh || !entry->mesh->transform()) continue;
        const Vector3 o = entry->mesh->transform()->position();
        // An upright box around the pickup: 0.4 to the side and 0.9 above counts, exactly 0.5 to
        // the side does not.
        if (!(std::abs(p.x - o.x) < 0.5f && std::abs(p.z - o.z) < 0.5f && std::abs(p.y - o.y) < 1.0f))
            continue;

        Mission::AddProgressToMissions(MissionType::PickUpPowerup, 1.0f);
        switch (entry->type) {
            case PowerUpType::Magnet:
                GameAudioController::PlayPowerUp();
                // The length is assigned, not added, so a second pickup restarts the time instead
                // of stacking it.
                TempData::MagnetTimeRemaining = Length(SaveData::MagnetLengths, SaveData::Magnet());
                if (MagnetController* m = magnetController.get()) m->ShowMagnetHelmet();
                GameAudioController::PlayMagnet();
                Mission::AddProgressToMissions(MissionType::PickUpMagnet, 1.0f);
                break;
            case PowerUpType::ScoreMultiplier:
                GameAudioController::PlayPowerUp();
                TempData::ScoreMultiplierTimeRemaining =
                    Length(SaveData::ScoreMultiplierLengths, SaveData::DoubleScore());
                TempData::SetScoreMultiplier(2);
                RefreshMultiplier();
                Mission::AddProgressToMissions(MissionType::PickupDoubleScore, 1.0f);
                break;
            case PowerUpType::DoubleJump:
                GameAudioController::PlayPowerUp();
                TempData::DoubleJumpTimeRemaining =
                    Length(SaveData::DoubleJumpLengths, SaveData::DoubleJump());
                CanDoubleJump = true;
                Mission::AddProgressToMissions(MissionType::PickupDoubleJump, 1.0f);
                break;
            case PowerUpType::DailyTaskLetter:
                if (DailyTaskManager* d = DailyTaskManager::Manager.get()) d->AwardLetter();
                GameAudioController::PlayPickupLetter();
                break;
            default:
                break;
        }
        TempData::PowerupsCollected += 1;
        // The letter award already gave its object back; recycling twice would hand it out twice.
        if (entry->mesh->gameObject() && entry->mesh->gameObject()->activeSelf())
            PoolingManager::Recycle(entry->mesh);
        // Searched by pointer because the award may have moved or removed the entry at index i.
        auto it = std::find(list.begin(), list.end(), entry);
        if (it != list.end()) list.erase(it);
    }
}

void PlayerPowerups::StartShield() {
    Mission::AddProgressToMissions(MissionType::UseHelmet, 1.0f);
    TempData::InvincibilityTimeRemaining = SaveData::InvincibilityTime;
    GameAudioController::PlayShield();
    SetShieldAlpha(0.9f);
}
